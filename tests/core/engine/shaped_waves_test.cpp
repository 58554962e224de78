#include "core/engine/shaped_waves.h"

#include <gtest/gtest.h>

namespace {

using vexlume::TweenShape;

// A shape's value in the game at a phase of a particle born at time 0 and
// living one second, and its smooth value for the outline view.
float GameValue(TweenShape shape, float start, float end, double phase) {
    const vexlume::ShapedWave shaped = vexlume::WaveOfShape(shape, start, end);
    const vexlume::engine::Wave wave{shaped.func, static_cast<float>(shaped.base),
                                     static_cast<float>(shaped.amplitude),
                                     static_cast<float>(shaped.phaseShift), 1.0f};
    return vexlume::engine::Eval(wave, phase);
}

constexpr double kJustBeforeDeath = 1023.5 / 1024;

// Worked values at birth, a quarter, mid-life and just before death (the
// table's last step), for rising and falling values and values outside 0..1.
TEST(ShapedWaves, EachShapesValueOverTheLife) {
    const struct {
        TweenShape shape;
        float start, end;
        float birth, quarter, middle, last;
    } cases[] = {
        {TweenShape::Line, 0.2f, 1.0f, 0.2f, 0.4f, 0.6f, 0.99921875f},
        {TweenShape::InAndOut, 0.2f, 1.0f, 0.2f, 0.6f, 1.0f, 0.2015625f},
        {TweenShape::SmoothInAndOut, 0.2f, 1.0f, 0.2000042f, 0.6f, 0.9999995f, 0.2000005f},
        {TweenShape::Step, 0.2f, 1.0f, 0.2f, 0.2f, 1.0f, 1.0f},
        // Falling values and a spread below zero.
        {TweenShape::InAndOut, 1.0f, -0.5f, 1.0f, 0.25f, -0.5f, 0.9970703f},
        {TweenShape::Step, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f},
        {TweenShape::Line, 1.0f, 0.0f, 1.0f, 0.75f, 0.5f, 0.0009766f},
        // Beyond 0..1: the game clamps colours later, not the wave.
        {TweenShape::Step, -0.5f, 2.0f, -0.5f, -0.5f, 2.0f, 2.0f},
        {TweenShape::SmoothInAndOut, 3.0f, 1.0f, 2.9999893f, 2.0f, 1.0000012f, 2.9999988f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << vexlume::TweenShapeName(c.shape) << " " << c.start << " -> " << c.end);
        EXPECT_NEAR(GameValue(c.shape, c.start, c.end, 0.0), c.birth, 1e-6);
        EXPECT_NEAR(GameValue(c.shape, c.start, c.end, 0.25), c.quarter, 1e-6);
        EXPECT_NEAR(GameValue(c.shape, c.start, c.end, 0.5), c.middle, 1e-6);
        EXPECT_NEAR(GameValue(c.shape, c.start, c.end, kJustBeforeDeath), c.last, 1e-6);
        // The outline view's smooth shape agrees away from the table's steps.
        EXPECT_NEAR(vexlume::ShapeValue(c.shape, c.start, c.end, 0.25f), c.quarter, 1e-5);
        EXPECT_NEAR(vexlume::ShapeValue(c.shape, c.start, c.end, 0.5f), c.middle, 1e-5);
        EXPECT_NEAR(vexlume::ShapeValue(c.shape, c.start, c.end, 0.0f), c.start, 1e-6);
    }
}

// The game's clamps: a shape past 0..1 shows as the nearest byte.
TEST(ShapedWaves, ColoursOfShapesBeyondTheRangeAreClamped) {
    const vexlume::ShapedWave shaped = vexlume::WaveOfShape(TweenShape::InAndOut, 1.0f, -0.5f);
    const vexlume::engine::Wave wave{shaped.func, static_cast<float>(shaped.base),
                                     static_cast<float>(shaped.amplitude),
                                     static_cast<float>(shaped.phaseShift), 1.0f};
    EXPECT_EQ(vexlume::engine::AlphaByte(wave, 0.0), 255);
    EXPECT_EQ(vexlume::engine::AlphaByte(wave, 0.5), 0);
    EXPECT_EQ(vexlume::engine::ColourByte(wave, 0.25), 63);  // 0.25
}

// Line is the effect's own tween arithmetic, in the same doubles.
TEST(ShapedWaves, LineIsTheTweensFormula) {
    for (float phase : {0.0f, 0.1f, 0.37f, 0.999f}) {
        const float start = 0.3f;
        const float end = -1.7f;
        EXPECT_EQ(vexlume::ShapeValue(TweenShape::Line, start, end, phase),
                  static_cast<float>(double{start} + (double{end} - start) * phase));
    }
    const vexlume::ShapedWave line = vexlume::WaveOfShape(TweenShape::Line, 0.3f, -1.7f);
    EXPECT_STREQ(line.word, "sawtooth");
    EXPECT_EQ(line.base, double{0.3f});
    EXPECT_EQ(line.amplitude, double{-1.7f} - double{0.3f});
    EXPECT_EQ(line.phaseShift, 0.0);
}

// The rise: 0 at birth and death, 1 at mid-life, along a triangle or a sine.
TEST(ShapedWaves, TheRiseGoesUpAndComesBack) {
    for (TweenShape shape : {TweenShape::InAndOut, TweenShape::SmoothInAndOut}) {
        const vexlume::ShapedWave rise = vexlume::RiseWave(shape);
        EXPECT_EQ(rise.base, 0.5);
        EXPECT_EQ(rise.amplitude, 0.5);
        EXPECT_EQ(rise.phaseShift, 0.75);
        const vexlume::engine::Wave wave{rise.func, 0.5f, 0.5f, 0.75f, 1.0f};
        EXPECT_NEAR(vexlume::engine::Eval(wave, 0.0), 0.0, 1e-5);
        EXPECT_NEAR(vexlume::engine::Eval(wave, 0.5), 1.0, 1e-5);
        EXPECT_NEAR(vexlume::engine::Eval(wave, 0.25), 0.5, 1e-5);
    }
    EXPECT_STREQ(vexlume::RiseWave(TweenShape::InAndOut).word, "triangle");
    EXPECT_STREQ(vexlume::RiseWave(TweenShape::SmoothInAndOut).word, "sin");
    // Line and Step are not rises: taken as In and out.
    EXPECT_EQ(vexlume::RiseShapeOf(TweenShape::Step), TweenShape::InAndOut);
    EXPECT_EQ(vexlume::RiseShapeOf(TweenShape::Line), TweenShape::InAndOut);
}

}  // namespace
