/*
 * Builds the renderer's five wave tables once, on first use, and evaluates waves, colour bytes and
 * texture transforms against them. The tables live in a function-local static, so the pointers
 * Table hands out stay valid for the rest of the program. A wave's value goes from TableIndex
 * through Eval and ClampToOne to a byte. A rotation goes from RotationIndex to the sine table at
 * its index and 256 entries later, then into RotateMatrix. Both index paths go through
 * CutTowardsZero, so a time out of range lands on entry 0.
 */
#include "core/engine/engine_waves.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vexlume::engine {

namespace {

// Every entry depends only on i and on earlier entries, so the constructor fills all five tables
// in one ascending pass.
struct Tables {
    std::array<float, kTableSize> sin{};
    std::array<float, kTableSize> triangle{};
    std::array<float, kTableSize> square{};
    std::array<float, kTableSize> sawtooth{};
    std::array<float, kTableSize> inverseSawtooth{};

    Tables() {
        constexpr double kPi = 3.14159265358979323846;
        for (int i = 0; i < kTableSize; ++i) {
            // The angle of entry i: i x 360 / 1023 in floats, then to radians
            // in doubles with the float 180, as the renderer's macro does.
            const float degrees =
                static_cast<float>(i) * 360.0f / static_cast<float>(kTableSize - 1);
            // Entry 256 lies at 256 x 360 / 1023, about 90.09 degrees, so its sine is just under
            // 1. Entry 1023 is a whole turn, so its sine is about 0.
            sin[i] = static_cast<float>(std::sin(static_cast<double>(degrees) * kPi / 180.0f));
            square[i] = i < kTableSize / 2 ? 1.0f : -1.0f;
            // The sawtooth divides by 1024, not 1023, so it never reaches 1: entry 1023 is
            // 1023/1024. The inverse sawtooth therefore runs from 1 down to 1/1024.
            sawtooth[i] = static_cast<float>(i) / kTableSize;
            inverseSawtooth[i] = 1.0f - sawtooth[i];
            if (i < kTableSize / 2) {
                // A whole quarter of the table, as the engine divides.
                constexpr int kQuarter = kTableSize / 4;
                // The first quarter rises as i/256, from 0 to 255/256. The second quarter mirrors
                // it: entry 256 is 1 - triangle[0] = 1, and entry 511 is 1 - triangle[255] =
                // 1/256. These reads of earlier entries are why the loop must run upwards.
                if (i < kQuarter)
                    triangle[i] = static_cast<float>(i) / static_cast<float>(kQuarter);
                else
                    triangle[i] = 1.0f - triangle[i - kTableSize / 4];
            } else {
                triangle[i] = -triangle[i - kTableSize / 2];
            }
        }
    }
};

const Tables& TheTables() {
    static const Tables tables;
    return tables;
}

}  // namespace

const float* Table(Func func) {
    const Tables& t = TheTables();
    switch (func) {
        case Func::Sin:
            return t.sin.data();
        case Func::Triangle:
            return t.triangle.data();
        case Func::Square:
            return t.square.data();
        case Func::Sawtooth:
            return t.sawtooth.data();
        case Func::InverseSawtooth:
            return t.inverseSawtooth.data();
    }
    // Reached only by a value outside the five enumerators. It falls back to the sawtooth, the
    // same function a default Wave uses.
    return t.sawtooth.data();
}

