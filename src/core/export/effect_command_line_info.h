#pragma once

#include <string>
#include <vector>

// What the command line asks for: a document to open and, optionally, an
// export to run without a window.
class CEffectCommandLineInfo {
public:
    enum ShellCommand {
        FileNew = 0,
        FileOpen = 1,
        ShellExportShader = 100,
        ShellExportPrefab = 101
    };

    CEffectCommandLineInfo() = default;
    virtual ~CEffectCommandLineInfo() = default;

    // Parses every argument after the program's name.
    void ParseCommandLine(int argc, const char* const* argv);
    // One argument; bFlag is set when it was written as a switch, in which
    // case pszParam comes without its leading "-", "--" or "/".
    virtual void ParseParam(const char* pszParam, bool bFlag, bool bLast);

    bool IsExport() const {
        return m_nShellCommand == ShellExportShader || m_nShellCommand == ShellExportPrefab;
    }

    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName;
    bool m_bWorkaround = false;
    std::string m_strShaderFile;
    std::string m_strPrefabFile;
    bool m_bShowHelp = false;
    bool m_bShowVersion = false;
    // -shaderlist: add the exported script to scripts/shaderlist.txt.
    bool m_bShaderList = false;
    // The window system's own options (-style fusion, -platform offscreen,
    // -display :1, ...) with their values, in order, for the toolkit.
    std::vector<std::string> m_toolkitArguments;
    // The first switch that is neither ours nor the toolkit's, as typed;
    // empty when there was none.
    std::string m_strUnknownSwitch;

private:
    void ParseLast();
};

// An export's output path that means standard output.
inline constexpr const char* kStandardOutputPath = "-";

// The usage text printed by --help.
extern const char* const kCommandLineUsage;
// Its first line, printed after a mistake on the command line.
extern const char* const kCommandLineUsageLine;
