/*
 * Tests CParticleDoc and the RandomGenerator it draws from: the first value after a seed, how
 * RandomSpread maps a draw onto base ± spread, how many draws default generation takes, the
 * default particles' values, edge cases of count and life, and the document clock fed by an
 * injected tick source. The generator is reached through static calls. The fixture therefore
 * reseeds with 1 before each test, since every test counts draws from that known start.
 */
#include "core/model/particle_doc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/model/random_generator.h"
#include "core/platform/tick_count.h"

namespace {

class ParticleDocTest : public ::testing::Test {
protected:
    void SetUp() override { RandomGenerator::Seed(1); }
};

// The first draw after seed 1 is 41. Later tests use it to tell whether any draw was taken in
// between.
TEST_F(ParticleDocTest, FirstDrawFromTheStartStateIs41) { EXPECT_EQ(RandomGenerator::Next(), 41); }

// A draw r of the generator (0 to 32767) gives base - spread + r / 32767 of
// the width 2 * spread. Seeds 20057 and 30091 draw 0 and 32767 first; seed 1
// draws 41.
TEST_F(ParticleDocTest, RandomSpreadSpansLowToHigh) {
    // For seed 1 the draw is 41, so 0 - 10 + 41/32767 × 20 ≈ -9.97497.
    const struct {
        std::uint32_t seed;
        float base, spread, expected;
    } cases[] = {
        {20057, 0, 10, -10.0f},          {30091, 0, 10, 10.0f}, {30091, 100, 0.5f, 100.5f},
        {1, 0, 10, -9.974974632263184f}, {1, 5, 0, 5.0f},
    };
    for (const auto& c : cases) {
        RandomGenerator::Seed(c.seed);
        EXPECT_EQ(RandomSpread(c.base, c.spread), c.expected) << c.seed;
    }
    RandomGenerator::Seed(1);
    RandomSpread(5, 0);  // a zero spread still draws
    EXPECT_NE(RandomGenerator::Next(), 41);
}

// DeleteContents resets and regenerates the defaults. The next draw must equal the 131st draw from
// seed 1, so the defaults take exactly 130 draws.
TEST_F(ParticleDocTest, DefaultsUseExactly130Draws) {
    CParticleDoc doc;
    doc.DeleteContents();
    const int afterDefaults = RandomGenerator::Next();
    RandomGenerator::Seed(1);
    for (int i = 0; i < 130; ++i) RandomGenerator::Next();
    EXPECT_EQ(afterDefaults, RandomGenerator::Next());
}

TEST_F(ParticleDocTest, DefaultParticlesFollowTheEmitter) {
    CParticleDoc doc;
    doc.DeleteContents();
    ASSERT_EQ(doc.m_particles.size(), 10u);
    // Each default particle points back to its document and copies the emitter's base values.
    for (const auto& p : doc.m_particles) {
        EXPECT_EQ(p->m_pDoc, &doc);
        EXPECT_EQ(p->m_fValue[EMIT_SPEED], 40.0f);
        EXPECT_EQ(p->m_fValue[EMIT_LIFE], 2.0f);
        EXPECT_EQ(p->m_fValue[EMIT_ROTATION], 0.0f);
        EXPECT_GE(p->m_fValue[EMIT_SPAWNTIME], 0.0f);
        EXPECT_LE(p->m_fValue[EMIT_SPAWNTIME], 1.0f);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(p->m_fTweenStart[k], 1.0f);
            EXPECT_EQ(p->m_fTweenEnd[k], 1.0f);
        }
        const CVector3& m = p->m_vMove;
        const double length = std::sqrt(double{m.x} * m.x + double{m.y} * m.y + double{m.z} * m.z);
        // The length is 80, the speed of 40 times the life of 2.
        EXPECT_NEAR(length, 80.0, 1e-3);
        // The direction lies within 10 degrees of +Z, meaning its z share is at least cos 10°,
        // less a small slack for rounding.
        EXPECT_GE(m.z / length, std::cos(10.0 * M_PI / 180.0) - 1e-6);
    }
}

// With the rotation and spawn-time spreads at zero, every particle gets the same direction and a
// spawn time of 0.5. Generation still takes 130 draws, so the position in the sequence does not
// depend on the spreads.
TEST_F(ParticleDocTest, ZeroSpreadsGiveEqualParticlesButStillDraw) {
    CParticleDoc doc;
    doc.DeleteContents();
    doc.m_vRotationSpread = CVector3(0, 0, 0);
    doc.m_fSpread[EMIT_SPAWNTIME] = 0;
    RandomGenerator::Seed(7);
    doc.GenerateParticles();
    for (const auto& p : doc.m_particles) {
        EXPECT_EQ(p->m_vMove.z, doc.m_particles[0]->m_vMove.z);
        EXPECT_EQ(p->m_fValue[EMIT_SPAWNTIME], 0.5f);
    }
    const int next = RandomGenerator::Next();
    RandomGenerator::Seed(7);
    for (int i = 0; i < 130; ++i) RandomGenerator::Next();
    EXPECT_EQ(next, RandomGenerator::Next());
}

