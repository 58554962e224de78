#pragma once

#include <string>

#include "core/io/byte_source.h"
#include "core/model/effect.h"

// The effect file: the magic "VXLM", the version 2 and the first layer's
// emitter in the first part, then the trailer with what goes beyond it
// (core/effectfile/trailer.h). Particles are never stored: they are drawn
// anew from the parameters (or the kept arrangement) on every open.
namespace vexlume {

std::string EffectFileBytes(const Effect& effect);

struct EffectFileRead {
    Effect effect;     // without particles
    std::string note;  // what the user should hear (a damaged trailer left out); or empty
};
// Throws ArchiveException for bytes that are not an effect file (wrong
// magic or version, cut short, a count above the largest stored),
// ReadRefusal for an effect past its bounds (core/effectfile/
// effect_bounds.h), and what the source throws.
EffectFileRead ReadEffectFile(ByteSource& source);

}  // namespace vexlume
