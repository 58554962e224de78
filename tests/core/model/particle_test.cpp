/*
 * Tests Particle's per-frame helpers. GetPhase adds the spawn time, taken as a share of a life, to
 * time / life and keeps the fractional part in [0, 1). GetTween interpolates between start and end
 * and keeps going past 1, and GetPosition scales the move by its argument.
 */
#include "core/model/particle.h"

#include <gtest/gtest.h>

#include "core/model/emitter.h"

namespace {

Particle MakeParticle(float life, float spawn) {
    Particle p;
    p.value[EmitLife] = life;
    p.value[EmitSpawnTime] = spawn;
    return p;
}

struct PhaseCase {
    float life, spawn, time, phase;
};

class PhaseTest : public ::testing::TestWithParam<PhaseCase> {};

// Worked case: life 2, spawn 0.5, time 1.5 gives 1.5 / 2 + 0.5 = 1.25, which wraps to 0.25.
TEST_P(PhaseTest, WrapsIntoOneCycle) {
    const PhaseCase& c = GetParam();
    EXPECT_FLOAT_EQ(MakeParticle(c.life, c.spawn).GetPhase(c.time), c.phase)
        << "life " << c.life << " spawn " << c.spawn << " time " << c.time;
}

// A negative spawn wraps upward: -1.25 and -0.25 both give 0.75. A whole spawn such as ±1 gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, PhaseTest,
                         ::testing::Values(PhaseCase{2, 0.5f, 0, 0.5f}, PhaseCase{2, 0.5f, 1, 0},
                                           PhaseCase{2, 0.5f, 1.5f, 0.25f},
                                           PhaseCase{2, 0.5f, 5, 0}, PhaseCase{2, -0.25f, 0, 0.75f},
                                           PhaseCase{2, -1.25f, 0, 0.75f},
                                           PhaseCase{2, 1.25f, 0, 0.25f}, PhaseCase{2, 1.0f, 0, 0},
                                           PhaseCase{2, -1.0f, 0, 0},
                                           PhaseCase{0.001f, 0, 0.0005f, 0.5f},
                                           PhaseCase{4, 0, 3, 0.75f}));

// Sampled across many cycles with an inexact step, the phase stays at or above 0 and never reaches
// 1, even where rounding lands near a whole cycle.
TEST(Particle, PhaseStaysBelowOne) {
    Particle p = MakeParticle(2, 0.5f);
    for (float t = 0; t < 50; t += 0.37f) {
        float phase = p.GetPhase(t);
        EXPECT_GE(phase, 0.0f);
        EXPECT_LT(phase, 1.0f);
    }
}

// GetTween(k, t) is start + (end - start) × t, with no clamp, so at t = 2 it gives 0.3 + 2 × 2.2 =
// 4.7.
TEST(Particle, TweenRunsFromStartToEnd) {
    Particle p;
    p.tweenStart[TweenStretch] = 0.3f;
    p.tweenEnd[TweenStretch] = 2.5f;
    EXPECT_EQ(p.GetTween(TweenStretch, 0.0f), 0.3f);
    EXPECT_FLOAT_EQ(p.GetTween(TweenStretch, 0.5f), (0.3f + 2.5f) / 2);
    EXPECT_FLOAT_EQ(p.GetTween(TweenStretch, 1.0f), 2.5f);
    EXPECT_FLOAT_EQ(p.GetTween(TweenStretch, 2.0f), 4.7f);  // extrapolates
}

// Halving (12.5, -3.25, 79) is exact in float, so EXPECT_EQ holds, and a zero move stays at the
// origin.
TEST(Particle, PositionScalesTheMove) {
    Particle p;
    p.move = Vector3(12.5f, -3.25f, 79.0f);
    Vector3 start = p.GetPosition(0.0f);
    EXPECT_EQ(start.x, 0.0f);
    EXPECT_EQ(start.z, 0.0f);
    Vector3 half = p.GetPosition(0.5f);
    EXPECT_EQ(half.x, 6.25f);
    EXPECT_EQ(half.y, -1.625f);
    EXPECT_EQ(half.z, 39.5f);
    p.move = Vector3(0, 0, 0);
    Vector3 still = p.GetPosition(0.7f);
    EXPECT_EQ(still.x + still.y + still.z, 0.0f);
}

}  // namespace
