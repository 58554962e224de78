/*
 * Formats numbers for user messages and checks an effect's particle and layer totals against the
 * bounds in the header. StoredParticles gives the particle total that EffectBoundProblem expects
 * alongside a layer count.
 */
#include "core/effectfile/effect_bounds.h"

namespace vexlume {

std::string WithThousands(std::int64_t n) {
    const std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit whose count of following digits is a multiple of three:
        // 1234567 gets commas before its 2 and 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

std::int64_t StoredParticles(const Effect& effect) {
    std::int64_t total = 0;
    for (const Layer& layer : effect.layers)
        if (layer.emitter.particleCount > 0) total += layer.emitter.particleCount;
    return total;
}

std::optional<std::string> EffectBoundProblem(std::int64_t particles, std::size_t layers) {
    // Layers are checked first, so an effect past both bounds is told only about its layers.
    if (layers > kMaxEffectLayers)
        return "The effect would have " + WithThousands(static_cast<std::int64_t>(layers)) +
               " layers; an effect has at most " +
               WithThousands(static_cast<std::int64_t>(kMaxEffectLayers)) + ".";
    if (particles > kMaxEffectParticles)
        return "The effect's layers would hold " + WithThousands(particles) +
               " particles together; an effect holds at most " +
               WithThousands(kMaxEffectParticles) +
               " (the game holds a few thousand shaders, one a particle).";
    return std::nullopt;
}

}  // namespace vexlume
