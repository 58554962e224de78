#include "core/model/particle.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "core/model/emitter.h"

float Particle::GetPhase(float time) const {
    // The spawn time may be any float; wrap it into [0, 1) first. The
    // remainders are exact, their sign follows the dividend.
    float s = value[EmitSpawnTime];
    const float life = value[EmitLife];
    if (s < -1.0f) s = static_cast<float>(std::fmod(double{s}, -1.0));
    if (s < 0.0f) s = static_cast<float>(double{s} + 1.0);
    if (s >= 1.0f) s = static_cast<float>(std::fmod(double{s}, 1.0));
    float p = static_cast<float>(std::fmod(double{time}, double{life}) / life + s);
    if (p >= 1.0f) p = static_cast<float>(std::fmod(double{p}, 1.0));
    return p;
}

float Particle::GetTween(int index, float phase) const {
    const double start = tweenStart[index];
    return static_cast<float>(start + (double{tweenEnd[index]} - start) * phase);
}

Vector3 Particle::GetPosition(float phase) const { return move * phase; }

// Floats alone, without padding: the bytes are the values.
static_assert(std::is_trivially_copyable_v<Particle> && sizeof(Particle) == 16 * sizeof(float));

bool Particle::SameAs(const Particle& other) const {
    using Bits = std::array<std::uint32_t, 16>;
    return std::bit_cast<Bits>(*this) == std::bit_cast<Bits>(other);
}
