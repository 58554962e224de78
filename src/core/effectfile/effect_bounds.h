#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/model/effect.h"

// How much one effect may hold, whatever its file claims. Every particle is
// a shader and a brush of its own, and the game holds a few thousand
// shaders at most (the engine 16,384 in all, the map tools 1,024 to 8,192),
// so an effect past these bounds is no effect for a map: a file that claims
// more is refused before any particle is drawn, and the editor makes none.
namespace vexlume {

// The particles of all the layers together, hidden ones too (they are drawn
// and kept as any other): the most one layer of a file may hold, so that
// every effect of one layer that opened before still opens.
inline constexpr std::int64_t kMaxEffectParticles = 1000000;
// The layers of an effect, the first included.
inline constexpr std::size_t kMaxEffectLayers = 1000;

// A layer's name, in bytes: the editor's Layers list takes no longer one.
inline constexpr std::size_t kMaxLayerNameBytes = 32;

// The particles the layers ask for together (counts below 1 ask for none).
std::int64_t StoredParticles(const Effect& effect);

// Why an effect of this many particles and layers is past the bounds, in a
// sentence for the user; or nothing.
std::optional<std::string> EffectBoundProblem(std::int64_t particles, std::size_t layers);

// 20000 as "20,000".
std::string WithThousands(std::int64_t n);

}  // namespace vexlume
