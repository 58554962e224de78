#pragma once

#include <cstdint>

// The one source of randomness of the effects: a linear congruential
// generator (s = s * 214013 + 2531011, yielding bits 16 to 30). Its state
// starts at 1, so effects made before seeding are the same on every run.
namespace RandomGenerator {
void Seed(std::uint32_t seed);
int Next();  // 0 to 32767
// The state the next draw starts from.
std::uint32_t State();
}  // namespace RandomGenerator

// The same generator as a value of its own, for drawing a stretch of the
// sequence on another thread; Jump gives the state `steps` draws on.
struct RandomSequence {
    std::uint32_t state = 1;
    int Next() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
    static std::uint32_t Jump(std::uint32_t state, std::uint64_t steps);
};

// The float nearest to 1/32767.
inline constexpr float RANDOM_SCALE = 1.0f / 32767.0f;

// A value drawn between base - spread and base + spread; always consumes one
// draw, even when the spread is 0.
float RandomSpread(float base, float spread);
// The same with a draw `r` made elsewhere.
inline float SpreadOf(float base, float spread, int r) {
    const float low = static_cast<float>(double{base} - spread);
    return static_cast<float>(low + (r * (double{base} + spread - low)) * double{RANDOM_SCALE});
}
