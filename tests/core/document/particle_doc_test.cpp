#include "core/document/particle_doc.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "core/model/matrix4.h"
#include "core/model/random_generator.h"
#include "core/platform/tick_count.h"

namespace {

class ParticleDocTest : public ::testing::Test {
protected:
    void SetUp() override { RandomGenerator::Seed(1); }
};

TEST_F(ParticleDocTest, FirstDrawFromTheStartStateIs41) { EXPECT_EQ(RandomGenerator::Next(), 41); }

// A draw r of the generator (0 to 32767) gives base - spread + r / 32767 of
// the width 2 * spread. Seeds 20057 and 30091 draw 0 and 32767 first; seed 1
// draws 41.
TEST_F(ParticleDocTest, RandomSpreadSpansLowToHigh) {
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
        EXPECT_NEAR(length, 80.0, 1e-3);
        EXPECT_GE(m.z / length, std::cos(10.0 * M_PI / 180.0) - 1e-6);
    }
}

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

TEST_F(ParticleDocTest, CountOfZeroOrLessGivesNoParticles) {
    CParticleDoc doc;
    doc.DeleteContents();
    for (int count : {0, -1}) {
        doc.m_nParticles = count;
        doc.GenerateParticles();
        EXPECT_TRUE(doc.m_particles.empty()) << count;
    }
}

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
        if (p->m_fValue[EMIT_LIFE] == 0.001f && p->m_vMove.z < 0) ++reversed;
    }
    EXPECT_GT(reversed, 0);
    doc.m_fBase[EMIT_LIFE] = std::nanf("");
    doc.m_fSpread[EMIT_LIFE] = 0;
    doc.GenerateParticles();
    EXPECT_EQ(doc.m_particles[0]->m_fValue[EMIT_LIFE], 0.001f);
}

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
    doc.m_fTime = 524288.0f;  // 2^19 s: spacing 1/16 s
    now += 20;
    doc.UpdateTime();
    EXPECT_EQ(doc.m_fTime, 524288.0f);
    now += 40;
    doc.UpdateTime();
    EXPECT_EQ(doc.m_fTime, 524288.0625f);
}

TEST_F(ParticleDocTest, GenerationKeepsTheClock) {
    CParticleDoc doc;
    doc.DeleteContents();
    doc.m_fTime = 3.5f;
    doc.GenerateParticles();
    doc.DeleteContents();
    EXPECT_EQ(doc.m_fTime, 3.5f);
}

}  // namespace

namespace {

// Generation as it was first written: three full matrix products per
// particle. The document's faster generation must give the same bits.
void GenerateTheLongWay(const CParticleDoc& doc, std::vector<CParticle>& out) {
    for (std::int32_t n = 0; n < doc.m_nParticles; ++n) {
        CParticle particle(nullptr);
        const float alpha = RandomSpread(doc.m_vRotationBase.x, doc.m_vRotationSpread.x);
        const float beta = RandomSpread(doc.m_vRotationBase.y, doc.m_vRotationSpread.y);
        const float gamma = RandomSpread(doc.m_vRotationBase.z, doc.m_vRotationSpread.z);
        CMatrix4 rotation;
        rotation.RotateX(DegreesToRadians(alpha));
        rotation.RotateY(DegreesToRadians(beta));
        rotation.RotateZ(DegreesToRadians(gamma));
        rotation.Transform(particle.m_vMove);
        for (int k = TWEEN_OPACITY; k <= TWEEN_STRETCH; ++k) {
            particle.m_fTweenStart[k] =
                RandomSpread(doc.m_fTweenStart[k], doc.m_fTweenStartSpread[k]);
            particle.m_fTweenEnd[k] = RandomSpread(doc.m_fTweenEnd[k], doc.m_fTweenEndSpread[k]);
        }
        for (int j = EMIT_ROTATION; j <= EMIT_SPAWNTIME; ++j) {
            particle.m_fValue[j] = RandomSpread(doc.m_fBase[j], doc.m_fSpread[j]);
            if (j == EMIT_SPEED || j == EMIT_LIFE)
                particle.m_vMove = particle.m_vMove * particle.m_fValue[j];
        }
        if (!(particle.m_fValue[EMIT_LIFE] > 0.0f)) particle.m_fValue[EMIT_LIFE] = 0.001f;
        out.push_back(particle);
    }
}

std::string BitsOf(const CParticle& p) {
    std::string bits;
    for (float f : {p.m_vMove.x, p.m_vMove.y, p.m_vMove.z})
        bits.append(reinterpret_cast<const char*>(&f), sizeof f);
    bits.append(reinterpret_cast<const char*>(p.m_fValue), sizeof p.m_fValue);
    bits.append(reinterpret_cast<const char*>(p.m_fTweenStart), sizeof p.m_fTweenStart);
    bits.append(reinterpret_cast<const char*>(p.m_fTweenEnd), sizeof p.m_fTweenEnd);
    return bits;
}

}  // namespace

