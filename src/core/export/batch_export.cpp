/*
 * Opens the effect a command line names and runs one export format on it. RunBatchExport looks up
 * the format, sets the document's count-only flag, opens the file through OpenEffectOfCommand,
 * resolves an optional layer name, then hands everything to the format's writer. Each failure is
 * written to err on one line prefixed "vexlume: " and ends the command with its status.
 */
#include "core/export/batch_export.h"

#include <new>

#include "core/document/particle_doc.h"
#include "core/export/export_formats.h"
#include "core/text/printable_text.h"

bool OpenEffectOfCommand(const std::string& effectFile, EffectDocument& doc, std::ostream& err,
                         std::string* note) {
    if (effectFile.empty()) {
        err << "vexlume: No effect file was named on the command line.\n";
        return false;
    }
    FileDocument::Result opened = doc.OpenDocumentFile(effectFile);
    if (!opened.ok) {
        err << "vexlume: " << vexlume::Printable(opened.message) << '\n';
        // Said; the command ends as any other that runs out of memory.
        if (opened.outOfMemory) throw vexlume::OutOfMemorySaid();
        return false;
    }
    // The open's note goes to err and, when asked for, to the caller as well.
    const std::string said = doc.TakeOpenNote();
    if (!said.empty()) err << "vexlume: " << vexlume::Printable(said) << '\n';
    if (note != nullptr) *note = said;
    return true;
}

int RunBatchExport(const vexlume::ExportRequest& request, EffectDocument& doc, std::ostream& err,
                   const std::function<void(const std::string&)>& onOpened) {
    // Looked up before the file is opened, so an unknown kind fails with ExportFailed without
    // reading it.
    const vexlume::ExportFormat* format = vexlume::FindExportFormat(request.kind);
    if (format == nullptr) {
        err << "vexlume: The command line names no export.\n";
        return ExportFailed;
    }
    // An export that does not draw the particles needs their number alone.
    doc.countOnly = !format->drawsParticles;
    if (!OpenEffectOfCommand(request.effectFile, doc, err)) return OpenFailed;
    if (onOpened) onOpened(doc.GetPathName());

    // -layer: the one layer named, whether shown or hidden.
    vexlume::LayerChoice layers;
    if (!request.layer.empty()) {
        const int named = doc.GetEffect().LayerNamed(request.layer);
        // A negative index means no layer has that name. The message then lists every layer quoted
        // and comma-separated, for layers smoke and spark: "smoke", "spark".
        if (named < 0) {
            std::string names;
            for (const vexlume::Layer& layer : doc.GetEffect().layers)
                names += (names.empty() ? "" : ", ") + ("\"" + layer.name + "\"");
            err << "vexlume: "
                << vexlume::Printable("The effect has no layer named \"" + request.layer +
                                      "\": its layers are " + names + ".")
                << '\n';
            return ExportFailed;
        }
        // Left at its default when no layer is named.
        layers.only = static_cast<std::size_t>(named);
    }
    // The writer's return is the command's exit status.
    return format->write(request, doc, layers, err);
}
