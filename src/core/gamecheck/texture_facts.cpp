#include "core/gamecheck/texture_facts.h"

#include "core/engine/texture_levels.h"
#include "core/gamefs/game_files.h"
#include "core/gamefs/game_path.h"
#include "core/gamefs/texture_lookup.h"
#include "core/images/game_image.h"

namespace vexlume {

namespace {

// A picture file larger than this is not read for its edge (the lookup
// reads no larger one either).
constexpr std::int64_t kMaxEdgeFileSize = 256LL * 1024 * 1024;
// Kinds of picture that are made whole before their rows are handed on:
// read for their edge only up to this many pixels, so that a check never
// holds a picture larger than this.
constexpr std::int64_t kMaxWholePixels = 4096LL * 4096;

// The colours of the texture's edge band, read from the file the lookup
// found, a row at a time; none when it cannot be read.
std::vector<EdgeColour> EdgeOf(const std::vector<std::string>& gameFolders,
                               const TextureLookup& lookup) {
    const std::string kind = ImageKind(lookup.name);
    const bool streamed = kind == "tga" || kind == "jpg" || kind == "jpeg" || kind == "png";
    if (!streamed && std::int64_t{lookup.width} * lookup.height > kMaxWholePixels) return {};
    const GameFiles files(gameFolders);
    const std::optional<GameFiles::Location> at = files.Locate(lookup.name);
    if (!at) return {};
    Bytes bytes;
    std::string problem;
    if (!files.Read(*at, bytes, problem, kMaxEdgeFileSize)) return {};
    EdgeRows rows;
    if (ReadGameImageRows(kind, bytes, rows, problem) != Decoded::Yes) return {};
    return rows.Colours();
}

}  // namespace

TextureFacts TextureFactsOf(const std::vector<std::string>& gameFolders,
                            const std::string& texture) {
    TextureFacts facts;
    const TextureLookup lookup = LookUpTexture(gameFolders, texture, nullptr, true);
    if (!lookup.found) {
        facts.found = lookup.refusedByGame;
        facts.refused = lookup.refusedByGame;
        // A file the game refuses is named at the head of the lookup's
        // reason (the name read may be another extension of the path); a
        // path it refuses is not.
        if (!lookup.refusedByGame)
            facts.problem = MissingTextureText(texture, lookup.problem);
        else if (!lookup.name.empty() && lookup.problem.rfind(lookup.name + ":", 0) == 0)
            facts.problem = "Texture refused: " + lookup.problem;
        else
            facts.problem = "Texture " + texture + " refused: " + lookup.problem;
        return facts;
    }
    facts.found = true;
    facts.width = lookup.width;
    facts.height = lookup.height;
    facts.anyTranslucentPixel = lookup.anyTranslucentPixel;
    int w = 0;
    int h = 0;
    std::string tooLarge;
    if (!EngineTextureSize(lookup.width, lookup.height, {}, w, h, tooLarge)) {
        facts.refused = true;
        facts.problem = "Texture refused: " + lookup.name + ": " + tooLarge +
                        " (the game stops loading the map here)";
        return facts;
    }
    facts.edge = EdgeOf(gameFolders, lookup);
    return facts;
}

TextureFacts EditorImageFactsOf(const std::vector<std::string>& gameFolders,
                                const std::string& image) {
    TextureFacts facts;
    const TextureLookup lookup = LookUpTexture(gameFolders, image, nullptr, true);
    facts.found = lookup.found;
    facts.width = lookup.width;
    facts.height = lookup.height;
    if (!lookup.found) facts.problem = lookup.problem;
    return facts;
}

}  // namespace vexlume
