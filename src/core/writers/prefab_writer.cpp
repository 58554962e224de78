// The prefab: one brush per particle in a func_group, each with one face
// textured by the particle's own shader. The brush itself, in either
// format, is core/mapfile's.
#include <string_view>

#include <algorithm>
#include <string>

#include "core/io/file_writer.h"
#include "core/io/full_path.h"
#include "core/mapfile/particle_brush.h"
#include "core/streak/streak_face.h"
#include "core/writers/chunked_text.h"
#include "core/writers/export_checks.h"
#include "core/writers/export_texts.h"
#include "core/writers/export_writers.h"
#include "core/writers/text_output.h"

namespace vexlume {

void WritePrefabBrushes(const Effect& effect, TextOutput& out, Progress* progress, bool countOnly,
                        LayerChoice layers, const BrushPlacement& placement) {
    // A streak's texture lies along its path through its side's matrix,
    // which only brush primitives hold: the axial form's texture follows
    // the nearest axis of the map, not the streak.
    for (std::size_t index = 0; index < effect.layers.size(); ++index)
        if (placement.format == BrushFormat::Axial && layers.Includes(effect, index) &&
            IsStreak(effect.layers[index].emitter))
            throw UnreadableNameError(NameProblem{
                EffectField::Texture,
                "The layer \"" + effect.layers[index].name +
                    "\" is drawn as streaks, whose brushes hold their texture in the brush "
                    "primitives form: the axial form cannot lay it along each streak. Use brush "
                    "primitives for this map, or set the layer's Streak Length to 0."});
    // Brushes are numbered through all layers in their comments; each face
    // names its own layer's shader.
    long long number = 0;
    for (std::size_t index = 0; index < effect.layers.size(); ++index) {
        if (!layers.Includes(effect, index)) continue;
        const Layer& layer = effect.layers[index];
        // "<map folder>/<effect name>_", the stem of every face's shader name.
        std::string stem;
        {
            StringSink stemSink(stem);
            TextOutput stemOut(stemSink);
            stemOut.Text(ShaderStem(effect, index, false));
            stemOut.Flush();
        }
        const std::size_t count =
            countOnly ? static_cast<std::size_t>(std::max(layer.emitter.particleCount, 0))
                      : layer.particles.size();
        const long long before = number;
        const ParticleArray& particles = layer.particles;
        const BrushFormat brushFormat = placement.format;
        const std::string& brushStart = ParticleBrushStart(brushFormat);
        const bool streak = IsStreak(layer.emitter);
        const RecordFormatter format = [&](std::size_t first, std::size_t last, TextOutput& to) {
            for (std::size_t i = first + 1; i <= last; ++i) {
                to.Raw("// Particle ");
                to.Int(before + static_cast<long long>(i));
                to.Raw("\r\n");
                const Vector3* start = i <= particles.size() ? &particles[i - 1].start : nullptr;
                // A particle that starts away from the emitter has its brush
                // moved by its start (the map compiler reads the points as
                // numbers of any form); the texture rows stay, as the game's
                // sprite takes its texture coordinates afresh.
                if (streak) {
                    // A streak's brush lies along its particle's path.
                    double offset[3] = {placement.shift[0], placement.shift[1], placement.shift[2]};
                    static const Particle kStill;
                    const Particle& particle = start != nullptr ? particles[i - 1] : kStill;
                    offset[0] += particle.start.x;
                    offset[1] += particle.start.y;
                    offset[2] += particle.start.z;
                    PutStreakBrushStart(to, brushFormat, particle, layer.emitter, offset);
                } else if (placement.Moves() ||
                           (start != nullptr &&
                            (start->x != 0.0f || start->y != 0.0f || start->z != 0.0f))) {
                    double offset[3] = {placement.shift[0], placement.shift[1], placement.shift[2]};
                    if (start != nullptr) {
                        offset[0] += start->x;
                        offset[1] += start->y;
                        offset[2] += start->z;
                    }
                    PutMovedParticleBrushStart(to, brushFormat, offset);
                } else {
                    to.Raw(brushStart);
                }
                to.Raw(stem);
                to.Int(static_cast<long long>(i));
                to.Raw(SideEnding(brushFormat));
                to.Raw(BrushClosing(brushFormat));
                to.MaybeFlush();
            }
        };
        WriteRecordsInChunks(count, kRecordsPerChunk, out, format, progress);
        number += static_cast<long long>(count);
    }
}

void WritePrefab(const Effect& effect, ByteSink& sink, Progress* progress, bool countOnly,
                 LayerChoice layers, const BrushPlacement& placement) {
    if (auto problem = CheckPrefabExport(effect, layers, countOnly))
        throw UnreadableNameError(*problem);
    TextOutput out(sink);
    out.Text(GeneratedByHeader());
    out.Text(kPrefabNote);
    out.Raw("{\r\n\"classname\" \"func_group\"\r\n");
    WritePrefabBrushes(effect, out, progress, countOnly, layers, placement);
    out.Raw("}\r\n// EOF");
    out.Flush();
}

void ExportPrefab(const Effect& effect, const std::string& path, FileSystem& fileSystem,
                  Progress* progress, bool countOnly, LayerChoice layers,
                  const BrushPlacement& placement) {
    FileWriter file(FullPath(path), FileWriter::WriteErrors::DiskFull,
                    FileWriter::Durability::Plain, fileSystem);
    WritePrefab(effect, file, progress, countOnly, layers, placement);
    file.Commit();
}

}  // namespace vexlume
