#include "core/export/effect_command_line_info.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

using vexlume::CommandKind;
using vexlume::SwitchRow;

namespace {

bool IsSwitchWord(const char* text) { return vexlume::FindSwitch(text) != nullptr; }

// The switches that take the next argument, whatever it looks like, as their
// value. The export switches instead leave their output path pending for the
// next argument that is not one of our switch words.
bool TakesValue(const SwitchRow& row) {
    return row.value != nullptr && row.selects != CommandKind::Shader &&
           row.selects != CommandKind::Prefab;
}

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

// The largest picture -render draws on a side.
constexpr int kMaxRenderSide = 8192;
// The longest animation, and the frame rates it may have.
constexpr double kMaxDuration = 3600.0;
constexpr int kMaxFps = 100;
// The engine's own range of r_picmip.
constexpr int kMaxPicmip = 16;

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

CommandKind KindOf(CEffectCommandLineInfo::ShellCommand command) {
    switch (command) {
        case CEffectCommandLineInfo::ShellExportShader:
            return CommandKind::Shader;
        case CEffectCommandLineInfo::ShellExportPrefab:
            return CommandKind::Prefab;
        case CEffectCommandLineInfo::ShellRender:
            return CommandKind::Render;
        case CEffectCommandLineInfo::ShellCheck:
            return CommandKind::Check;
        case CEffectCommandLineInfo::FileNew:
        case CEffectCommandLineInfo::FileOpen:
            break;
    }
    return CommandKind::Open;
}

bool EndsWithWebp(const std::string& name) {
    if (name.size() < 5) return false;
    std::string tail = name.substr(name.size() - 5);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".webp";
}

}  // namespace

std::size_t FrameNumberPattern(const std::string& name, int& width, std::size_t& length) {
    for (std::size_t at = name.find('%'); at != std::string::npos; at = name.find('%', at + 1)) {
        std::size_t k = at + 1;
        int w = 0;
        while (k < name.size() && std::isdigit(static_cast<unsigned char>(name[k])) && w < 100)
            w = w * 10 + (name[k++] - '0');
        if (k < name.size() && name[k] == 'd') {
            width = w;
            length = k + 1 - at;
            return at;
        }
    }
    return std::string::npos;
}

std::string FrameFileName(const std::string& name, int number) {
    int width = 0;
    std::size_t length = 0;
    const std::size_t at = FrameNumberPattern(name, width, length);
    if (at == std::string::npos) return name;
    std::string digits = std::to_string(number);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return name.substr(0, at) + digits + name.substr(at + length);
}

bool CEffectCommandLineInfo::RendersNumberedFrames() const {
    int width = 0;
    std::size_t length = 0;
    return FrameNumberPattern(m_strRenderFile, width, length) != std::string::npos;
}

// An argument beginning with "/" is an absolute path unless what follows the
// slash is one of our switch words. An argument beginning with "-" or "--" is
// always a switch; when it is not one of ours it may still be taken as an
// output path, without its dashes.
void CEffectCommandLineInfo::ParseCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool last = i == argc - 1;
        if (m_pPendingValueOf != nullptr) {
            TakeValue(arg);
            continue;
        }
        // A lone "-" is a plain argument: as an output path it means
        // standard output.
        if (arg[0] == '-' && arg[1] != '\0') {
            const char* word = arg + (arg[1] == '-' ? 2 : 1);
            const bool outputPending =
                (m_nShellCommand == ShellExportShader && m_strShaderFile.empty()) ||
                (m_nShellCommand == ShellExportPrefab && m_strPrefabFile.empty());
            bool valueAttached = false;
            const ToolkitOption* option = IsSwitchWord(word) || outputPending
                                              ? nullptr
                                              : FindToolkitOption(word, valueAttached);
            if (option != nullptr) {
                m_toolkitArguments.emplace_back(arg);
                if (option->takesValue && !valueAttached && i + 1 < argc)
                    m_toolkitArguments.emplace_back(argv[++i]);
                continue;
            }
            ParseParam(word, true, last);
        } else if (arg[0] == '/' && IsSwitchWord(arg + 1)) {
            ParseParam(arg + 1, true, last);
        } else {
            ParseParam(arg, false, last);
        }
    }
    if (m_pPendingValueOf != nullptr)
        Fail(std::string("-") + m_pPendingValueOf->name + " needs a value");
    CheckCombinations();
    // The named document is opened however the line ends, also when its last
    // argument was a switch of ours.
    ParseLast();
}

