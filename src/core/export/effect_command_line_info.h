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
        ShellExportPrefab = 101,
        ShellRender = 102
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
    // -render PNG and what goes with it: the clock time, the picture's size,
    // the camera (the view's start values unless given), the outline view
    // instead of the Game View, and a game folder for the textures (the
    // editor's own when empty).
    std::string m_strRenderFile;
    float m_fRenderTime = 0.0f;
    int m_nRenderWidth = 800;
    int m_nRenderHeight = 600;
    float m_fRenderYaw = 0.0f;
    float m_fRenderPitch = -40.0f;
    float m_fRenderFov = 90.0f;
    bool m_bRenderOutline = false;
    std::string m_strGameDir;
    // A value that cannot be used ("-size 0x10"), said in a few words; empty
    // when every value was good.
    std::string m_strArgumentError;
    // The window system's own options (-style fusion, -platform offscreen,
    // -display :1, ...) with their values, in order, for the toolkit.
    std::vector<std::string> m_toolkitArguments;
    // The first switch that is neither ours nor the toolkit's, as typed;
    // empty when there was none.
    std::string m_strUnknownSwitch;

private:
    void ParseLast();
    void TakeValue(const char* value);

    // The switch whose value the next argument is, or empty.
    std::string m_pendingValueOf;
    bool m_bRenderOptionSeen = false;
};

// An export's output path that means standard output.
inline constexpr const char* kStandardOutputPath = "-";

// The usage text printed by --help.
extern const char* const kCommandLineUsage;
// Its first line, printed after a mistake on the command line.
extern const char* const kCommandLineUsageLine;
