#pragma once

#include <vector>

#include "core/gamecheck/game_check.h"
#include "core/model/effect.h"

// What an effect from a file may hold that the editor and the exports would
// not take: an export's refusal, a value past the range the editor holds it
// to, a layer name the game's shader names cannot carry as it is.
namespace vexlume {

// Errors for what the exports refuse (the shader script's checks, which
// cover the prefab's) that `findings` does not say yet, and for each value
// past the editor's range; notes for layer names written otherwise in the
// shaders' names. Appended to `findings`.
void CheckEditorLimits(const Effect& effect, std::vector<Finding>& findings);

}  // namespace vexlume