void CEffectCommandLineInfo::ParseParam(const char* pszParam, bool bFlag, bool /*bLast*/) {
    if (bFlag) {
        if (const SwitchRow* row = vexlume::FindSwitch(pszParam)) {
            const std::string name = row->name;
            m_seen.push_back(row);
            if (name == "help" || name == "h" || name == "?") {
                m_bShowHelp = true;
            } else if (name == "version") {
                m_bShowVersion = true;
            } else if (name == "shaderlist") {
                m_bShaderList = true;
            } else if (name == "workaround") {
                m_bWorkaround = true;
            } else if (name == "nopicmip") {
                m_bNoPicmip = true;
            } else if (name == "outline") {
                m_bRenderOutline = true;
            } else if (name == "frame") {
                m_bRenderFrame = true;
            } else if (name == "shader") {
                m_nShellCommand = ShellExportShader;
            } else if (name == "prefab") {
                m_nShellCommand = ShellExportPrefab;
            } else if (name == "check") {
                m_nShellCommand = ShellCheck;
            } else if (TakesValue(*row)) {
                m_pPendingValueOf = row;
                if (name == "render") m_nShellCommand = ShellRender;
            }
            return;
        }
    }
    if (m_nShellCommand == ShellExportShader && m_strShaderFile.empty()) {
        m_strShaderFile = pszParam;
        return;
    }
    if (m_nShellCommand == ShellExportPrefab && m_strPrefabFile.empty()) {
        m_strPrefabFile = pszParam;
        return;
    }
    // A switch of no meaning here is a mistake the user should hear about.
    if (bFlag) {
        if (m_strUnknownSwitch.empty()) m_strUnknownSwitch = std::string("-") + pszParam;
        return;
    }
    if (m_strFileName.empty()) m_strFileName = pszParam;
}

void CEffectCommandLineInfo::TakeValue(const char* value) {
    const std::string name = m_pPendingValueOf->name;
    m_pPendingValueOf = nullptr;
    const std::string_view text(value);
    auto fail = [&](const char* what) { Fail("-" + name + " " + std::string(text) + ": " + what); };
    if (name == "render") {
        if (!m_strRenderFile.empty()) Fail("-render is given twice: one picture is drawn per call");
        m_strRenderFile = value;
        if (text.empty()) fail("no file named");
    } else if (name == "gamedir") {
        m_strGameDir = value;
        if (text.empty()) fail("no folder named");
    } else if (name == "time" || name == "duration") {
        double seconds = 0;
        const bool duration = name == "duration";
        if (!ParseNumber(text, seconds) || seconds < 0 || seconds > 1e9 ||
            (duration && (seconds <= 0 || seconds > kMaxDuration)))
            fail(duration ? "the length is a number of seconds above 0, at most 3600"
                          : "the clock time is a number of seconds from 0");
        else if (duration)
            m_fRenderDuration = static_cast<float>(seconds);
        else
            m_fRenderTime = static_cast<float>(seconds);
    } else if (name == "fps") {
        int fps = 0;
        if (!ParseCount(text, fps) || fps < 1 || fps > kMaxFps)
            fail("the frame rate is a whole number from 1 to 100");
        else
            m_nRenderFps = fps;
    } else if (name == "quality") {
        int quality = 0;
        if (!ParseCount(text, quality) || quality < 0 || quality > 100)
            fail("the quality is a whole number from 0 to 100");
        else
            m_nRenderQuality = quality;
    } else if (name == "picmip") {
        int picmip = 0;
        if (!ParseCount(text, picmip) || picmip < 0 || picmip > kMaxPicmip)
            fail("the texture reduction is a whole number from 0 to 16");
        else
            m_nRenderPicmip = picmip;
    } else if (name == "size") {
        const std::size_t x = text.find_first_of("xX");
        int width = 0;
        int height = 0;
        if (x == std::string_view::npos || !ParseCount(text.substr(0, x), width) ||
            !ParseCount(text.substr(x + 1), height) || width < 1 || height < 1 ||
            width > kMaxRenderSide || height > kMaxRenderSide) {
            fail("the size is WIDTHxHEIGHT, each from 1 to 8192 pixels");
        } else {
            m_nRenderWidth = width;
            m_nRenderHeight = height;
        }
    } else if (name == "camera") {
        // Three or six values, any of them left empty for its start value.
        std::string_view fields[6];
        std::size_t count = 0;
        std::size_t at = 0;
        for (;;) {
            const std::size_t comma = text.find(',', at);
            const std::string_view field =
                text.substr(at, comma == std::string_view::npos ? comma : comma - at);
            if (count < 6) fields[count] = field;
            ++count;
            if (comma == std::string_view::npos) break;
            at = comma + 1;
        }
        const struct {
            double low, high;
            float* target;
        } limits[6] = {{-180, 180, &m_fRenderYaw},       {-90, 90, &m_fRenderPitch},
                       {10, 160, &m_fRenderFov},         {-1e6, 1e6, &m_fRenderCentre[0]},
                       {-1e6, 1e6, &m_fRenderCentre[1]}, {-1e6, 1e6, &m_fRenderCentre[2]}};
        bool good = count == 3 || count == 6;
        double values[6] = {};
        for (std::size_t k = 0; good && k < count; ++k) {
            values[k] = *limits[k].target;
            if (!fields[k].empty())
                good = ParseNumber(fields[k], values[k]) && values[k] >= limits[k].low &&
                       values[k] <= limits[k].high;
        }
        if (!good) {
            fail(
                "the camera is YAW,PITCH,FOV[,X,Y,Z]: yaw -180 to 180, pitch -90 to 90, "
                "field of view 10 to 160 degrees, and the point looked at in game units");
        } else {
            for (std::size_t k = 0; k < count; ++k)
                *limits[k].target = static_cast<float>(values[k]);
        }
    }
}

