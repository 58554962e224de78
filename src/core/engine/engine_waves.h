#pragma once

#include <cstdint>

// The wave arithmetic of the game's renderer, said in our words and done
// with its types: every wave and the texture's rotation read one of five
// tables of 1,024 floats at the integer part (cut towards zero) of
// (phase + time x frequency) x 1024, masked to the table; colours become
// bytes by cutting off the fraction. Its tables are built as the renderer
// builds them, the sine table with 1,023 in the denominator of its angle.
// The time is the renderer's shader time (core/engine/engine_clock.h).
// Where the engine's machine code orders its arithmetic otherwise than its
// source reads (it is built for speed, which lets the compiler reorder
// products and clamps), we follow the machine code.
namespace vexlume::engine {

inline constexpr int kTableSize = 1024;
inline constexpr int kTableMask = kTableSize - 1;

enum class Func : std::uint8_t { Sin, Triangle, Square, Sawtooth, InverseSawtooth };

// The renderer's table of a function.
const float* Table(Func func);

// A wave as the renderer keeps one: its function and four floats.
struct Wave {
    Func func = Func::Sawtooth;
    float base = 0.0f;
    float amplitude = 0.0f;
    float phase = 0.0f;
    float frequency = 0.0f;
};

// A double cut towards zero into 64 bits as the processor cuts it: a
// number beyond 64 bits, or no number, becomes the lowest 64-bit number
// (which is entry 0 of every table).
std::int64_t CutTowardsZero(double value);

// The table entry a wave reads at shader time t (seconds): (frequency x t
// + phase) x 1024 in doubles, cut towards zero, masked to the table.
int TableIndex(float phase, float frequency, double time);
// base + table[index] x amplitude, in floats.
float Eval(const Wave& wave, double time);
// The same, limited to 0..1 (ClampToOne).
float EvalClamped(const Wave& wave, double time);
// A value limited to 0..1 as the renderer's machine code limits it: first
// to at most 1, then to at least 0, so that a value that is no number
// becomes 1.
float ClampToOne(float value);
// "rgbGen wave": the grey byte. The wave's value times the renderer's
// light scale (1: a game in a window has no overbright bits, and neither
// has one whose display cannot take a gamma ramp), limited to 0..1, times
// 255 in floats with the fraction cut off.
std::uint8_t ColourByte(const Wave& wave, double time);
// "alphaGen wave": the alpha byte, the same way without the light scale.
std::uint8_t AlphaByte(const Wave& wave, double time);

// A texture coordinate transform: s' = s m00 + t m10 + t0,
// t' = s m01 + t m11 + t1, in floats.
struct TexMatrix {
    float m00 = 1.0f;
    float m10 = 0.0f;
    float t0 = 0.0f;
    float m01 = 0.0f;
    float m11 = 1.0f;
    float t1 = 0.0f;
    void Apply(float& s, float& t) const;
};
// "tcMod rotate": the entry of the sine table the turn reads at shader
// time t, before it is masked to the table. The texture turns by minus the
// speed times the time, in steps of 360 / 1024 degrees: the renderer's
// machine code multiplies the time by 1024 / 360 taken as a float
// (2.8444445, a little above the true ratio, so that a whole number of
// steps stays on its step), then by minus the speed, in doubles, and cuts
// the product towards zero: a turn to the right (a positive speed, negative
// steps) cuts upwards. The cosine is the entry 256 further on.
std::int64_t RotationIndex(float degreesPerSecond, double time);
// The turn about the texture's centre with that sine and cosine, its
// shift 0.5 x (1 + sin - cos) and 0.5 x (1 - sin - cos) in doubles.
TexMatrix RotateMatrix(float degreesPerSecond, double time);
// "tcMod stretch": 1 / the wave's value (p, a float) about the texture's
// centre, its shift (1 - p) x 0.5.
TexMatrix StretchMatrix(const Wave& wave, double time);

// Half the side of the square "deformVertexes autosprite" makes of a
// 128-unit face: the face's half-diagonal times 0.707 (not 1 / sqrt 2), a
// little under 64.
float AutospriteRadius();

}  // namespace vexlume::engine
