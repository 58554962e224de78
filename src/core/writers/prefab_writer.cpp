// The prefab: one brush per particle in a func_group, each with one face
// textured by the particle's own shader.
#include <string_view>

#include <algorithm>
#include <string>

#include "core/platform/file_writer.h"
#include "core/platform/full_path.h"
#include "core/writers/chunked_text.h"
#include "core/writers/export_checks.h"
#include "core/writers/export_texts.h"
#include "core/writers/export_writers.h"
#include "core/writers/text_output.h"

namespace vexlume {

namespace {

// The particle's brush, a 128 by 16 by 64 box at the emitter: its faces,
// three points each, then the rest of the line up to the texture name (the
// last face's is the particle's shader).
struct Face {
    int points[3][3];
    std::string_view rest;
};
constexpr Face kFaces[6] = {
    {{{128, 16, 0}, {0, 16, 0}, {0, 0, 0}},
     "( ( 0.031250 0 0 ) ( 0 0.031250 -0.000000 ) ) common/nodraw 0 0 0\r\n"},
    {{{0, 0, 128}, {0, 16, 128}, {128, 16, 128}},
     "( ( 0.031250 0 0 ) ( 0 0.031250 -0.000000 ) ) common/nodraw 0 0 0\r\n"},
    {{{0, 0, 64}, {128, 0, 64}, {128, 0, 0}},
     "( ( 0.031250 0 0 ) ( 0 0.031250 0 ) ) common/nodraw 0 0 0\r\n"},
    {{{128, 0, 64}, {128, 16, 64}, {128, 16, 0}},
     "( ( 0.031250 0 0 ) ( 0 0.031250 0 ) ) common/nodraw 0 0 0\r\n"},
    {{{0, 16, 64}, {0, 0, 64}, {0, 0, 0}},
     "( ( 0.031250 -0.000000 -0.000000 ) ( 0 0.031250 0 ) ) common/nodraw 0 0 0\r\n"},
    {{{128, 16, 64}, {0, 16, 64}, {0, 16, 0}},
     "( ( 0.007813 0 -0.000000 ) ( 0 0.007813 -0.000000 ) ) "},
};

// The brush up to the texture name of its textured face, line ends CR LF,
// for a particle at the emitter: the points as whole numbers.
const std::string& BrushStart() {
    static const std::string start = [] {
        std::string text = "{\r\nbrushDef\r\n{\r\n";
        for (const Face& face : kFaces) {
            for (const auto& point : face.points)
                text += "( " + std::to_string(point[0]) + " " + std::to_string(point[1]) + " " +
                        std::to_string(point[2]) + " ) ";
            text += face.rest;
        }
        return text;
    }();
    return start;
}

// The brush of a particle that starts away from the emitter: every point
// moved by its start, written as "%f" numbers (the map compiler reads the
// points as numbers of any form). The texture rows stay: the game's sprite
// takes its texture coordinates afresh.
void PutMovedBrush(TextOutput& out, const CVector3& start) {
    out.Raw("{\r\nbrushDef\r\n{\r\n");
    const double offset[3] = {start.x, start.y, start.z};
    for (const Face& face : kFaces) {
        for (const auto& point : face.points) {
            out.Raw("( ");
            for (int k = 0; k < 3; ++k) {
                out.Fixed6(point[k] + offset[k]);
                out.Char(' ');
            }
            out.Raw(") ");
        }
        out.Raw(face.rest);
    }
}

}  // namespace

void WritePrefab(const Effect& effect, ByteSink& sink, Progress* progress, bool countOnly,
                 LayerChoice layers) {
    if (auto problem = CheckPrefabExport(effect, layers, countOnly))
        throw UnreadableNameError(*problem);
    TextOutput out(sink);
    out.Text(GeneratedByHeader());
    out.Text(kPrefabNote);
    out.Raw("{\r\n\"classname\" \"func_group\"\r\n");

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
            countOnly ? static_cast<std::size_t>(std::max(layer.emitter.m_nParticles, 0))
                      : layer.particles.size();
        const long long before = number;
        const CParticleArray& particles = layer.particles;
        const std::string& brushStart = BrushStart();
        const RecordFormatter format = [&](std::size_t first, std::size_t last, TextOutput& to) {
            for (std::size_t i = first + 1; i <= last; ++i) {
                to.Raw("// Particle ");
                to.Int(before + static_cast<long long>(i));
                to.Raw("\r\n");
                const CVector3* start =
                    i <= particles.size() ? &particles[i - 1].m_vStart : nullptr;
                if (start != nullptr && (start->x != 0.0f || start->y != 0.0f || start->z != 0.0f))
                    PutMovedBrush(to, *start);
                else
                    to.Raw(brushStart);
                to.Raw(stem);
                to.Int(static_cast<long long>(i));
                to.Raw(" 0 0 0\r\n}\r\n}\r\n");
                to.MaybeFlush();
            }
        };
        WriteRecordsInChunks(count, kRecordsPerChunk, out, format, progress);
        number += static_cast<long long>(count);
    }
    out.Raw("}\r\n// EOF");
    out.Flush();
}

void ExportPrefab(const Effect& effect, const std::string& path, FileSystem& fileSystem,
                  Progress* progress, bool countOnly, LayerChoice layers) {
    FileWriter file(FullPath(path), FileWriter::WriteErrors::DiskFull,
                    FileWriter::Durability::Plain, fileSystem);
    WritePrefab(effect, file, progress, countOnly, layers);
    file.Commit();
}

}  // namespace vexlume