// A count of zero and a negative count both leave the particle list empty.
TEST_F(ParticleDocTest, CountOfZeroOrLessGivesNoParticles) {
    CParticleDoc doc;
    doc.DeleteContents();
    for (int count : {0, -1}) {
        doc.m_nParticles = count;
        doc.GenerateParticles();
        EXPECT_TRUE(doc.m_particles.empty()) << count;
    }
}

// A life of 0 gives a zero move and a life of 0.001. The move is therefore taken from the life
// before it is repaired.
TEST_F(ParticleDocTest, NonPositiveLifeIsRepairedAfterTheMove) {
    CParticleDoc doc;
    doc.DeleteContents();
    doc.m_fBase[EMIT_LIFE] = 0;
    doc.GenerateParticles();
    for (const auto& p : doc.m_particles) {
        EXPECT_EQ(p->m_fValue[EMIT_LIFE], 0.001f);
        EXPECT_EQ(std::fabs(p->m_vMove.x) + std::fabs(p->m_vMove.y) + std::fabs(p->m_vMove.z),
                  0.0f);
    }
    doc.m_fBase[EMIT_LIFE] = 1;
    doc.m_fSpread[EMIT_LIFE] = 2;
    doc.m_nParticles = 200;
    doc.GenerateParticles();
    int reversed = 0;
    for (const auto& p : doc.m_particles) {
        EXPECT_GT(p->m_fValue[EMIT_LIFE], 0.0f);
        // From 1 ± 2, some of the 200 lives come out negative. Each of these gives a move with
        // negative z and a life repaired to 0.001.
        if (p->m_fValue[EMIT_LIFE] == 0.001f && p->m_vMove.z < 0) ++reversed;
    }
    EXPECT_GT(reversed, 0);
    doc.m_fBase[EMIT_LIFE] = std::nanf("");
    doc.m_fSpread[EMIT_LIFE] = 0;
    doc.GenerateParticles();
    EXPECT_EQ(doc.m_particles[0]->m_fValue[EMIT_LIFE], 0.001f);
}

// Ticks are unsigned: 0xFFFFFF00 + 500 wraps to 244 and still counts as 500 ms. A step backwards
// leaves the time alone but records the tick, so the next 20 ms are counted from it.
TEST_F(ParticleDocTest, ClockFollowsTheTickCounter) {
    std::uint32_t now = 0xFFFFFF00u;  // 256 ms before the counter wraps
    CParticleDoc doc([&] { return now; });
    EXPECT_EQ(doc.m_fTime, 0.0f);
    now += 500;  // across the wrap
    doc.UpdateTime();
    EXPECT_FLOAT_EQ(doc.m_fTime, 0.5f);
    EXPECT_EQ(doc.m_dwLastTick, now);
    now -= 100;  // backwards: no change of the clock, the tick is taken
    doc.UpdateTime();
    EXPECT_FLOAT_EQ(doc.m_fTime, 0.5f);
    EXPECT_EQ(doc.m_dwLastTick, now);
    now += 20;  // one tick of the preview's timer
    doc.UpdateTime();
    EXPECT_EQ(doc.m_fTime, 0.52f);
}

TEST_F(ParticleDocTest, ClockStandsStillWhenTicksAreBelowItsPrecision) {
    std::uint32_t now = 1000;
    CParticleDoc doc([&] { return now; });
    // At 2^19 one float step is 62.5 ms. The first 20 ms round away and are lost, because their
    // tick is still taken. The next 40 ms are more than half a step (31.25 ms), so they round up
    // by one step.
    doc.m_fTime = 524288.0f;  // 2^19 s: spacing 1/16 s
    now += 20;
    doc.UpdateTime();
    EXPECT_EQ(doc.m_fTime, 524288.0f);
    now += 40;
    doc.UpdateTime();
    EXPECT_EQ(doc.m_fTime, 524288.0625f);
}

// Neither GenerateParticles nor DeleteContents touches m_fTime, so playback time is not rewound.
TEST_F(ParticleDocTest, GenerationKeepsTheClock) {
    CParticleDoc doc;
    doc.DeleteContents();
    doc.m_fTime = 3.5f;
    doc.GenerateParticles();
    doc.DeleteContents();
    EXPECT_EQ(doc.m_fTime, 3.5f);
}

}  // namespace
