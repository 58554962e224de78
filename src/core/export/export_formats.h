#pragma once

#include <ostream>
#include <span>

#include "core/export/batch_export.h"
#include "core/export/command_kind.h"
#include "core/writers/export_writers.h"

class EffectDocument;

// The exports, one row each: what the command line's switch, the batch
// export, the editor's File > Export and the help read about a format. A
// new export is a row here (with its writer), its switch's row in the
// command line's table, and the editor's row beside it (its options dialog,
// its folder and its status line: desktop/export/export_dialogs.h) with
// its menu entry.
namespace vexlume {

struct ExportFormat {
    CommandKind kind;
    const char* name;        // as messages and the help name it ("Shader")
    const char* extension;   // of its files, without the dot ("shader")
    const char* fileFilter;  // a file dialog's line for its files
    // Whether the particles must be drawn (a shader's autosprites are the
    // particles' own), or their number is enough.
    bool drawsParticles;
    // Writes the opened effect's chosen layers as the request asks, a
    // failure said on one line of err ("vexlume: ..."); returns the exit
    // status (BatchExitStatus).
    int (*write)(const ExportRequest& request, EffectDocument& doc, LayerChoice layers,
                 std::ostream& err);
};

std::span<const ExportFormat> ExportFormats();
// The row of an export, or null for a command that is not one.
const ExportFormat* FindExportFormat(CommandKind kind);

}  // namespace vexlume
