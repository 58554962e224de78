#include "core/export/effect_command_line_info.h"

#include <strings.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

bool IsWord(const char* text, const char* word) { return ::strcasecmp(text, word) == 0; }

bool IsSwitchWord(const char* text) {
    return IsWord(text, "workaround") || IsWord(text, "shader") || IsWord(text, "prefab") ||
           IsWord(text, "help") || IsWord(text, "h") || IsWord(text, "?") ||
           IsWord(text, "version") || IsWord(text, "shaderlist") || IsWord(text, "render") ||
           IsWord(text, "time") || IsWord(text, "size") || IsWord(text, "camera") ||
           IsWord(text, "outline") || IsWord(text, "gamedir");
}

// The switches that take the next argument, whatever it looks like, as
// their value.
bool TakesValue(const char* word) {
    return IsWord(word, "render") || IsWord(word, "time") || IsWord(word, "size") ||
           IsWord(word, "camera") || IsWord(word, "gamedir");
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

}  // namespace

// An argument beginning with "/" is an absolute path unless what follows the
// slash is one of our switch words. An argument beginning with "-" or "--" is
// always a switch; when it is not one of ours it may still be taken as an
// output path, without its dashes.
void CEffectCommandLineInfo::ParseCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool last = i == argc - 1;
        if (!m_pendingValueOf.empty()) {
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
    if (!m_pendingValueOf.empty() && m_strArgumentError.empty())
        m_strArgumentError = "-" + m_pendingValueOf + " needs a value";
    if (m_bRenderOptionSeen && m_nShellCommand != ShellRender && m_strArgumentError.empty())
        m_strArgumentError = "-time, -size, -camera, -outline and -gamedir go with -render";
    // The named document is opened however the line ends, also when its last
    // argument was a switch of ours.
    ParseLast();
}

