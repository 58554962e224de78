#include "core/gamecheck/texture_facts.h"

#include "core/engine/texture_levels.h"
#include "core/gamefs/texture_lookup.h"

namespace vexlume {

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
    }
    return facts;
}

}  // namespace vexlume
