#include "core/export/export_formats.h"

#include <unistd.h>

#include <array>
#include <new>

#include "core/colour/layer_colour.h"
#include "core/document/particle_doc.h"
#include "core/engine/game_names.h"
#include "core/export/colour_images.h"
#include "core/intomap/into_map.h"
#include "core/io/descriptor_sink.h"
#include "core/io/file_exception.h"
#include "core/text/printable_text.h"
#include "core/writers/export_checks.h"
#include "core/writers/shader_list.h"

namespace vexlume {

namespace {

// The prefab's brushes as the line asks: their format, and the emitter
// moved from its place in the prefab where -origin says.
BrushPlacement PrefabPlacement(const ExportRequest& request) {
    const BrushFormat format = request.axial ? BrushFormat::Axial : BrushFormat::Primitives;
    if (!request.hasOrigin) return {format, {}};
    return BrushPlacement::EmitterAt(format, request.origin);
}

// Hidden layers are not written (as in the editor's export): said, so that
// a build script's log shows what the files lack.
void SayHiddenLayers(const ExportRequest& request, const EffectDocument& doc, std::ostream& err) {
    if (!request.layer.empty()) return;
    std::string names;
    int hidden = 0;
    for (const Layer& layer : doc.GetEffect().layers) {
        if (!layer.hidden) continue;
        names += (names.empty() ? "" : ", ") + ("\"" + layer.name + "\"");
        ++hidden;
    }
    if (hidden > 0)
        err << "vexlume: " << hidden << (hidden == 1 ? " hidden layer" : " hidden layers")
            << " left out: " << Printable(names) << ".\n";
}

// A file export: its output named, its writing's failures said on one line,
// and the hidden layers left out said once it was written.
template <typename Write>
int WriteNamedOutput(const ExportRequest& request, const EffectDocument& doc, std::ostream& err,
                     Write write) {
    if (request.output.empty()) {
        err << "vexlume: File writing failed. No output file was named after the export switch.\n";
        return ExportFailed;
    }
    try {
        if (!write()) return ExportFailed;
    } catch (const UnreadableNameError& e) {
        err << "vexlume: " << Printable(e.Message()) << '\n';
        return ExportFailed;
    } catch (const FileException& e) {
        err << "vexlume: File writing failed. " << Printable(e.GetErrorMessage()) << '\n';
        return ExportFailed;
    } catch (const std::bad_alloc&) {
        err << "vexlume: File writing failed. Out of memory.\n";
        return ExportFailed;
    }
    SayHiddenLayers(request, doc, err);
    return ExportWritten;
}

// -shader PATH: the script, and the coloured layers' images beside it.
int WriteShader(const ExportRequest& request, EffectDocument& doc, LayerChoice layers,
                std::ostream& err) {
    return WriteNamedOutput(request, doc, err, [&] {
        const std::string& output = request.output;
        if (output == kStandardOutputPath) {
            // For a pipe into another tool: the same bytes as the file. A
            // reader that goes away is a failed write, not a silent death
            // (see InstallInterruptCleanup).
            DescriptorSink out(STDOUT_FILENO, "standard output");
            WriteShaderScript(doc.GetEffect(), request.workaround, out, nullptr, request.noPicmip,
                              layers);
            if (request.shaderList)
                err << "vexlume: -shaderlist: no shader list was extended: the script went to "
                       "standard output.\n";
            return true;
        }
        // A name the map compiler could not read from the list is refused
        // before anything is written.
        if (request.shaderList) {
            if (auto problem = CheckShaderListName(output)) {
                err << "vexlume: " << Printable(*problem) << '\n';
                return false;
            }
        }
        // -nopicmip adds to what the effect keeps; it never turns it off.
        bool coloured = false;
        for (std::size_t i = 0; i < doc.GetEffect().layers.size(); ++i)
            coloured = coloured || (layers.Includes(doc.GetEffect(), i) &&
                                    UsesColour(doc.GetEffect().layers[i].emitter));
        const std::vector<std::string> folders =
            coloured && request.gameFolders ? request.gameFolders() : std::vector<std::string>();
        const ColourImagesWritten images = ExportShaderWithImages(
            doc.GetEffect(), output, request.workaround, doc.FileSystemInUse(), folders, nullptr,
            request.noPicmip, layers);
        if (!images.images.empty()) {
            err << "vexlume: the coloured layers read " << images.images.size()
                << (images.images.size() == 1 ? " image" : " images") << " of their own, in "
                << images.folder << " (ship them with the map):";
            for (const std::string& image : images.images) err << ' ' << image;
            err << '\n';
        }
        if (request.shaderList) {
            // The export stands; a list that cannot be updated, or is not
            // there, is said.
            const ShaderListUpdate list = AddToShaderList(output);
            if (list.outcome == ShaderListUpdate::Failed)
                err << "vexlume: The shader list " << Printable(list.listPath)
                    << " could not be updated. " << Printable(list.message) << '\n';
            if (list.outcome == ShaderListUpdate::NoList)
                err << "vexlume: -shaderlist: no shader list was extended: "
                    << Printable(list.message) << ".\n";
        }
        return true;
    });
}

// -prefab PATH: the particles' brushes for the level editor.
int WritePrefabFile(const ExportRequest& request, EffectDocument& doc, LayerChoice layers,
                    std::ostream& err) {
    return WriteNamedOutput(request, doc, err, [&] {
        if (request.output == kStandardOutputPath) {
            DescriptorSink out(STDOUT_FILENO, "standard output");
            WritePrefab(doc.GetEffect(), out, nullptr, doc.countOnly, layers,
                        PrefabPlacement(request));
        } else {
            ExportPrefab(doc.GetEffect(), request.output, doc.FileSystemInUse(), nullptr,
                         doc.countOnly, layers, PrefabPlacement(request));
        }
        return true;
    });
}

// -into MAP: the effect's group put into the map, in the map's format.
int WriteIntoMap(const ExportRequest& request, EffectDocument& doc, LayerChoice layers,
                 std::ostream& err) {
    try {
        const IntoMapResult result = PlaceIntoMap(doc.GetEffect(), request.output, request.origin,
                                                  doc.FileSystemInUse(), layers, doc.countOnly);
        if (result.formatChosen)
            err << "vexlume: The map had no brush to tell its format: the effect's brushes were "
                   "written in the axial form.\n";
    } catch (const MapRefusedError& e) {
        err << "vexlume: " << Printable(e.Message()) << '\n';
        return ExportFailed;
    } catch (const UnreadableNameError& e) {
        err << "vexlume: " << Printable(e.Message()) << '\n';
        return ExportFailed;
    } catch (const FileException& e) {
        err << "vexlume: " << Printable(e.GetErrorMessage()) << " The map was left as it was.\n";
        return ExportFailed;
    } catch (const std::bad_alloc&) {
        err << "vexlume: Out of memory. The map was left as it was.\n";
        return ExportFailed;
    }
    SayHiddenLayers(request, doc, err);
    return ExportWritten;
}

constexpr std::array<ExportFormat, 3> kFormats{{
    {.kind = CommandKind::Shader,
     .name = "Shader",
     .extension = "shader",
     .fileFilter = "Shader Files (*.shader)",
     .drawsParticles = true,
     .write = &WriteShader,
     .commandLine =
         {.name = "shader",
          .value = "PATH",
          .help =
              "Write the shader script of the effect to PATH; a PATH of - writes it to standard "
              "output. When both -shader and -prefab are given, the last one wins."}},
    {.kind = CommandKind::Prefab,
     .name = "Prefab",
     .extension = "pfb",
     .fileFilter = "Prefab Files (*.pfb)",
     .drawsParticles = false,
     .write = &WritePrefabFile,
     .commandLine =
         {.name = "prefab",
          .value = "PATH",
          .help = "Write the Radiant prefab of the effect to PATH (- for standard output)."}},
    {.kind = CommandKind::Into,
     .name = "Into Map",
     .extension = "map",
     .fileFilter = "Map Files (*.map)",
     .drawsParticles = false,
     .write = &WriteIntoMap,
     .commandLine =
         {.name = "into",
          .value = "MAP",
          .help = "Put the effect's brushes into the map MAP as one func_group, in the map's own "
                  "brush format, the emitter at the map's origin (or at -origin): in place of the "
                  "group the same effect put there before, or after the last entity. Nothing else "
                  "in the map changes; a map that cannot be read is left as it was.",
          .standsAlone = true,
          .summary = "puts its brushes into a map",
          .refusal = "no map named"}},
}};

}  // namespace

std::span<const ExportFormat> ExportFormats() { return kFormats; }

const ExportFormat* FindExportFormat(CommandKind kind) {
    for (const ExportFormat& format : kFormats)
        if (format.kind == kind) return &format;
    return nullptr;
}

}  // namespace vexlume
