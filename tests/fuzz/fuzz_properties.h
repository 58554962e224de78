#pragma once
// What must hold for every input of each fuzz target. The targets stop at
// the first input that breaks it; a core test puts every stored input (the
// seeds and the inputs that once failed) through the same checks.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/cli/effect_command_line_info.h"
#include "core/document/particle_doc.h"
#include "core/effectfile/effect_file.h"
#include "core/effectfile/first_part.h"
#include "core/images/tga_image.h"
#include "core/io/archive_exception.h"
#include "core/io/byte_source.h"
#include "core/writers/export_writers.h"

namespace vexlume::fuzz {

// The effect-file reader refuses the bytes, or reads them into layers whose
// particles' shader texts (built for the first few of each layer, as an
// export would) are not empty.
inline bool EffectReaderHolds(std::span<const std::uint8_t> data) {
    const std::string bytes(reinterpret_cast<const char*>(data.data()), data.size());
    EffectFileRead read;
    try {
        MemorySource source(bytes);
        read = ReadEffectFile(source);
    } catch (const ArchiveException&) {
        return true;
    }
    // Valid counts up to a million a layer are generated as stored, which
    // takes a second each under the sanitizers: keep them small so the
    // reader gets its share of runs. Refused counts (above a million) never
    // get here; the largest valid ones are tested end to end elsewhere.
    for (Layer& layer : read.effect.layers) {
        std::int32_t& count = layer.emitter.particleCount;
        if (count > 1024 && count <= kMaxStoredParticles) count %= 1024;
    }
    EffectDocument doc;
    doc.DeleteContents();
    doc.SetEffect(std::move(read.effect));
    doc.GenerateParticles();
    for (std::size_t l = 0; l < doc.LayerCount(); ++l) {
        const ParticleArray& particles = doc.Particles(l);
        for (std::size_t i = 0; i < particles.size() && i < 8; ++i) {
            if (GetMoveString(particles[i], doc.Params(l)).empty() ||
                GetStageString(particles[i], doc.Params(l)).empty())
                return false;
        }
    }
    return true;
}

// The bytes, split at NUL characters into arguments after the program's
// name, parse into no command or one the program has: an export is always
// of a shader script, a prefab, or the effect's group into a map.
inline bool CommandLineHolds(std::span<const std::uint8_t> data) {
    std::vector<std::string> args{"vexlume"};
    std::string current;
    for (const std::uint8_t byte : data) {
        if (byte == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(byte));
        }
    }
    args.push_back(current);
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const auto& a : args) argv.push_back(a.c_str());
    CommandLineInfo info;
    info.ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    return !info.IsExport() || info.shellCommand == vexlume::CommandKind::Shader ||
           info.shellCommand == vexlume::CommandKind::Prefab ||
           info.shellCommand == vexlume::CommandKind::Into;
}

// The Targa decoder refuses the bytes with a reason, or decodes a picture
// with four bytes for each of its pixels (reading nothing outside the
// bytes, which the sanitizers watch).
inline bool TgaDecoderHolds(std::span<const std::uint8_t> data) {
    RgbaImage image;
    std::string problem;
    if (!DecodeTga(data, image, problem)) return !problem.empty();
    return image.pixels.size() == std::size_t(image.width) * image.height * 4;
}

}  // namespace vexlume::fuzz