// One command runs per call. The two exports follow their old rule (the
// last one named wins); a picture or a check stands alone. A switch that
// only changes another command is refused rather than silently dropped.
void CEffectCommandLineInfo::CheckCombinations() {
    const SwitchRow* alone = nullptr;  // -render or -check
    const SwitchRow* other = nullptr;  // another command's switch
    for (const SwitchRow* row : m_seen) {
        if (row->selects == CommandKind::Open) continue;
        const bool standsAlone =
            row->selects == CommandKind::Render || row->selects == CommandKind::Check;
        if (standsAlone && alone == nullptr)
            alone = row;
        else if (other == nullptr && (alone == nullptr || row->selects != alone->selects))
            other = row;
    }
    if (alone != nullptr && other != nullptr && alone != other) {
        Fail(std::string("-") + alone->name + " and -" + other->name +
             " cannot be combined: one command runs per call");
        return;
    }
    const CommandKind kind = KindOf(m_nShellCommand);
    for (const SwitchRow* row : m_seen) {
        if (row->selects != CommandKind::Open || row->allowedWith == 0) continue;
        if (!vexlume::Allows(row->allowedWith, kind)) {
            Fail(vexlume::GoesWithMessage(*row));
            return;
        }
    }
    if (kind != CommandKind::Render || !m_strArgumentError.empty()) return;
    const bool animatedName = EndsWithWebp(m_strRenderFile) || RendersNumberedFrames();
    auto given = [&](const char* word) {
        return std::any_of(m_seen.begin(), m_seen.end(),
                           [&](const SwitchRow* r) { return std::string_view(r->name) == word; });
    };
    const bool fpsGiven = given("fps");
    if (RendersAnimation() && !animatedName)
        Fail("-render " + m_strRenderFile +
             ": an animation is written to a .webp file or to numbered frames (%04d)");
    else if (!RendersAnimation() && animatedName)
        Fail("-render " + m_strRenderFile + ": an animation needs -duration SECONDS");
    else if (!RendersAnimation() && fpsGiven)
        Fail("-fps goes with -duration");
    else if (given("quality") && (!RendersAnimation() || RendersNumberedFrames()))
        Fail("-quality goes with an animated WebP");
}

void CEffectCommandLineInfo::ParseLast() {
    if (m_nShellCommand == FileNew && !m_strFileName.empty()) m_nShellCommand = FileOpen;
}