TEST_F(ParticleDocTest, GenerationGivesTheBitsOfTheFullProducts) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> degrees(-720.0f, 720.0f);
    const float oddValues[] = {NAN, INFINITY, -INFINITY, 0.0f, -0.0f, 90.0f, 180.0f, 1e30f};
    for (int set = 0; set < 300; ++set) {
        CParticleDoc doc;
        doc.DeleteContents();
        if (set > 0) {
            doc.m_vRotationBase = CVector3(degrees(random), degrees(random), degrees(random));
            doc.m_vRotationSpread = CVector3(degrees(random), degrees(random), degrees(random));
            doc.m_fSpread[EMIT_SPEED] = degrees(random);
            doc.m_fSpread[EMIT_LIFE] = degrees(random) / 100;
        }
        if (set % 3 == 1) {  // a value that is not finite, or a whole turn, somewhere
            const float odd = oddValues[random() % 8];
            switch (random() % 4) {
                case 0:
                    doc.m_vRotationBase.x = odd;
                    break;
                case 1:
                    doc.m_vRotationSpread.y = odd;
                    break;
                case 2:
                    doc.m_vRotationBase.z = odd;
                    break;
                default:
                    doc.m_fBase[EMIT_SPEED] = odd;
                    break;
            }
        }
        doc.m_nParticles = 50;
        const std::uint32_t seed = static_cast<std::uint32_t>(random());
        RandomGenerator::Seed(seed);
        doc.GenerateParticles();
        std::vector<CParticle> expected;
        RandomGenerator::Seed(seed);
        GenerateTheLongWay(doc, expected);
        ASSERT_EQ(doc.m_particles.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(BitsOf(*doc.m_particles[i]), BitsOf(expected[i])) << set << " " << i;
    }
}

