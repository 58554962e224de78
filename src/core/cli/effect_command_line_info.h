#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/cli/command_line_switches.h"
#include "core/export/batch_export.h"

// What the command line asks for: a document to open and, optionally, a
// command to run without a window (an export, a picture, a check). The
// switches, their values' bounds and start values, and what each one sets
// are the rows of the table in command_line_switches.h; the parser reads a
// line through them.
class CommandLineInfo {
public:
    // Every value at its start value, as the switch table gives it.
    CommandLineInfo();
    virtual ~CommandLineInfo() = default;

    // Parses every argument after the program's name.
    void ParseCommandLine(int argc, const char* const* argv);
    // One argument; bFlag is set when it was written as a switch, in which
    // case pszParam comes without its leading "-", "--" or "/".
    virtual void ParseParam(const char* pszParam, bool bFlag, bool bLast);

    // Whether the command is one of the exports (core/export/export_formats.h).
    bool IsExport() const;
    // Whether the editor starts with an effect named on the line.
    bool OpensEffect() const {
        return shellCommand == vexlume::CommandKind::Open && !fileName.empty();
    }
    // The export the line asks for, for RunBatchExport.
    vexlume::ExportRequest ExportRequest() const;

    // The command the line asks for: the editor unless a command switch
    // selects another.
    vexlume::CommandKind shellCommand = vexlume::CommandKind::Open;
    std::string fileName;
    bool workaround = false;
    // Each export's output as its switch took it (for -into, the map),
    // by the export's kind.
    std::map<vexlume::CommandKind, std::string> outputs;
    // The output of an export: empty when its switch took none.
    const std::string& OutputOf(vexlume::CommandKind kind) const;
    bool showHelp = false;
    bool showVersion = false;
    // -shaderlist: add the exported script to scripts/shaderlist.txt.
    bool shaderList = false;
    // -nopicmip: every shader says nopicmip, whatever the effect keeps.
    bool noPicmip = false;
    // -render PATH and what goes with it: the clock time (of the first
    // frame), an animation's length and frame rate (no animation while the
    // length is 0), the WebP quality (-1: lossless), the picture's size,
    // the camera and the point it looks at, the outline view instead of the
    // Game View, the players' texture reduction, and a game folder for the
    // textures (the editor's own when empty). The numbers start at the
    // switch table's start values.
    std::string renderFile;
    float renderTime = 0.0f;
    float renderDuration = 0.0f;
    int renderFps = 0;
    int renderQuality = 0;
    int renderWidth = 0;
    int renderHeight = 0;
    float renderYaw = 0.0f;
    float renderPitch = 0.0f;
    float renderFov = 0.0f;
    float renderCentre[3] = {0.0f, 0.0f, 0.0f};
    bool renderOutline = false;
    // -frame: the camera's distance and centre chosen so that the whole
    // effect fits the picture (its angles and field of view as given).
    bool renderFrame = false;
    int renderPicmip = 0;
    std::string gameDir;
    // -axial: the prefab's brushes in the axial form. -origin X,Y,Z: where
    // the emitter goes.
    bool axial = false;
    double origin[3] = {0.0, 0.0, 0.0};
    // -layer NAME: the one layer an export writes (empty: every visible one).
    std::string layer;
    // A value that cannot be used ("-size 0x10"), a switch given twice, a
    // second effect file, or switches that do not go together, said in a
    // few words; empty when the line is good.
    std::string argumentError;
    // The window system's own options (-style fusion, -platform offscreen,
    // -display :1, ...) with their values, in order, for the toolkit.
    std::vector<std::string> toolkitArguments;
    // The first switch that is neither ours nor the toolkit's, as typed;
    // empty when there was none.
    std::string unknownSwitch;

    // Whether -render writes an animation (with -duration), and whether as
    // numbered frames (a PATH holding a number pattern such as %04d) rather
    // than one animated WebP.
    bool RendersAnimation() const { return renderDuration > 0.0f; }
    bool RendersNumberedFrames() const;

private:
    void TakeValue(const vexlume::SwitchRow& row, const char* value);
    std::string& TextOf(const vexlume::SwitchRow& row) { return row.text(*this, row); }
    // The export switch whose output path is still to come, or null.
    const vexlume::SwitchRow* OutputPending();
    bool Given(const vexlume::SwitchRow& row) const;
    void CheckCombinations();
    void CheckFolders();
    void Fail(const std::string& message) {
        if (argumentError.empty()) argumentError = message;
    }

    // The switch whose value the next argument is, or null.
    const vexlume::SwitchRow* m_pendingValueOf = nullptr;
    // The row of the command selected last (an export's, for its output).
    const vexlume::SwitchRow* m_command = nullptr;
    // The switches given, in order, for the refusals once the line is read.
    std::vector<const vexlume::SwitchRow*> m_seen;
};
