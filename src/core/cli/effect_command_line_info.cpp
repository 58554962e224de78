#include "core/cli/effect_command_line_info.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "core/export/export_formats.h"
#include "core/export/frame_names.h"

using vexlume::CommandKind;
using vexlume::SwitchRow;
using vexlume::ValueKind;
using vexlume::ValuePart;

namespace {

bool IsSwitchWord(const char* text) { return vexlume::FindSwitch(text) != nullptr; }

// A number written the same way in every locale, all of `text`.
bool ParseNumber(std::string_view text, double& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

bool ParseCount(std::string_view text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// The options the toolkit reads from a command line (Qt's, for every program
// and for X11), and whether each takes the next argument as its value. They
// match case-sensitively, with one or two dashes, as the toolkit reads them.
struct ToolkitOption {
    const char* name;
    bool takesValue;
};
constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"display", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"name", true},
    {"reverse", false},
    {"widgetcount", false},
    {"testability", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"qmljsdebugger", false},
};

// The option named by word ("style", or "style=fusion" with its value
// attached), or null.
const ToolkitOption* FindToolkitOption(const char* word, bool& valueAttached) {
    const char* equals = std::strchr(word, '=');
    const std::size_t length = equals ? static_cast<std::size_t>(equals - word) : std::strlen(word);
    for (const ToolkitOption& option : kToolkitOptions) {
        if (std::strlen(option.name) == length && std::strncmp(option.name, word, length) == 0) {
            valueAttached = equals != nullptr;
            return &option;
        }
    }
    return nullptr;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One number of a value, within its part's bounds.
bool ReadPart(std::string_view text, const ValuePart& part, double& value) {
    if (part.whole) {
        int count = 0;
        if (!ParseCount(text, count)) return false;
        value = count;
    } else if (!ParseNumber(text, value)) {
        return false;
    }
    return (part.aboveLow ? value > part.low : value >= part.low) && value <= part.high;
}

void Store(CommandLineInfo& info, const ValuePart& part, double value) {
    if (part.real != nullptr) part.real(info) = static_cast<float>(value);
    if (part.count != nullptr) part.count(info) = static_cast<int>(value);
    if (part.exact != nullptr) part.exact(info) = value;
}

double Load(CommandLineInfo& info, const ValuePart& part) {
    if (part.real != nullptr) return part.real(info);
    if (part.exact != nullptr) return part.exact(info);
    return part.count != nullptr ? part.count(info) : 0.0;
}

bool EndsWithWebp(const std::string& name) {
    if (name.size() < 5) return false;
    std::string tail = name.substr(name.size() - 5);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".webp";
}

}  // namespace

CommandLineInfo::CommandLineInfo() {
    for (const SwitchRow& row : vexlume::SwitchTable())
        for (const ValuePart& part : row.parts) Store(*this, part, part.start);
}

const std::string& CommandLineInfo::OutputOf(CommandKind kind) const {
    static const std::string none;
    const auto found = outputs.find(kind);
    return found != outputs.end() ? found->second : none;
}

bool CommandLineInfo::IsExport() const {
    return vexlume::FindExportFormat(shellCommand) != nullptr;
}

vexlume::ExportRequest CommandLineInfo::ExportRequest() const {
    vexlume::ExportRequest request;
    request.kind = shellCommand;
    request.effectFile = fileName;
    request.output = OutputOf(shellCommand);
    request.workaround = workaround;
    request.shaderList = shaderList;
    request.noPicmip = noPicmip;
    request.layer = layer;
    request.axial = axial;
    if (const SwitchRow* row = vexlume::FindSwitch("origin"); row && Given(*row)) {
        request.hasOrigin = true;
        for (int k = 0; k < 3; ++k) request.origin[k] = origin[k];
    }
    return request;
}

bool CommandLineInfo::RendersNumberedFrames() const {
    int width = 0;
    std::size_t length = 0;
    return vexlume::FrameNumberPattern(renderFile, width, length) != std::string::npos;
}

// An argument beginning with "/" is an absolute path unless what follows the
// slash is one of our switch words. An argument beginning with "-" or "--" is
// always a switch; when it is not one of ours it may still be taken as an
// output path, without its dashes.
void CommandLineInfo::ParseCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool last = i == argc - 1;
        if (m_pendingValueOf != nullptr) {
            const SwitchRow& row = *m_pendingValueOf;
            m_pendingValueOf = nullptr;
            TakeValue(row, arg);
            continue;
        }
        // A lone "-" is a plain argument: as an output path it means
        // standard output.
        if (arg[0] == '-' && arg[1] != '\0') {
            const char* word = arg + (arg[1] == '-' ? 2 : 1);
            bool valueAttached = false;
            const ToolkitOption* option = IsSwitchWord(word) || OutputPending() != nullptr
                                              ? nullptr
                                              : FindToolkitOption(word, valueAttached);
            if (option != nullptr) {
                toolkitArguments.emplace_back(arg);
                if (option->takesValue && !valueAttached && i + 1 < argc)
                    toolkitArguments.emplace_back(argv[++i]);
                continue;
            }
            ParseParam(word, true, last);
        } else if (arg[0] == '/' && IsSwitchWord(arg + 1)) {
            ParseParam(arg + 1, true, last);
        } else {
            ParseParam(arg, false, last);
        }
    }
    if (m_pendingValueOf != nullptr)
        Fail(std::string("-") + m_pendingValueOf->name + " needs a value");
    CheckCombinations();
    CheckFolders();
}

const SwitchRow* CommandLineInfo::OutputPending() {
    if (m_command == nullptr || m_command->kind != ValueKind::Output) return nullptr;
    return OutputOf(m_command->selects).empty() ? m_command : nullptr;
}

