#pragma once

#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "core/export/command_kind.h"

class EffectDocument;

namespace vexlume {

// An export without a window, as a command line asks for it.
struct ExportRequest {
    // The export: the kind of one of the rows of ExportFormats().
    CommandKind kind = CommandKind::Shader;
    std::string effectFile;  // the effect to open (empty: none was named)
    std::string output;      // kStandardOutputPath for standard output; empty: none was named
                             // (for IntoMap, the map)
    bool workaround = false;
    bool shaderList = false;  // add the script to scripts/shaderlist.txt
    bool noPicmip = false;    // every shader says nopicmip, whatever the effect keeps
    std::string layer;        // the one layer written, by its name; empty: every one shown
    bool axial = false;       // the prefab's brushes in the axial form
    bool hasOrigin =
        false;  // the emitter at `origin` (the prefab's own place, or the map's origin)
    double origin[3] = {0.0, 0.0, 0.0};
    // The game folders a coloured layer's texture is read from for its
    // tinted copies (core/export/colour_images.h), asked only when needed.
    std::function<std::vector<std::string>()> gameFolders;
};

}  // namespace vexlume

// Exit statuses of a command-line export.
enum BatchExitStatus { ExportWritten = 0, OpenFailed = 1, ExportFailed = 2 };

// An export's output path that means standard output.
inline constexpr const char* kStandardOutputPath = "-";

// Runs the export: opens the named effect as File > Open does, writes it
// with its format's writer (core/export/export_formats.h), and reports a
// failure on one line of err,
// prefixed "vexlume: ". onOpened hears the full path of an effect that was
// opened, for the recent-file list.
int RunBatchExport(const vexlume::ExportRequest& request, EffectDocument& doc, std::ostream& err,
                   const std::function<void(const std::string&)>& onOpened);

namespace vexlume {
// A failed allocation already reported on err: the command ends with
// ExportFailed and says nothing more.
struct OutOfMemorySaid : std::bad_alloc {};
}  // namespace vexlume

// Opens the effect a command names as File > Open does; false, with the
// reason on one line of err ("vexlume: ..."), when there is none or it
// cannot be opened; vexlume::OutOfMemorySaid when the memory to read it
// was refused. What the open has to tell goes to err too, and to
// `note` when given.
bool OpenEffectOfCommand(const std::string& effectFile, EffectDocument& doc, std::ostream& err,
                         std::string* note = nullptr);
