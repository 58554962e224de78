#pragma once

#include <string>
#include <vector>

#include "core/gamecheck/game_check.h"

namespace vexlume {

// A layer's texture as the Game View finds it in the game folders, told as
// the check needs it: found or refused, its size and whether any pixel is
// translucent, learnt without keeping the picture.
TextureFacts TextureFactsOf(const std::vector<std::string>& gameFolders,
                            const std::string& texture);

// An editor image as the map compiler looks for it: whether the game
// folders hold it (its size too), without reading its pixels' edge.
TextureFacts EditorImageFactsOf(const std::vector<std::string>& gameFolders,
                                const std::string& image);

}  // namespace vexlume
