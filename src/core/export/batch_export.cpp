#include "core/export/batch_export.h"

#include <unistd.h>

#include <new>

#include "core/colour/layer_colour.h"
#include "core/document/particle_doc.h"
#include "core/engine/game_names.h"
#include "core/export/colour_images.h"
#include "core/intomap/into_map.h"
#include "core/platform/descriptor_sink.h"
#include "core/platform/file_exception.h"
#include "core/platform/printable_text.h"
#include "core/writers/export_checks.h"
#include "core/writers/export_writers.h"
#include "core/writers/shader_list.h"

bool OpenEffectOfCommand(const std::string& effectFile, CParticleDoc& doc, std::ostream& err,
                         std::string* note) {
    if (effectFile.empty()) {
        err << "vexlume: No effect file was named on the command line.\n";
        return false;
    }
    CDocument::Result opened = doc.OpenDocumentFile(effectFile);
    if (!opened.ok) {
        err << "vexlume: " << vexlume::Printable(opened.message) << '\n';
        // Said; the command ends as any other that runs out of memory.
        if (opened.outOfMemory) throw vexlume::OutOfMemorySaid();
        return false;
    }
    const std::string said = doc.TakeOpenNote();
    if (!said.empty()) err << "vexlume: " << vexlume::Printable(said) << '\n';
    if (note != nullptr) *note = said;
    return true;
}

namespace {

// The prefab's brushes as the line asks: their format, and the emitter
// moved from its place in the prefab where -origin says.
vexlume::BrushPlacement PrefabPlacement(const vexlume::ExportRequest& request) {
    const vexlume::BrushFormat format =
        request.axial ? vexlume::BrushFormat::Axial : vexlume::BrushFormat::Primitives;
    if (!request.hasOrigin) return {format, {}};
    return vexlume::BrushPlacement::EmitterAt(format, request.origin);
}

// Hidden layers are not written (as in the editor's export): said, so that
// a build script's log shows what the files lack.
void SayHiddenLayers(const vexlume::ExportRequest& request, const CParticleDoc& doc,
                     std::ostream& err) {
    if (!request.layer.empty()) return;
    std::string names;
    int hidden = 0;
    for (const vexlume::Layer& layer : doc.GetEffect().layers) {
        if (!layer.hidden) continue;
        names += (names.empty() ? "" : ", ") + ("\"" + layer.name + "\"");
        ++hidden;
    }
    if (hidden > 0)
        err << "vexlume: " << hidden << (hidden == 1 ? " hidden layer" : " hidden layers")
            << " left out: " << vexlume::Printable(names) << ".\n";
}

// -into MAP: the effect's group put into the map, in the map's format.
int RunIntoMap(const vexlume::ExportRequest& request, CParticleDoc& doc,
               vexlume::LayerChoice layers, std::ostream& err) {
    try {
        const vexlume::IntoMapResult result =
            vexlume::PlaceIntoMap(doc.GetEffect(), request.output, request.origin,
                                  doc.FileSystemInUse(), layers, doc.m_bCountOnly);
        if (result.formatChosen)
            err << "vexlume: The map had no brush to tell its format: the effect's brushes were "
                   "written in the axial form.\n";
    } catch (const vexlume::MapRefusedError& e) {
        err << "vexlume: " << vexlume::Printable(e.Message()) << '\n';
        return kExportFailed;
    } catch (const vexlume::UnreadableNameError& e) {
        err << "vexlume: " << vexlume::Printable(e.Message()) << '\n';
        return kExportFailed;
    } catch (const CFileException& e) {
        err << "vexlume: " << vexlume::Printable(e.GetErrorMessage())
            << " The map was left as it was.\n";
        return kExportFailed;
    } catch (const std::bad_alloc&) {
        err << "vexlume: Out of memory. The map was left as it was.\n";
        return kExportFailed;
    }
    SayHiddenLayers(request, doc, err);
    return kExportWritten;
}

}  // namespace

