#pragma once

#include <cstdint>

// The one source of randomness of the effects: a linear congruential
// generator (s = s * 214013 + 2531011, yielding bits 16 to 30). A value:
// the document owns the one its generations go on with, and a stretch of
// the sequence can be drawn anywhere from the state it starts at. Its state
// starts at 1, so effects made before seeding are the same on every run.
struct RandomSequence {
    std::uint32_t state = 1;
    // 0 to 32767.
    int Next() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
    // The state `steps` draws on from `state`.
    static std::uint32_t Jump(std::uint32_t state, std::uint64_t steps);
};

// The float nearest to 1/32767.
inline constexpr float kRandomScale = 1.0f / 32767.0f;

// A value drawn between base - spread and base + spread with the draw `r`
// (0 to 32767).
inline float SpreadOf(float base, float spread, int r) {
    const float low = static_cast<float>(double{base} - spread);
    return static_cast<float>(low + (r * (double{base} + spread - low)) * double{kRandomScale});
}
// The same with the next draw of `random`; always consumes one draw, even
// when the spread is 0.
inline float RandomSpread(RandomSequence& random, float base, float spread) {
    return SpreadOf(base, spread, random.Next());
}
