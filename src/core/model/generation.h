#pragma once

#include <cstddef>
#include <cstdint>

#include "core/io/progress.h"
#include "core/model/emitter.h"
#include "core/model/particle.h"

namespace vexlume {

// How a large generation is split among the cores: stretches of `block`
// particles, each drawn by whichever thread is free, from `from` particles
// on. The result is the same bit for bit however it is split.
struct GenerationSplit {
    std::size_t block = 4096;
    std::size_t from = 8192;
};

// The draws each particle of the emitter takes, whatever its values: its
// three turns, the start and end of its three tweens and its four values,
// then those of its start point in the emission area.
std::uint64_t DrawsPerParticle(const Emitter& emitter);

// The emitter's particles, drawn from the generator state `start` on, in
// their one order of draws. With a progress, a large set reports as it
// grows and may be stopped (Cancelled: nothing is returned).
ParticleArray DrawParticles(const Emitter& emitter, std::uint32_t start,
                            Progress* progress = nullptr, const GenerationSplit& split = {});

// The generator state after the emitter's particles were drawn from `start`.
std::uint32_t StateAfterDrawing(const Emitter& emitter, std::uint32_t start);

// The start point of a particle in the emitter's area with the area's
// draws `r` (0 to 32767 each, as many as the area takes), before the
// emitter's turn; exposed for its worked values.
Vector3 AreaPoint(AreaShape shape, const float (&size)[3], const int* r);
int AreaDraws(AreaShape shape);

}  // namespace vexlume
