#pragma once

#include <cstdint>

// The wave arithmetic of the game's renderer, said in our words and done
// with its types: every wave and the texture's rotation read one of five
// tables of 1,024 floats at the integer part (cut towards zero) of
// (phase + time x frequency) x 1024, masked to the table; colours become
// bytes by cutting off the fraction. Its tables are built as the renderer
// builds them, the sine table with 1,023 in the denominator of its angle.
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

// The table entry a wave reads at shader time t (seconds).
int TableIndex(float phase, float frequency, double time);
// base + table[index] x amplitude, in floats.
float Eval(const Wave& wave, double time);
// The same, limited to 0..1.
float EvalClamped(const Wave& wave, double time);
// "rgbGen wave": the grey byte (the renderer's light scale is 1 without
// overbright bits, as in a window): 255 x the clamped value, cut.
std::uint8_t ColourByte(const Wave& wave, double time);
// "alphaGen wave": the alpha byte, the same way.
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
// "tcMod rotate": minus the speed times the time, in whole steps of the
// sine table (360 / 1024 degrees), about the texture's centre.
TexMatrix RotateMatrix(float degreesPerSecond, double time);
// "tcMod stretch": 1 / the wave's value about the texture's centre.
TexMatrix StretchMatrix(const Wave& wave, double time);

// Half the side of the square "deformVertexes autosprite" makes of a
// 128-unit face: the face's half-diagonal times 0.707 (not 1 / sqrt 2), a
// little under 64.
float AutospriteRadius();

}  // namespace vexlume::engine