std::int64_t CutTowardsZero(double value) {
    // 2^63: the first double past the 64-bit numbers.
    constexpr double kLimit = 9223372036854775808.0;
    // The negated range test also sends a NaN, which fails both comparisons, to the minimum.
    // Converting an out-of-range double directly would be undefined in C++.
    if (!(value > -kLimit && value < kLimit)) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// Example: phase 0.25, frequency 2, time 1.1 gives (2.2 + 0.25) x 1024 = 2508.8, cut to 2508,
// masked to 460. A position of -10.5 cuts to -10 and masks to 1014.
int TableIndex(float phase, float frequency, double time) {
    const double position =
        (static_cast<double>(frequency) * time + static_cast<double>(phase)) * kTableSize;
    // Masked as two's complement: a negative position wraps round.
    return static_cast<int>(CutTowardsZero(position) & kTableMask);
}

float Eval(const Wave& wave, double time) {
    const float value = Table(wave.func)[TableIndex(wave.phase, wave.frequency, time)];
    return wave.base + value * wave.amplitude;
}

float ClampToOne(float value) {
    value = value < 1.0f ? value : 1.0f;
    return value > 0.0f ? value : 0.0f;
}

float EvalClamped(const Wave& wave, double time) { return ClampToOne(Eval(wave, time)); }

std::uint8_t ColourByte(const Wave& wave, double time) {
    constexpr float kLightScale = 1.0f;
    const float glow = ClampToOne(Eval(wave, time) * kLightScale);
    return static_cast<std::uint8_t>(static_cast<long>(255 * glow));
}

std::uint8_t AlphaByte(const Wave& wave, double time) {
    const float glow = EvalClamped(wave, time);
    return static_cast<std::uint8_t>(static_cast<int>(255 * glow));
}

// Both outputs read both inputs, so the originals are copied first; updating s in place would feed
// the new s into t.
void TexMatrix::Apply(float& s, float& t) const {
    const float s0 = s;
    const float t0v = t;
    s = s0 * m00 + t0v * m10 + t0;
    t = s0 * m01 + t0v * m11 + t1;
}

std::int64_t RotationIndex(float degreesPerSecond, double time) {
    const auto stepsPerDegree = static_cast<double>(static_cast<float>(kTableSize) / 360.0f);
    // Example: 90 degrees a second at time 1 gives 2.8444445 x -90, about -256.00001, which cuts
    // to -256 and masks to entry 768.
    return CutTowardsZero(stepsPerDegree * time * -static_cast<double>(degreesPerSecond));
}

TexMatrix RotateMatrix(float degreesPerSecond, double time) {
    const std::int64_t index = RotationIndex(degreesPerSecond, time);
    const float* sine = Table(Func::Sin);
    const float sinValue = sine[index & kTableMask];
    const float cosValue = sine[(index + kTableSize / 4) & kTableMask];
    const double s = sinValue;
    const double c = cosValue;
    TexMatrix m;
    m.m00 = cosValue;
    m.m10 = -sinValue;
    // These shifts keep the centre (0.5, 0.5) fixed: 0.5 cos - 0.5 sin + t0 = 0.5 gives t0 = 0.5
    // (1 + sin - cos).
    m.t0 = static_cast<float>((1.0 + s - c) * 0.5);
    m.m01 = sinValue;
    m.m11 = cosValue;
    m.t1 = static_cast<float>((1.0 - s - c) * 0.5);
    return m;
}

TexMatrix StretchMatrix(const Wave& wave, double time) {
    // A wave value of 2 gives p = 0.5 and a shift of 0.25, so s from 0 to 1 maps to 0.25 to 0.75
    // and the texture looks twice as large.
    const float p = 1.0f / Eval(wave, time);
    TexMatrix m;
    m.m00 = p;
    m.m10 = 0.0f;
    m.t0 = (1.0f - p) * 0.5f;
    m.m01 = 0.0f;
    m.m11 = p;
    m.t1 = (1.0f - p) * 0.5f;
    return m;
}

float AutospriteRadius() {
    // A corner of the 128-unit face is 64 across and 64 up from its middle.
    const float delta = 64.0f;
    // sqrt(64² + 0 + 64²) = sqrt 8192, about 90.51, and times 0.707 that is about 63.99.
    const auto length = static_cast<float>(std::sqrt(delta * delta + 0.0f * 0.0f + delta * delta));
    return length * 0.707f;
}

}  // namespace vexlume::engine
