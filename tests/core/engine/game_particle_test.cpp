#include "core/engine/game_particle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/model/emitter.h"
#include "core/model/particle.h"

namespace {

// The game reads our six decimals into a float.
TEST(GameParticle, NumbersAsTheGameReadsThem) {
    const struct {
        double value;
        float read;
    } cases[] = {
        {0.1, 0.1f},
        {1.0 / 3.0, 0.333333f},
        {2.0 / 3.0, 0.666667f},
        {0.0000004, 0.0f},
        {0.00000051, 0.000001f},
        {-0.0000004, -0.0f},
        {1234.5678915, 1234.567871f},
        {-64.25, -64.25f},
        {1e9, 1e9f},
    };
    for (const auto& c : cases) EXPECT_EQ(vexlume::AsTheGameReads(c.value), c.read) << c.value;
    EXPECT_TRUE(std::isnan(vexlume::AsTheGameReads(std::nan(""))));
}

// The map compiler stores a face's vertices to an eighth of a unit: a
// brush the prefab moves by our six decimals has its face moved by them
// rounded to the nearest eighth.
TEST(GameParticle, StartsAsTheCompilerPlacesTheBrush) {
    const struct {
        double value;
        float placed;
    } cases[] = {
        {0.0, 0.0f},           {1.353496, 1.375f},  // up to the next eighth
        {1.30, 1.25f},                              // down to the one below
        {-9.800257, -9.75f},                        // below zero too
        {-9.82, -9.875f},      {99.96, 100.0f},     // over a whole unit
        {-0.05, 0.0f},                              // to zero from below
        {0.0624, 0.0f},                             // just under a sixteenth
        {0.0626, 0.125f},                           // just over
        {150.0, 150.0f},                            // a whole ring's radius stays
        {-120.3125, -120.25f},  // a sixteenth past the eighth: up, as the compiler rounds
        {4095.9, 4095.875f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vexlume::AsTheCompilerPlaces(c.value), c.placed) << c.value;
}

class GameParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        p.move = Vector3(10.1234567f, -3.0f, 200.0f);
        p.value[EmitRotation] = 12.3456789f;
        p.value[EmitLife] = 3.0f;
        p.value[EmitSpawnTime] = 0.3f;
        p.tweenStart[TweenOpacity] = 0.2f;
        p.tweenEnd[TweenOpacity] = 1.0f;
        p.tweenStart[TweenBrightness] = 1.0f;
        p.tweenEnd[TweenBrightness] = 0.0f;
        p.tweenStart[TweenStretch] = 1.0f;
        p.tweenEnd[TweenStretch] = 3.0f;
        emitter.particleCount = 1;
    }
    Particle p;
    vexlume::Emitter emitter;
};

// The waves the script names, with the numbers as written.
TEST_F(GameParticleTest, TheShaderAsTheGameHoldsIt) {
    emitter.tweenShape[TweenOpacity] = vexlume::TweenShape::InAndOut;
    emitter.tweenShape[TweenBrightness] = vexlume::TweenShape::Step;
    emitter.rise = 48.5f;
    emitter.riseShape = vexlume::TweenShape::SmoothInAndOut;
    const vexlume::GameParticle g = vexlume::GameParticleOf(p, emitter);
    EXPECT_EQ(g.move[0], 10.123457f);
    EXPECT_EQ(g.move[1], -3.0f);
    EXPECT_EQ(g.moveWave.func, vexlume::engine::Func::Sawtooth);
    EXPECT_EQ(g.moveWave.phase, 0.3f);
    EXPECT_EQ(g.moveWave.frequency, 0.333333f);
    EXPECT_EQ(g.rotation, 12.345679f);
    // In and out: a quarter period late, around the middle.
    EXPECT_EQ(g.tween[TweenOpacity].func, vexlume::engine::Func::Triangle);
    EXPECT_EQ(g.tween[TweenOpacity].phase, 1.05f);
    EXPECT_EQ(g.tween[TweenOpacity].base, 0.6f);
    EXPECT_EQ(g.tween[TweenOpacity].amplitude, 0.4f);
    // Step: the start value first.
    EXPECT_EQ(g.tween[TweenBrightness].func, vexlume::engine::Func::Square);
    EXPECT_EQ(g.tween[TweenBrightness].base, 0.5f);
    EXPECT_EQ(g.tween[TweenBrightness].amplitude, 0.5f);
    EXPECT_EQ(g.tween[TweenBrightness].phase, 0.3f);
    EXPECT_EQ(g.tween[TweenStretch].func, vexlume::engine::Func::Sawtooth);
    EXPECT_EQ(g.rise, 48.5f);
    EXPECT_EQ(g.riseWave.func, vexlume::engine::Func::Sin);
    EXPECT_EQ(g.riseWave.phase, 1.05f);
}

// A particle that starts away from the emitter stands where the compiler
// put its brush's face, and moves from there; one at the emitter stands
// at the emitter's.
TEST_F(GameParticleTest, AParticleAwayFromTheEmitterMovesFromItsBrush) {
    EXPECT_EQ(vexlume::GameParticleOf(p, emitter).start[0], 0.0f);
    p.start = Vector3(70.3f, -0.01f, -33.33f);
    const vexlume::GameParticle g = vexlume::GameParticleOf(p, emitter);
    EXPECT_EQ(g.start[0], 70.25f);
    EXPECT_EQ(g.start[1], 0.0f);
    EXPECT_EQ(g.start[2], -33.375f);
    // Born at -0.9 s: at 0.6001 s half-way along its move.
    const Vector3 middle = vexlume::GameOffset(g, 0.6001);
    EXPECT_NEAR(middle.x, 70.25f + 10.123457f * 0.5f, 1e-4);
    EXPECT_NEAR(middle.z, -33.375f + 100.0f, 1e-4);
}

// Where the game puts the particle: its move at the table's step, plus the
// rise along the up axis.
TEST_F(GameParticleTest, TheOffsetFollowsTheTablesSteps) {
    emitter.rise = 100.0f;
    const vexlume::GameParticle g = vexlume::GameParticleOf(p, emitter);
    // Born at -0.9 s (spawn 0.3 of a 3 s life): mid-life at 0.6 s, but
    // the game's frequency is 0.333333, so at 0.6 s the table still stands
    // one step short: 511 / 1024 of the move, the rise at 255 / 256.
    const Vector3 before = vexlume::GameOffset(g, 0.6);
    EXPECT_NEAR(before.x, 10.123457f * 511 / 1024, 1e-5);
    EXPECT_NEAR(before.z, 200.0f * 511 / 1024 + 100.0f * (0.5f + 0.5f * 255 / 256), 1e-4);
    const Vector3 middle = vexlume::GameOffset(g, 0.6001);
    EXPECT_NEAR(middle.x, 10.123457f * 0.5f, 1e-5);
    EXPECT_NEAR(middle.z, 100.0f + 100.0f, 1e-4);
    // Just after its birth (3.1 s): barely moved, barely risen.
    const Vector3 born = vexlume::GameOffset(g, 2.1 + 0.001);
    EXPECT_NEAR(born.z, 0.0f, 1.0f);
    EXPECT_GE(born.z, 0.0f);
}

}  // namespace