int RunBatchExport(const vexlume::ExportRequest& request, CParticleDoc& doc, std::ostream& err,
                   const std::function<void(const std::string&)>& onOpened) {
    // A prefab needs the particles' number alone: they are not drawn.
    const bool shader = request.kind == vexlume::ExportRequest::Kind::Shader;
    const bool intoMap = request.kind == vexlume::ExportRequest::Kind::IntoMap;
    doc.m_bCountOnly = !shader;
    if (!OpenEffectOfCommand(request.effectFile, doc, err)) return kOpenFailed;
    if (onOpened) onOpened(doc.GetPathName());

    // -layer: the one layer named, whether shown or hidden.
    vexlume::LayerChoice layers;
    if (!request.layer.empty()) {
        const int named = doc.GetEffect().LayerNamed(request.layer);
        if (named < 0) {
            std::string names;
            for (const vexlume::Layer& layer : doc.GetEffect().layers)
                names += (names.empty() ? "" : ", ") + ("\"" + layer.name + "\"");
            err << "vexlume: "
                << vexlume::Printable("The effect has no layer named \"" + request.layer +
                                      "\": its layers are " + names + ".")
                << '\n';
            return kExportFailed;
        }
        layers.only = static_cast<std::size_t>(named);
    }

    const std::string& output = request.output;
    if (intoMap) return RunIntoMap(request, doc, layers, err);
    if (output.empty()) {
        err << "vexlume: File writing failed. No output file was named after the export switch.\n";
        return kExportFailed;
    }
    // A name the map compiler could not read from the list is refused
    // before anything is written.
    if (shader && request.shaderList && output != kStandardOutputPath) {
        if (auto problem = vexlume::CheckShaderListName(output)) {
            err << "vexlume: " << vexlume::Printable(*problem) << '\n';
            return kExportFailed;
        }
    }
    try {
        if (output == kStandardOutputPath) {
            // For a pipe into another tool: the same bytes as the file. A
            // reader that goes away is a failed write, not a silent death
            // (see InstallInterruptCleanup).
            vexlume::DescriptorSink out(STDOUT_FILENO, "standard output");
            if (shader)
                vexlume::WriteShaderScript(doc.GetEffect(), request.workaround, out, nullptr,
                                           request.noPicmip, layers);
            else
                vexlume::WritePrefab(doc.GetEffect(), out, nullptr, doc.m_bCountOnly, layers,
                                     PrefabPlacement(request));
            if (shader && request.shaderList)
                err << "vexlume: -shaderlist: no shader list was extended: the script went to "
                       "standard output.\n";
        } else if (shader) {
            // -nopicmip adds to what the effect keeps; it never turns it off.
            bool coloured = false;
            for (std::size_t i = 0; i < doc.GetEffect().layers.size(); ++i)
                coloured = coloured || (layers.Includes(doc.GetEffect(), i) &&
                                        vexlume::UsesColour(doc.GetEffect().layers[i].emitter));
            const std::vector<std::string> folders = coloured && request.gameFolders
                                                         ? request.gameFolders()
                                                         : std::vector<std::string>();
            const vexlume::ColourImagesWritten images = vexlume::ExportShaderWithImages(
                doc.GetEffect(), output, request.workaround, doc.FileSystemInUse(), folders,
                nullptr, request.noPicmip, layers);
            if (!images.images.empty()) {
                err << "vexlume: the coloured layers read " << images.images.size()
                    << (images.images.size() == 1 ? " image" : " images") << " of their own, in "
                    << images.folder << " (ship them with the map):";
                for (const std::string& image : images.images) err << ' ' << image;
                err << '\n';
            }
            if (request.shaderList) {
                // The export stands; a list that cannot be updated, or is
                // not there, is said.
                const vexlume::ShaderListUpdate list = vexlume::AddToShaderList(output);
                if (list.outcome == vexlume::ShaderListUpdate::Failed)
                    err << "vexlume: The shader list " << vexlume::Printable(list.listPath)
                        << " could not be updated. " << vexlume::Printable(list.message) << '\n';
                if (list.outcome == vexlume::ShaderListUpdate::NoList)
                    err << "vexlume: -shaderlist: no shader list was extended: "
                        << vexlume::Printable(list.message) << ".\n";
            }
        } else {
            vexlume::ExportPrefab(doc.GetEffect(), output, doc.FileSystemInUse(), nullptr,
                                  doc.m_bCountOnly, layers, PrefabPlacement(request));
        }
    } catch (const vexlume::UnreadableNameError& e) {
        err << "vexlume: " << vexlume::Printable(e.Message()) << '\n';
        return kExportFailed;
    } catch (const CFileException& e) {
        err << "vexlume: File writing failed. " << vexlume::Printable(e.GetErrorMessage()) << '\n';
        return kExportFailed;
    } catch (const std::bad_alloc&) {
        err << "vexlume: File writing failed. Out of memory.\n";
        return kExportFailed;
    }
    SayHiddenLayers(request, doc, err);
    return kExportWritten;
}
