// The prefab: one brush per particle in a func_group, each with one face
// textured by the particle's own shader.
#include <string_view>

#include "core/export/chunked_text.h"
#include "core/export/export_texts.h"
#include "core/export/export_writers.h"
#include "core/export/game_names.h"
#include "core/export/text_output.h"
#include "core/model/particle_doc.h"
#include "core/platform/file_writer.h"
#include "core/platform/full_path.h"

namespace {

// The brush up to the texture name of its textured face, line ends CR LF.
constexpr std::string_view kBrushStart =
    "{\r\nbrushDef\r\n{\r\n"
    "( 128 16 0 ) ( 0 16 0 ) ( 0 0 0 ) ( ( 0.031250 0 0 ) ( 0 0.031250 -0.000000 ) ) "
    "common/nodraw 0 0 0\r\n"
    "( 0 0 128 ) ( 0 16 128 ) ( 128 16 128 ) ( ( 0.031250 0 0 ) ( 0 0.031250 -0.000000 ) ) "
    "common/nodraw 0 0 0\r\n"
    "( 0 0 64 ) ( 128 0 64 ) ( 128 0 0 ) ( ( 0.031250 0 0 ) ( 0 0.031250 0 ) ) "
    "common/nodraw 0 0 0\r\n"
    "( 128 0 64 ) ( 128 16 64 ) ( 128 16 0 ) ( ( 0.031250 0 0 ) ( 0 0.031250 0 ) ) "
    "common/nodraw 0 0 0\r\n"
    "( 0 16 64 ) ( 0 0 64 ) ( 0 0 0 ) ( ( 0.031250 -0.000000 -0.000000 ) ( 0 0.031250 0 ) ) "
    "common/nodraw 0 0 0\r\n"
    "( 128 16 64 ) ( 0 16 64 ) ( 0 16 0 ) ( ( 0.007813 0 -0.000000 ) ( 0 0.007813 -0.000000 ) ) ";

}  // namespace

// The names are checked first, so an unreadable one throws before the sink gets any byte.
void vexlume::WritePrefab(const CParticleDoc& doc, ByteSink& sink, Progress* progress) {
    if (auto problem = CheckPrefabExport(doc)) throw UnreadableNameError(*problem);
    TextOutput out(sink);
    out.Text(GeneratedByHeader());
    out.Text(kPrefabNote);
    out.Raw("{\r\n\"classname\" \"func_group\"\r\n");

    // "<map folder>/<effect name>_", the stem of every face's shader name.
    std::string stem;
    {
        // The stem is built through its own TextOutput so the names get the same Text treatment as
        // the rest of the output, then repeated raw in every face.
        StringSink stemSink(stem);
        TextOutput stemOut(stemSink);
        stemOut.Text(doc.m_strMapDir);
        stemOut.Char('/');
        stemOut.Text(doc.m_strEffectName);
        stemOut.Char('_');
        stemOut.Flush();
    }
    // Only the count is read, never the particles themselves, so a document holding their number
    // alone can still be written.
    const std::size_t count = doc.ExportedParticleCount();
    const RecordFormatter format = [&](std::size_t first, std::size_t last, TextOutput& to) {
        // Records are numbered from one: for a chunk with first 0 and last 3 it writes particles
        // 1, 2 and 3, matching the shader script's names ending in _1, _2 and _3.
        for (std::size_t i = first + 1; i <= last; ++i) {
            to.Raw("// Particle ");
            to.Int(static_cast<long long>(i));
            to.Raw("\r\n");
            to.Raw(kBrushStart);
            to.Raw(stem);
            to.Int(static_cast<long long>(i));
            to.Raw(" 0 0 0\r\n}\r\n}\r\n");
            to.MaybeFlush();
        }
    };
    WriteRecordsInChunks(count, kRecordsPerChunk, out, format, progress);
    // The closing brace ends the func_group opened above; no line end follows "// EOF".
    out.Raw("}\r\n// EOF");
    out.Flush();
}

void vexlume::ExportPrefabFile(const CParticleDoc& doc, const std::string& path,
                               Progress* progress) {
    // Commit runs only after the whole prefab was written; a throw from WritePrefab, such as an
    // unreadable name, skips it.
    FileWriter file(FullPath(path), FileWriter::WriteErrors::DiskFull,
                    FileWriter::Durability::Plain, doc.FileSystemInUse());
    WritePrefab(doc, file, progress);
    file.Commit();
}

// Passes no progress, so this export reports nothing and cannot be stopped.
void CParticleDoc::ExportPrefab(const std::string& strPath) const {
    vexlume::ExportPrefabFile(*this, strPath, nullptr);
}
