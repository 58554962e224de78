#pragma once

#include <string>
#include <vector>

#include "core/cli/command_line_switches.h"
#include "core/export/batch_export.h"

// What the command line asks for: a document to open and, optionally, a
// command to run without a window (an export, a picture, a check). The
// switches, their values' bounds and start values, and what each one sets
// are the rows of the table in command_line_switches.h; the parser reads a
// line through them.
class CEffectCommandLineInfo {
public:
    // Every value at its start value, as the switch table gives it.
    CEffectCommandLineInfo();
    virtual ~CEffectCommandLineInfo() = default;

    // Parses every argument after the program's name.
    void ParseCommandLine(int argc, const char* const* argv);
    // One argument; bFlag is set when it was written as a switch, in which
    // case pszParam comes without its leading "-", "--" or "/".
    virtual void ParseParam(const char* pszParam, bool bFlag, bool bLast);

    // Whether the command is one of the exports (core/export/export_formats.h).
    bool IsExport() const;
    // Whether the editor starts with an effect named on the line.
    bool OpensEffect() const {
        return m_nShellCommand == vexlume::CommandKind::Open && !m_strFileName.empty();
    }
    // The export the line asks for, for RunBatchExport.
    vexlume::ExportRequest ExportRequest() const;

    // The command the line asks for: the editor unless a command switch
    // selects another.
    vexlume::CommandKind m_nShellCommand = vexlume::CommandKind::Open;
    std::string m_strFileName;
    bool m_bWorkaround = false;
    std::string m_strShaderFile;
    std::string m_strPrefabFile;
    bool m_bShowHelp = false;
    bool m_bShowVersion = false;
    // -shaderlist: add the exported script to scripts/shaderlist.txt.
    bool m_bShaderList = false;
    // -nopicmip: every shader says nopicmip, whatever the effect keeps.
    bool m_bNoPicmip = false;
    // -render PATH and what goes with it: the clock time (of the first
    // frame), an animation's length and frame rate (no animation while the
    // length is 0), the WebP quality (-1: lossless), the picture's size,
    // the camera and the point it looks at, the outline view instead of the
    // Game View, the players' texture reduction, and a game folder for the
    // textures (the editor's own when empty). The numbers start at the
    // switch table's start values.
    std::string m_strRenderFile;
    float m_fRenderTime = 0.0f;
    float m_fRenderDuration = 0.0f;
    int m_nRenderFps = 0;
    int m_nRenderQuality = 0;
    int m_nRenderWidth = 0;
    int m_nRenderHeight = 0;
    float m_fRenderYaw = 0.0f;
    float m_fRenderPitch = 0.0f;
    float m_fRenderFov = 0.0f;
    float m_fRenderCentre[3] = {0.0f, 0.0f, 0.0f};
    bool m_bRenderOutline = false;
    // -frame: the camera's distance and centre chosen so that the whole
    // effect fits the picture (its angles and field of view as given).
    bool m_bRenderFrame = false;
    int m_nRenderPicmip = 0;
    std::string m_strGameDir;
    // -axial: the prefab's brushes in the axial form. -into MAP: the map the
    // effect's group goes into. -origin X,Y,Z: where the emitter goes.
    bool m_bAxial = false;
    std::string m_strIntoMap;
    double m_dOrigin[3] = {0.0, 0.0, 0.0};
    // -layer NAME: the one layer an export writes (empty: every visible one).
    std::string m_strLayer;
    // A value that cannot be used ("-size 0x10"), a switch given twice, a
    // second effect file, or switches that do not go together, said in a
    // few words; empty when the line is good.
    std::string m_strArgumentError;
    // The window system's own options (-style fusion, -platform offscreen,
    // -display :1, ...) with their values, in order, for the toolkit.
    std::vector<std::string> m_toolkitArguments;
    // The first switch that is neither ours nor the toolkit's, as typed;
    // empty when there was none.
    std::string m_strUnknownSwitch;

    // Whether -render writes an animation (with -duration), and whether as
    // numbered frames (a PATH holding a number pattern such as %04d) rather
    // than one animated WebP.
    bool RendersAnimation() const { return m_fRenderDuration > 0.0f; }
    bool RendersNumberedFrames() const;

private:
    void TakeValue(const vexlume::SwitchRow& row, const char* value);
    // The export switch whose output path is still to come, or null.
    const vexlume::SwitchRow* OutputPending();
    bool Given(const vexlume::SwitchRow& row) const;
    void CheckCombinations();
    void CheckFolders();
    void Fail(const std::string& message) {
        if (m_strArgumentError.empty()) m_strArgumentError = message;
    }

    // The switch whose value the next argument is, or null.
    const vexlume::SwitchRow* m_pPendingValueOf = nullptr;
    // The row of the command selected last (an export's, for its output,
    // which its row says where to find).
    const vexlume::SwitchRow* m_pCommand = nullptr;
    // The switches given, in order, for the refusals once the line is read.
    std::vector<const vexlume::SwitchRow*> m_seen;
};
