#include "core/playback/playback_cycle.h"

#include <algorithm>
#include <cmath>

namespace vexlume {

namespace {

// A particle's spawn time wrapped into [0, 1), as its phase takes it.
double WrappedSpawn(float spawn) {
    double s = std::fmod(double{spawn}, 1.0);
    if (s < 0.0) s += 1.0;
    return s >= 1.0 ? 0.0 : s;
}

// Shorter cycles than this would make the slider race past.
constexpr double kShortestCycle = 0.1;

}  // namespace

double CycleLength(const Effect& effect) {
    double longest = 0.0;
    for (const Layer& layer : effect.layers) {
        if (layer.hidden || layer.emitter.particleCount <= 0) continue;
        const std::size_t count =
            std::min(layer.particles.size(), static_cast<std::size_t>(layer.emitter.particleCount));
        for (std::size_t n = 0; n < count; ++n) {
            const Particle& p = layer.particles[n];
            const double life = p.value[EmitLife];
            const double cycle = life * (1.0 + WrappedSpawn(p.value[EmitSpawnTime]));
            if (std::isfinite(cycle)) longest = std::max(longest, cycle);
        }
    }
    if (longest <= 0.0) return 1.0;
    return std::max(longest, kShortestCycle);
}

CyclePlace PlaceInCycle(double time, double length) {
    CyclePlace place;
    if (!(length > 0.0) || !std::isfinite(time) || time <= 0.0) {
        place.within = std::isfinite(time) && time > 0.0 ? time : 0.0;
        return place;
    }
    place.start = std::floor(time / length) * length;
    place.within = time - place.start;
    // Rounding may leave the time just past the cycle's end: it is the next
    // cycle's start.
    if (place.within >= length) {
        place.start += length;
        place.within = 0.0;
    } else if (place.within < 0.0) {
        place.within = 0.0;
    }
    return place;
}

}  // namespace vexlume
