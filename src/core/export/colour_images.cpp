/*
 * Exports a shader script together with tinted image copies for its coloured layers.
 * ExportShaderWithImages first builds every copy in memory from textures found through the game
 * folders, and only then writes the script and the copies. The script joins a shared FileGroup
 * only when there are copies to write. ImageFolderFor decides where the copies go, and HoldsBytes
 * lets a copy whose file already matches be skipped. Every refusal raised while collecting copies
 * happens before any file is opened for writing.
 */
#include "core/export/colour_images.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "core/colour/layer_colour.h"
#include "core/colour/tinted_image.h"
#include "core/gamefs/texture_lookup.h"
#include "core/io/file_writer.h"
#include "core/io/full_path.h"
#include "core/writers/export_checks.h"

namespace vexlume {

namespace {

// The longest path the game reads (its MAX_QPATH of 64, with the end).
constexpr std::size_t kLongestGamePath = 63;

// Compares sizes first, so a file of another length is rejected without being read. A missing or
// unopenable file counts as different, so its copy gets written.
bool HoldsBytes(const std::string& path, const std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    if (static_cast<std::size_t>(in.tellg()) != bytes.size()) return false;
    in.seekg(0);
    const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return held == bytes;
}

// Wraps the message as a texture-field NameProblem, so callers catch the same exception type that
// CheckShaderExport problems raise.
[[noreturn]] void Refuse(const std::string& message) {
    throw UnreadableNameError(NameProblem{EffectField::Texture, message});
}

}  // namespace

std::string ImageFolderFor(const std::string& shaderPath) {
    const std::filesystem::path folder = std::filesystem::path(shaderPath).parent_path();
    std::string name = folder.filename().string();
    // Only ASCII capitals are lowered, so "Scripts" and "SCRIPTS" both match the comparison below.
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Example: /q/base/scripts/fx.shader gives /q/base, while /q/base/maps/fx.shader gives
    // /q/base/maps.
    return (name == "scripts" ? folder.parent_path() : folder).string();
}

ColourImagesWritten ExportShaderWithImages(const Effect& effect, const std::string& path,
                                           bool bWorkaround, FileSystem& fileSystem,
                                           const std::vector<std::string>& gameFolders,
                                           Progress* progress, bool noPicmip, LayerChoice layers) {
    if (auto problem = CheckShaderExport(effect, layers)) throw UnreadableNameError(*problem);
    // Every copy made before anything is written: a texture that cannot be
    // read stops the export with the old files as they were.
    struct Image {
        std::string name;
        std::string bytes;
    };
    // images keeps collection order, which becomes result.images. named drops a copy name already
    // queued by an earlier layer, so each file is built and written once.
    std::vector<Image> images;
    std::set<std::string> named;
    for (std::size_t i = 0; i < effect.layers.size(); ++i) {
        if (!layers.Includes(effect, i)) continue;
        const Emitter& e = effect.layers[i].emitter;
        for (const TintedCopy& copy : TintedCopiesOf(e, ShaderStem(effect, i))) {
            // A copy that is the texture itself needs no file of its own. A repeated name is
            // skipped before the length check.
            if (copy.IsTexture() || !named.insert(copy.name).second) continue;
            // A name of 63 characters passes; 64 or more is refused.
            if (copy.name.size() > kLongestGamePath)
                Refuse("The coloured copy " + copy.name +
                       " has a name longer than the game reads (" +
                       std::to_string(kLongestGamePath) +
                       " characters): shorten the map folder, the effect name or the layer's "
                       "name.");
            const TextureLookup lookup = LookUpTexture(gameFolders, copy.source);
            // The lookup must both succeed and supply pixels; either failure stops the export
            // before anything is written.
            if (!lookup.found || lookup.pixels == nullptr)
                Refuse("The coloured copies of the texture " + copy.source +
                       " cannot be made: " + MissingTextureText(copy.source, lookup.problem) +
                       ". Choose the game folder that holds it.");
            // An empty optional means the source picture is too large for a copy file.
            std::optional<std::string> bytes = TintedCopyFile(*lookup.pixels, copy);
            if (!bytes) Refuse("The texture " + copy.source + " is too large for a coloured copy.");
            images.push_back({copy.name, std::move(*bytes)});
        }
    }
    const std::string full = FullPath(path);
    ColourImagesWritten result;
    result.folder = ImageFolderFor(full);
    FileGroup group(fileSystem);
    {
        FileWriter script(full, FileWriter::WriteErrors::DiskFull, FileWriter::Durability::Plain,
                          fileSystem, images.empty() ? nullptr : &group);
        WriteShaderScript(effect, bWorkaround, script, progress, noPicmip, layers);
        script.Commit();
    }
    for (const Image& image : images) {
        result.images.push_back(image.name);
        const std::string target = result.folder + "/" + image.name;
        // A file already holding identical bytes is still listed in images but not in written.
        if (HoldsBytes(target, image.bytes)) continue;
        std::error_code ignored;  // a folder that cannot be made fails the write below
        std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ignored);
        FileWriter file(target, FileWriter::WriteErrors::DiskFull, FileWriter::Durability::Plain,
                        fileSystem, &group);
        file.Write(image.bytes);
        file.Commit();
        result.written.push_back(image.name);
    }
    // Mirrors the script's choice above: the group is used, and so committed, only when copies
    // exist.
    if (!images.empty()) group.Commit();
    return result;
}

}  // namespace vexlume
