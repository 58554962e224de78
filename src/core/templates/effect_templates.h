#pragma once

#include <string>
#include <vector>

#include "core/model/effect.h"

// The ready effects a map maker starts from (File > New from Template...):
// each made with textures that both Quake III Arena and OpenArena hold, its
// layers where the effect is several emitters, its emission area where the
// particles come from a region. Written as effect files at build time
// (template_writer) and installed with the program; the gallery shows them
// in this order under these names.
namespace vexlume {

struct EffectTemplate {
    std::string file;         // "torch-fire.vxl"
    std::string name;         // "Torch fire"
    std::string description;  // one line: what it is and where it goes
    Effect effect;            // without particles; each layer keeps its arrangement
};

const std::vector<EffectTemplate>& EffectTemplates();

}  // namespace vexlume
