#pragma once

#include <ostream>
#include <span>

#include "core/export/batch_export.h"
#include "core/export/command_kind.h"
#include "core/writers/export_writers.h"

class EffectDocument;

// The exports, one row each: what the command line (its switch, the usage,
// the help and the manual page), the batch export, the editor's File >
// Export and the help read about a format. A new export is a row here (with
// its writer and its command kind), and the editor's row beside it (its
// options dialog, its folder and its status line:
// desktop/export/export_dialogs.h) with its menu entry.
namespace vexlume {

// The command line's switch that runs an export.
struct ExportSwitch {
    const char* name;   // as typed after its dash, in lower case ("shader")
    const char* value;  // the name of its output in the usage and the help ("PATH")
    const char* help;   // its entry in the help text and the manual page, plain text
    // Whether it runs alone. An export that writes a file of its own may be
    // named with the others of its kind (the last one named wins); one that
    // changes a file that is there (a map) runs alone, and the help's opening
    // lines say what it does with `summary`.
    bool standsAlone = false;
    const char* summary = nullptr;
    // Null: its output is the next argument that is not a switch (a missing
    // one is said when the export runs). Otherwise its output is the next
    // argument whatever it looks like, and an empty one is refused with these
    // words.
    const char* refusal = nullptr;
};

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
    ExportSwitch commandLine;
};

std::span<const ExportFormat> ExportFormats();
// The row of an export, or null for a command that is not one.
const ExportFormat* FindExportFormat(CommandKind kind);

}  // namespace vexlume
