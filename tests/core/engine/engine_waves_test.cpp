#include "core/engine/engine_waves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

using vexlume::engine::Func;
using vexlume::engine::Table;
using vexlume::engine::Wave;

// The renderer's sine table takes entry i at i x 360 / 1023 degrees (that
// angle in floats), not i x 360 / 1024: its quarter is a little past 90
// degrees and its last entry is a whole turn. Worked values from that angle.
TEST(EngineWaves, TheSineTableIsTheRenderersWithItsQuirk) {
    const float* sine = Table(Func::Sin);
    EXPECT_EQ(sine[0], 0.0f);
    EXPECT_NEAR(sine[1], 0.00614188, 1e-8);
    EXPECT_NEAR(sine[256], 0.99999882, 1e-7);
    EXPECT_NE(sine[256], 1.0f);
    EXPECT_NEAR(sine[512], -0.00307089, 1e-8);
    EXPECT_NEAR(sine[768], -0.99998939, 1e-7);
    EXPECT_NEAR(sine[1023], 0.0, 1e-6);  // a plain table has -0.00614 here
}

TEST(EngineWaves, TheOtherTables) {
    const struct {
        Func func;
        int index;
        float value;
    } cases[] = {
        {Func::Triangle, 0, 0.0f},           {Func::Triangle, 128, 0.5f},
        {Func::Triangle, 256, 1.0f},         {Func::Triangle, 255, 1.0f - 1.0f / 256},
        {Func::Triangle, 384, 0.5f},         {Func::Triangle, 768, -1.0f},
        {Func::Triangle, 1023, -1.0f / 256}, {Func::Square, 0, 1.0f},
        {Func::Square, 511, 1.0f},           {Func::Square, 512, -1.0f},
        {Func::Square, 1023, -1.0f},         {Func::Sawtooth, 0, 0.0f},
        {Func::Sawtooth, 512, 0.5f},         {Func::Sawtooth, 1023, 1023.0f / 1024},
        {Func::InverseSawtooth, 0, 1.0f},    {Func::InverseSawtooth, 1023, 1.0f / 1024},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Table(c.func)[c.index], c.value) << static_cast<int>(c.func) << " " << c.index;
}

// The index is (phase + time x frequency) x 1024 cut towards zero, then
// masked: a position just below zero is entry 0, not 1023.
TEST(EngineWaves, TheTableIndexIsCutTowardsZeroThenMasked) {
    const struct {
        float phase, frequency;
        double time;
        int index;
    } cases[] = {
        {0.0f, 1.0f, 0.5, 512},        {0.25f, 0.5f, 1.0, 768},  {0.0f, 1.0f, 1.0, 0},
        {-0.25f, 1.0f, 0.0, 768},      {-0.0001f, 1.0f, 0.0, 0}, {0.0f, 1.0f, 0.99951, 1023},
        {0.5f, 0.1f, 123456.789, 183},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vexlume::engine::TableIndex(c.phase, c.frequency, c.time), c.index)
            << c.phase << " " << c.time;
}