bool CommandLineInfo::Given(const SwitchRow& row) const {
    return std::find(m_seen.begin(), m_seen.end(), &row) != m_seen.end();
}

void CommandLineInfo::ParseParam(const char* pszParam, bool bFlag, bool /*bLast*/) {
    if (bFlag) {
        if (const SwitchRow* row = vexlume::FindSwitch(pszParam)) {
            // A second value would silently win over the first.
            if (Given(*row)) {
                Fail(std::string("-") + row->name +
                     " is given twice: each switch may be given once");
                return;
            }
            m_seen.push_back(row);
            if (row->selects != CommandKind::Open) {
                shellCommand = row->selects;
                m_command = row;
            }
            if (row->flag != nullptr) row->flag(*this) = true;
            // An export's output is the next argument that is not a switch
            // of ours; any other value is the next argument.
            if (row->kind != ValueKind::None && row->kind != ValueKind::Output)
                m_pendingValueOf = row;
            return;
        }
    }
    if (const SwitchRow* output = OutputPending()) {
        TextOf(*output) = pszParam;
        return;
    }
    // A switch of no meaning here is a mistake the user should hear about.
    if (bFlag) {
        if (unknownSwitch.empty()) unknownSwitch = std::string("-") + pszParam;
        return;
    }
    if (fileName.empty()) {
        fileName = pszParam;
        return;
    }
    Fail(std::string(pszParam) + " is a second effect file: one effect is opened per call");
}

void CommandLineInfo::TakeValue(const SwitchRow& row, const char* value) {
    const std::string_view text(value);
    auto fail = [&] {
        Fail("-" + std::string(row.name) + " " + std::string(text) + ": " +
             vexlume::FilledText(row, row.refusal));
    };
    switch (row.kind) {
        case ValueKind::Path:
        case ValueKind::Folder:
        case ValueKind::Name:
            // A folder is looked for once the line is read (CheckFolders).
            TextOf(row) = value;
            if (text.empty()) fail();
            return;
        case ValueKind::Numbers:
            break;
        case ValueKind::None:
        case ValueKind::Output:
            return;
    }
    // Split at the separators; a value of one number is all of the text.
    std::vector<std::string_view> fields;
    for (std::size_t at = 0;;) {
        const std::size_t end = row.separators == nullptr ? std::string_view::npos
                                                          : text.find_first_of(row.separators, at);
        fields.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    if (fields.size() != row.fewestParts && fields.size() != row.parts.size()) {
        fail();
        return;
    }
    // All or nothing: a value refused changes none of its numbers.
    std::vector<double> values(fields.size());
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const ValuePart& part = row.parts[k];
        if (fields[k].empty() && row.emptyPartKeeps) {
            values[k] = Load(*this, part);
        } else if (!ReadPart(fields[k], part, values[k])) {
            fail();
            return;
        }
    }
    for (std::size_t k = 0; k < fields.size(); ++k) Store(*this, row.parts[k], values[k]);
}

// One command runs per call. The exports that write files of their own
// follow their old rule (the last one named wins); every other command
// stands alone (its row says which). A switch that
// only changes another command is refused rather than silently dropped.
void CommandLineInfo::CheckCombinations() {
    const SwitchRow* alone = nullptr;  // a command that stands alone
    const SwitchRow* other = nullptr;  // another command's switch
    for (const SwitchRow* row : m_seen) {
        if (row->selects == CommandKind::Open) continue;
        if (row->standsAlone && alone == nullptr)
            alone = row;
        else if (other == nullptr && (alone == nullptr || row->selects != alone->selects))
            other = row;
    }
    if (alone != nullptr && other != nullptr && alone != other) {
        Fail(std::string("-") + alone->name + " and -" + other->name +
             " cannot be combined: one command runs per call");
        return;
    }
    const CommandKind kind = shellCommand;
    for (const SwitchRow* row : m_seen) {
        if (row->selects != CommandKind::Open || row->allowedWith == 0) continue;
        if (!vexlume::Allows(row->allowedWith, kind)) {
            Fail(vexlume::GoesWithMessage(*row));
            return;
        }
    }
    if (kind != CommandKind::Render || !argumentError.empty()) return;
    const bool animatedName = EndsWithWebp(renderFile) || RendersNumberedFrames();
    if (RendersAnimation() && !animatedName) {
        Fail("-render " + renderFile +
             ": an animation is written to a .webp file or to numbered frames (%04d)");
        return;
    }
    if (!RendersAnimation() && animatedName) {
        Fail("-render " + renderFile + ": an animation needs -duration SECONDS");
        return;
    }
    for (const SwitchRow* row : m_seen) {
        const SwitchRow* needed = row->needs != nullptr ? vexlume::FindSwitch(row->needs) : nullptr;
        if (needed != nullptr && !Given(*needed)) {
            Fail(std::string("-") + row->name + " goes with -" + needed->name);
            return;
        }
    }
    // A quality is given (the start value, lossless, is none of the
    // quality's numbers) for a WebP alone.
    if (renderQuality >= 0 && (!RendersAnimation() || RendersNumberedFrames()))
        Fail("-quality goes with an animated WebP");
}

// A folder that is not there would silently fall back to another (the
// editor's game folder): refused, once the line is otherwise good.
void CommandLineInfo::CheckFolders() {
    for (const SwitchRow* row : m_seen) {
        if (!argumentError.empty()) return;
        if (row->kind != ValueKind::Folder || TextOf(*row).empty()) continue;
        if (!IsFolder(TextOf(*row)))
            Fail("-" + std::string(row->name) + " " + TextOf(*row) + ": " +
                 vexlume::FilledText(*row, row->refusal));
    }
}