void CEffectCommandLineInfo::ParseParam(const char* pszParam, bool bFlag, bool /*bLast*/) {
    if (bFlag) {
        if (IsWord(pszParam, "help") || IsWord(pszParam, "h") || IsWord(pszParam, "?")) {
            m_bShowHelp = true;
            return;
        }
        if (IsWord(pszParam, "version")) {
            m_bShowVersion = true;
            return;
        }
        if (IsWord(pszParam, "shaderlist")) {
            m_bShaderList = true;
            return;
        }
        if (IsWord(pszParam, "workaround")) {
            m_bWorkaround = true;
            return;
        }
        if (IsWord(pszParam, "shader")) {
            m_nShellCommand = ShellExportShader;
            return;
        }
        if (IsWord(pszParam, "prefab")) {
            m_nShellCommand = ShellExportPrefab;
            return;
        }
        if (IsWord(pszParam, "outline")) {
            m_bRenderOutline = true;
            m_bRenderOptionSeen = true;
            return;
        }
        if (TakesValue(pszParam)) {
            m_pendingValueOf = pszParam;
            for (char& c : m_pendingValueOf) c = static_cast<char>(std::tolower(c));
            if (m_pendingValueOf == "render")
                m_nShellCommand = ShellRender;
            else
                m_bRenderOptionSeen = true;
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
    const std::string name = m_pendingValueOf;
    m_pendingValueOf.clear();
    const std::string_view text(value);
    auto fail = [&](const char* what) {
        if (m_strArgumentError.empty())
            m_strArgumentError = "-" + name + " " + std::string(text) + ": " + what;
    };
    if (name == "render") {
        m_strRenderFile = value;
        if (text.empty()) fail("no file named");
    } else if (name == "gamedir") {
        m_strGameDir = value;
        if (text.empty()) fail("no folder named");
    } else if (name == "time") {
        double seconds = 0;
        if (!ParseNumber(text, seconds) || seconds < 0 || seconds > 1e9)
            fail("the clock time is a number of seconds from 0");
        else
            m_fRenderTime = static_cast<float>(seconds);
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
        // Three values, any of them left empty for the view's start value.
        std::string_view fields[3];
        std::size_t count = 0;
        std::size_t at = 0;
        for (;;) {
            const std::size_t comma = text.find(',', at);
            const std::string_view field =
                text.substr(at, comma == std::string_view::npos ? comma : comma - at);
            if (count < 3) fields[count] = field;
            ++count;
            if (comma == std::string_view::npos) break;
            at = comma + 1;
        }
        const struct {
            double low, high;
            float* target;
        } limits[3] = {
            {-180, 180, &m_fRenderYaw}, {-90, 90, &m_fRenderPitch}, {10, 160, &m_fRenderFov}};
        bool good = count == 3;
        double values[3] = {};
        for (std::size_t k = 0; good && k < 3; ++k) {
            values[k] = *limits[k].target;
            if (!fields[k].empty())
                good = ParseNumber(fields[k], values[k]) && values[k] >= limits[k].low &&
                       values[k] <= limits[k].high;
        }
        if (!good) {
            fail(
                "the camera is YAW,PITCH,FOV: yaw -180 to 180, pitch -90 to 90, "
                "field of view 10 to 160 degrees");
        } else {
            for (std::size_t k = 0; k < 3; ++k) *limits[k].target = static_cast<float>(values[k]);
        }
    }
}

void CEffectCommandLineInfo::ParseLast() {
    if (m_nShellCommand == FileNew && !m_strFileName.empty()) m_nShellCommand = FileOpen;
}

const char* const kCommandLineUsage =
    "Usage: vexlume [EFFECT.vxl] [-shader OUT.shader [-workaround] [-shaderlist] | -prefab "
    "OUT.pfb]\n"
    "       vexlume EFFECT.vxl -render OUT.png [-time SECONDS] [-size WIDTHxHEIGHT]\n"
    "               [-camera YAW,PITCH,FOV] [-outline] [-gamedir DIR]\n"
    "\n"
    "Without an export switch, starts the editor, opening EFFECT.vxl if given.\n"
    "With one, writes the export of EFFECT.vxl and ends without opening a window\n"
    "(no display is needed); an output path of - writes the export to standard output.\n"
    "Switches may begin with '-', '--' or '/' and are matched in any letter case.\n"
    "\n"
    "  -shader PATH     write the shader script to PATH\n"
    "  -prefab PATH     write the Radiant prefab to PATH\n"
    "  -workaround      write the autosprite lines in their work-around form\n"
    "  -shaderlist      add the script to the shaderlist.txt of its scripts folder\n"
    "  -render PATH     draw the preview into the PNG picture PATH, without a window\n"
    "                   (it needs a display or xvfb-run for its OpenGL context)\n"
    "  -time SECONDS    the preview's clock time for -render (0)\n"
    "  -size WxH        the picture's size in pixels for -render (800x600)\n"
    "  -camera Y,P,F    the camera's yaw, pitch and field of view in degrees for\n"
    "                   -render (0,-40,90); a value left empty keeps its start value\n"
    "  -outline         draw the outline view instead of the Game View\n"
    "  -gamedir DIR     the game folder the textures come from (the editor's own)\n"
    "  -help, -h        show this text\n"
    "  -version         show the program's version\n"
    "\n"
    "The window system's own options (-style NAME, -platform NAME, -display NAME,\n"
    "-geometry WxH+X+Y, ...) are passed to it.\n"
    "\n"
    "Examples:\n"
    "  vexlume smoke.vxl -shader scripts/smoke.shader\n"
    "  vexlume smoke.vxl -shader scripts/smoke.shader -workaround\n"
    "  vexlume smoke.vxl -prefab prefabs/smoke.pfb\n"
    "  vexlume smoke.vxl -shader - > scripts/smoke.shader\n"
    "  vexlume smoke.vxl -render smoke.png -time 2.5 -camera 45,-20,\n"
    "\n"
    "Exit status: 0 when the export or picture was written, 1 when the effect could\n"
    "not be opened or no display could be opened for -render, 2 when the export or\n"
    "picture could not be written or an argument is wrong.\n";

const char* const kCommandLineUsageLine =
    "Usage: vexlume [EFFECT.vxl] [-shader OUT.shader [-workaround] [-shaderlist] | -prefab "
    "OUT.pfb]\n"
    "       vexlume EFFECT.vxl -render OUT.png [-time SECONDS] [-size WIDTHxHEIGHT]\n"
    "               [-camera YAW,PITCH,FOV] [-outline] [-gamedir DIR]\n";