// The turn's entry of the sine table, before it is masked: the time times
// 1024 / 360 as a float (2.8444445, a little above the true ratio) times
// minus the speed, cut towards zero. Worked by hand:
//  - 720 degrees a second at 1.401 s: -1008.72 degrees, -2869.248 steps:
//    -2869 (a turn to the right cuts upwards, not down to -2870), and
//    -2869 + 3 x 1024 = 203 in the table; the other way, 2869 and 821;
//  - 720 at 0.124 s: -89.28 degrees, -253.952 steps: -253, not -254;
//  - whole steps stay on their step, the float ratio being a little
//    large: -90 degrees is -256.0000062 steps, -256 (not -255), whether
//    720 at 0.125 s, 90 at 1 s or 360 at 0.25 s; -45 degrees -128, -720
//    degrees -2048.00005, -2048, and +1800 degrees 5120;
//  - no turn, or no time, is entry 0.
TEST(EngineWaves, TheTurnsTableIndexForWorkedAnglesAndTimes) {
    const struct {
        float speed;
        double time;
        std::int64_t index;
        int entry;  // masked to the table
    } cases[] = {
        {720.0f, 1.401, -2869, 203}, {-720.0f, 1.401, 2869, 821}, {720.0f, 0.124, -253, 771},
        {-720.0f, 0.124, 253, 253},  {720.0f, 0.125, -256, 768},  {-720.0f, 0.125, 256, 256},
        {90.0f, 1.0, -256, 768},     {360.0f, 0.25, -256, 768},   {200.0f, 0.225, -128, 896},
        {-200.0f, 0.225, 128, 128},  {720.0f, 1.0, -2048, 0},     {-720.0f, 2.5, 5120, 0},
        {720.0f, 0.001, -2, 1022},   {-0.5f, 0.001, 0, 0},        {0.0f, 5.0, 0, 0},
        {123.0f, 0.0, 0, 0},
    };
    for (const auto& c : cases) {
        const std::int64_t index = vexlume::engine::RotationIndex(c.speed, c.time);
        EXPECT_EQ(index, c.index) << c.speed << " " << c.time;
        EXPECT_EQ(index & vexlume::engine::kTableMask, c.entry) << c.speed << " " << c.time;
    }
    // One millisecond either side of a step's edge: 0.124 s is three steps
    // short of 0.125 s's -256 at two steps a millisecond, 0.126 s two on.
    EXPECT_EQ(vexlume::engine::RotationIndex(720.0f, 0.126), -258);
    EXPECT_EQ(vexlume::engine::RotationIndex(-720.0f, 0.126), 258);
}

// The turn reads its sine at the masked entry and its cosine a quarter of
// the table further on, from the renderer's own sine table.
TEST(EngineWaves, TheTurnReadsSineAndCosineAtItsEntry) {
    const float* sine = Table(Func::Sin);
    const auto right = vexlume::engine::RotateMatrix(720.0f, 1.401);
    EXPECT_EQ(right.m01, sine[203]);
    EXPECT_EQ(right.m00, sine[459]);
    EXPECT_EQ(right.m10, -sine[203]);
    const auto left = vexlume::engine::RotateMatrix(-720.0f, 1.401);
    EXPECT_EQ(left.m01, sine[821]);
    EXPECT_EQ(left.m00, sine[(821 + 256) & 1023]);
    // The texture's centre stays where it is, whatever the turn.
    for (const auto& m : {right, left}) {
        float s = 0.5f;
        float t = 0.5f;
        m.Apply(s, t);
        EXPECT_NEAR(s, 0.5f, 1e-6);
        EXPECT_NEAR(t, 0.5f, 1e-6);
    }
}

// The processor's cut of a double into 64 bits: towards zero, and the
// lowest 64-bit number for what does not fit.
TEST(EngineWaves, NumbersAreCutAsTheProcessorCutsThem) {
    EXPECT_EQ(vexlume::engine::CutTowardsZero(-2.7), -2);
    EXPECT_EQ(vexlume::engine::CutTowardsZero(2.7), 2);
    EXPECT_EQ(vexlume::engine::CutTowardsZero(-0.9), 0);
    EXPECT_EQ(vexlume::engine::CutTowardsZero(1e300), INT64_MIN);
    EXPECT_EQ(vexlume::engine::CutTowardsZero(-1e300), INT64_MIN);
    EXPECT_EQ(vexlume::engine::CutTowardsZero(std::nan("")), INT64_MIN);
    // A turn so fast that its steps leave 64 bits reads entry 0.
    EXPECT_EQ(vexlume::engine::RotationIndex(3e38f, 1e10) & 1023, 0);
}