namespace {

// The particles drawn one after another from the one generator, as the
// effect defines them: the reference the split generation must match.
std::vector<CParticle> DrawnOneAfterAnother(const CParticleDoc& doc, std::uint32_t start,
                                            std::uint32_t& end) {
    RandomGenerator::Seed(start);
    std::vector<CParticle> particles;
    for (int n = 0; n < doc.m_nParticles; ++n) {
        CParticle p(nullptr);
        const float a = RandomSpread(doc.m_vRotationBase.x, doc.m_vRotationSpread.x);
        const float b = RandomSpread(doc.m_vRotationBase.y, doc.m_vRotationSpread.y);
        const float c = RandomSpread(doc.m_vRotationBase.z, doc.m_vRotationSpread.z);
        p.m_vMove = RotatedUnitZ(DegreesToRadians(a), DegreesToRadians(b), DegreesToRadians(c));
        for (int k = 0; k < 3; ++k) {
            p.m_fTweenStart[k] = RandomSpread(doc.m_fTweenStart[k], doc.m_fTweenStartSpread[k]);
            p.m_fTweenEnd[k] = RandomSpread(doc.m_fTweenEnd[k], doc.m_fTweenEndSpread[k]);
        }
        for (int j = 0; j < 4; ++j) {
            p.m_fValue[j] = RandomSpread(doc.m_fBase[j], doc.m_fSpread[j]);
            if (j == EMIT_SPEED || j == EMIT_LIFE) p.m_vMove = p.m_vMove * p.m_fValue[j];
        }
        if (!(p.m_fValue[EMIT_LIFE] > 0.0f)) p.m_fValue[EMIT_LIFE] = 0.001f;
        particles.push_back(p);
    }
    end = RandomGenerator::State();
    return particles;
}

template <typename T>
std::uint32_t Bits(T value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The thirteen values a particle's draws make, in their order.
std::array<float, 13> DrawnValues(const CParticle& p) {
    return {p.m_vMove.x,        p.m_vMove.y,        p.m_vMove.z,      p.m_fValue[0],
            p.m_fValue[1],      p.m_fValue[2],      p.m_fValue[3],    p.m_fTweenStart[0],
            p.m_fTweenStart[1], p.m_fTweenStart[2], p.m_fTweenEnd[0], p.m_fTweenEnd[1],
            p.m_fTweenEnd[2]};
}

// Random documents, small and large enough to be drawn on several threads:
// every bit of every particle, and where the generator stands after them,
// as drawn one after another.
TEST(ParticleGeneration, SplitAmongCoresChangesNoBit) {
    std::mt19937 pick(20261213);
    std::uniform_real_distribution<float> any(-400.0f, 400.0f);
    for (int round = 0; round < 24; ++round) {
        CParticleDoc doc;
        doc.OnNewDocument();
        doc.m_nParticles = round % 3 == 0 ? 1 + static_cast<int>(pick() % 50)
                                          : 8000 + static_cast<int>(pick() % 30000);
        doc.m_vRotationBase = CVector3(any(pick), any(pick), any(pick));
        doc.m_vRotationSpread = CVector3(any(pick), any(pick), any(pick));
        // Axes that turn every particle alike, as in the new document's effect.
        if (round % 4 == 1) doc.m_vRotationSpread.y = 0.0f;
        if (round % 4 == 2) doc.m_vRotationSpread.x = doc.m_vRotationSpread.z = 0.0f;
        for (int j = 0; j < 4; ++j) {
            doc.m_fBase[j] = any(pick);
            doc.m_fSpread[j] = any(pick);
        }
        for (int k = 0; k < 3; ++k) {
            doc.m_fTweenStart[k] = any(pick) / 400.0f;
            doc.m_fTweenEnd[k] = any(pick) / 400.0f;
            doc.m_fTweenStartSpread[k] = any(pick) / 800.0f;
            doc.m_fTweenEndSpread[k] = any(pick) / 800.0f;
        }
        const auto start = static_cast<std::uint32_t>(pick());
        std::uint32_t end = 0;
        const std::vector<CParticle> expected = DrawnOneAfterAnother(doc, start, end);
        RandomGenerator::Seed(start);
        doc.GenerateParticles();
        ASSERT_EQ(doc.m_particles.size(), expected.size());
        EXPECT_EQ(RandomGenerator::State(), end);
        for (std::size_t n = 0; n < expected.size(); ++n) {
            const std::array<float, 13> got = DrawnValues(*doc.m_particles[n]);
            const std::array<float, 13> want = DrawnValues(expected[n]);
            for (int v = 0; v < 13; ++v)
                ASSERT_EQ(Bits(got[v]), Bits(want[v]))
                    << "round " << round << " particle " << n << " value " << v;
        }
    }
}

// The generator jumps ahead as many draws as it is asked.
TEST(ParticleGeneration, TheSequenceJumpsAhead) {
    for (std::uint32_t start : {1u, 0u, 0xdeadbeefu}) {
        RandomSequence one{start};
        for (std::uint64_t steps = 0; steps < 300; ++steps) {
            EXPECT_EQ(RandomSequence::Jump(start, steps), one.state) << steps;
            one.Next();
        }
    }
}

}  // namespace
