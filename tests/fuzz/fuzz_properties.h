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
#include "core/images/tga_image.h"
#include "core/document/particle_doc.h"
#include "core/platform/archive.h"
#include "core/platform/archive_exception.h"

namespace vexlume::fuzz {

// The effect-file reader refuses the bytes, or reads them into particles
// whose shader texts (built for the first few, as an export would) are not
// empty.
inline bool EffectReaderHolds(std::span<const std::uint8_t> data) {
    std::string bytes(reinterpret_cast<const char*>(data.data()), data.size());
    // Valid counts up to a million are generated as stored, which takes a
    // second each under the sanitizers: keep them small so the reader gets
    // its share of runs. Refused counts (above a million) stay as they are;
    // the largest valid ones are tested end to end elsewhere.
    if (bytes.size() >= 12) {
        std::int32_t count = 0;
        std::memcpy(&count, bytes.data() + 8, 4);
        if (count > 1024 && count <= kMaxStoredParticles) {
            count %= 1024;
            std::memcpy(bytes.data() + 8, &count, 4);
        }
    }
    CParticleDoc doc;
    doc.DeleteContents();
    CArchive archive{std::string_view(bytes)};
    try {
        doc.Serialize(archive);
    } catch (const CArchiveException&) {
        return true;
    }
    for (std::size_t i = 0; i < doc.m_particles.size() && i < 8; ++i) {
        if (doc.m_particles[i]->GetMoveString().empty() ||
            doc.m_particles[i]->GetStageString().empty())
            return false;
    }
    return true;
}

// The bytes, split at NUL characters into arguments after the program's
// name, parse into no command or one the program has: an export is always
// of a shader script or a prefab.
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
    CEffectCommandLineInfo info;
    info.ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    return !info.IsExport() || info.m_nShellCommand == CEffectCommandLineInfo::ShellExportShader ||
           info.m_nShellCommand == CEffectCommandLineInfo::ShellExportPrefab;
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