// 90 degrees a second at 2.503 s is -225.27 degrees: 640.77 table steps,
// of which the renderer takes 640 (225 degrees), with its own table's
// sine and cosine.
TEST(EngineWaves, ARotationMovesInWholeTableSteps) {
    const auto m = vexlume::engine::RotateMatrix(90.0f, 2.503);
    EXPECT_NEAR(m.m01, 0.70547628, 1e-6);   // table entry 384
    EXPECT_NEAR(m.m00, -0.70981594, 1e-6);  // table entry 640
    EXPECT_EQ(m.m10, -m.m01);
    EXPECT_EQ(m.m11, m.m00);
    EXPECT_NEAR(m.t0, 0.5 + 0.5 * 0.70981594 + 0.5 * 0.70547628, 1e-6);
    EXPECT_NEAR(m.t1, 0.5 - 0.5 * 0.70547628 + 0.5 * 0.70981594, 1e-6);
    // Anywhere in the same step is the same matrix; the next step is not.
    const auto same = vexlume::engine::RotateMatrix(90.0f, 2.5);
    EXPECT_EQ(same.m00, m.m00);
    EXPECT_EQ(same.m01, m.m01);
    const auto next = vexlume::engine::RotateMatrix(90.0f, 2.504);
    EXPECT_NE(next.m01, m.m01);
}

// The renderer limits to at most 1 first and at least 0 after: a value
// that is no number comes out as 1.
TEST(EngineWaves, ValuesAreLimitedAsTheRendererLimitsThem) {
    EXPECT_EQ(vexlume::engine::ClampToOne(0.25f), 0.25f);
    EXPECT_EQ(vexlume::engine::ClampToOne(-3.0f), 0.0f);
    EXPECT_EQ(vexlume::engine::ClampToOne(7.0f), 1.0f);
    EXPECT_EQ(vexlume::engine::ClampToOne(std::nanf("")), 1.0f);
    Wave wave;
    wave.base = std::nanf("");
    EXPECT_EQ(vexlume::engine::ColourByte(wave, 1.0), 255);
    EXPECT_EQ(vexlume::engine::AlphaByte(wave, 1.0), 255);
}

// Colours are 255 x the clamped value with the fraction cut off.
TEST(EngineWaves, ColoursAreCutToBytes) {
    const struct {
        float base;
        int byte;
    } cases[] = {{0.5f, 127}, {1.0f, 255}, {0.999f, 254}, {1.5f, 255},
                 {-0.2f, 0},  {0.0f, 0},   {0.004f, 1},   {0.0039f, 0}};
    for (const auto& c : cases) {
        Wave wave;
        wave.base = c.base;
        EXPECT_EQ(vexlume::engine::ColourByte(wave, 3.0), c.byte) << c.base;
        EXPECT_EQ(vexlume::engine::AlphaByte(wave, 3.0), c.byte) << c.base;
    }
}

TEST(EngineWaves, AWaveIsBasePlusTheTableTimesTheAmplitude) {
    Wave wave{Func::Triangle, 0.25f, 2.0f, 0.0f, 0.5f};
    EXPECT_EQ(vexlume::engine::Eval(wave, 0.25), 0.25f + 2.0f * 0.5f);  // entry 128
    EXPECT_EQ(vexlume::engine::Eval(wave, 0.5), 0.25f + 2.0f);          // entry 256
    EXPECT_EQ(vexlume::engine::Eval(wave, 1.5), 0.25f - 2.0f);          // entry 768
    EXPECT_EQ(vexlume::engine::EvalClamped(wave, 1.5), 0.0f);
    EXPECT_EQ(vexlume::engine::EvalClamped(wave, 0.25), 1.0f);
}

// tcMod stretch scales by 1 / the wave's value about the texture's centre.
TEST(EngineWaves, AStretchScalesByTheInverseOfItsWave) {
    const struct {
        float value, scale, shift;
    } cases[] = {{2.0f, 0.5f, 0.25f}, {0.5f, 2.0f, -0.5f}, {-1.0f, -1.0f, 1.0f}};
    for (const auto& c : cases) {
        Wave wave;
        wave.base = c.value;
        const auto m = vexlume::engine::StretchMatrix(wave, 0.0);
        EXPECT_EQ(m.m00, c.scale);
        EXPECT_EQ(m.m11, c.scale);
        EXPECT_EQ(m.t0, c.shift);
        EXPECT_EQ(m.t1, c.shift);
        EXPECT_EQ(m.m10, 0.0f);
    }
}

TEST(EngineWaves, TheSpritesHalfSideIsALittleUnder64) {
    EXPECT_NEAR(vexlume::engine::AutospriteRadius(), 63.99034, 1e-4);
}

}  // namespace
