#include "core/export/effect_command_line_info.h"

#include <strings.h>

#include <cstring>

namespace {

bool IsWord(const char* text, const char* word) { return ::strcasecmp(text, word) == 0; }

bool IsSwitchWord(const char* text) {
    return IsWord(text, "workaround") || IsWord(text, "shader") || IsWord(text, "prefab") ||
           IsWord(text, "help") || IsWord(text, "h") || IsWord(text, "?") ||
           IsWord(text, "version") || IsWord(text, "shaderlist");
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

}  // namespace

// An argument beginning with "/" is an absolute path unless what follows the
// slash is one of our switch words. An argument beginning with "-" or "--" is
// always a switch; when it is not one of ours it may still be taken as an
// output path, without its dashes.
void CEffectCommandLineInfo::ParseCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool last = i == argc - 1;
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

void CEffectCommandLineInfo::ParseLast() {
    if (m_nShellCommand == FileNew && !m_strFileName.empty()) m_nShellCommand = FileOpen;
}

const char* const kCommandLineUsage =
    "Usage: vexlume [EFFECT.vxl] [-shader OUT.shader [-workaround] [-shaderlist] | -prefab "
    "OUT.pfb]\n"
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
    "\n"
    "Exit status: 0 when the export was written, 1 when the effect could not be\n"
    "opened, 2 when the export could not be written or a switch is unknown.\n";

const char* const kCommandLineUsageLine =
    "Usage: vexlume [EFFECT.vxl] [-shader OUT.shader [-workaround] [-shaderlist] | -prefab "
    "OUT.pfb]\n";
