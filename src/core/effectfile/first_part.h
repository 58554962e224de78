#pragma once

#include "core/io/archive.h"
#include "core/model/emitter.h"

// The fields of an effect file's first part from the particle count on: the
// count, the five strings and the emitter's floats, in the file's order.
// The same order serves the first layer (after the magic and the version)
// and every further layer's record in the trailer.
namespace vexlume {

// An effect file never holds more particles than this in a layer; a larger
// stored count is a corrupt file, not an effect.
inline constexpr std::int32_t kMaxStoredParticles = 1000000;

void WriteFirstPart(Archive& archive, const Emitter& emitter);
// Throws ArchiveException: endOfFile when the bytes end early, badIndex
// for a count above kMaxStoredParticles.
void ReadFirstPart(Archive& archive, Emitter& emitter);
// Whether every number of the first part is finite (the game reads no other).
bool FirstPartFinite(const Emitter& emitter);

}  // namespace vexlume
