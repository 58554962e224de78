#pragma once

#include <string>

#include "core/mapfile/particle_brush.h"
#include "core/model/effect.h"
#include "core/writers/export_writers.h"

namespace vexlume {

// The name our group of an effect's brushes carries in a map (the value of
// kEffectGroupKey): "<map folder>/<effect name>" of the effect's first
// layer, as its shader names begin.
std::string EffectGroupName(const Effect& effect);

// The effect's brushes as map editors paste them and as a map holds them:
// one func_group entity named after the effect (so that it moves as one),
// each brush after its "// Particle n" line, CR LF line ends, from its "{"
// to its "}" with no line end after. Throws UnreadableNameError, as the
// prefab does, for a name the game cannot read.
std::string EffectGroupText(const Effect& effect, const BrushPlacement& placement,
                            LayerChoice layers = {}, bool countOnly = false);

}  // namespace vexlume
