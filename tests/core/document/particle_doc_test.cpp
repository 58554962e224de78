/*
 * Tests the random sequence and the document's particle generation. Each generation test seeds the
 * document with SeedGenerator, calls GenerateParticles, and compares the result bit for bit with a
 * reference generator started from the same seed. The references draw each particle in a fixed
 * order: three rotation angles, then a start and end value for each of the three tweens, then four
 * values, scaling the move by speed and by life as they are drawn, and finally repairing a life
 * that is not positive. The split tests build documents with a GenerationSplit, which spreads the
 * drawing over threads, and require the same particles, the same final generator state and the
 * same written shader script and prefab as documents drawn in one piece.
 */
#include "core/document/particle_doc.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "core/io/byte_sink.h"
#include "core/model/matrix4.h"
#include "core/model/random_generator.h"
#include "core/writers/export_writers.h"
#include "effect_fixtures.h"

namespace {

using vexlume::test::Edit;

// A default RandomSequence starts from state 1, the same state a fresh document's generator
// reports, so its first draw is the 41 that seed 1 gives.
TEST(RandomSequenceTest, FirstDrawFromTheStartStateIs41) {
    RandomSequence random;
    EXPECT_EQ(random.Next(), 41);
    EXPECT_EQ(EffectDocument().GeneratorState(), 1u);
}

// A draw r of the generator (0 to 32767) gives base - spread + r / 32767 of
// the width 2 * spread. Seeds 20057 and 30091 draw 0 and 32767 first; seed 1
// draws 41.
TEST(RandomSequenceTest, RandomSpreadSpansLowToHigh) {
    // Traced for seed 1: r = 41 gives -10 + 41 / 32767 * 20 = -10 + 0.0250252 = -9.974975, which
    // is the fourth case. A spread of 0 returns the base unchanged.
    const struct {
        std::uint32_t seed;
        float base, spread, expected;
    } cases[] = {
        {20057, 0, 10, -10.0f},          {30091, 0, 10, 10.0f}, {30091, 100, 0.5f, 100.5f},
        {1, 0, 10, -9.974974632263184f}, {1, 5, 0, 5.0f},
    };
    for (const auto& c : cases) {
        RandomSequence random{c.seed};
        EXPECT_EQ(RandomSpread(random, c.base, c.spread), c.expected) << c.seed;
    }
    // If a zero spread skipped its draw, the next draw would still be 41. A different value shows
    // that the draw was spent.
    RandomSequence random{1};
    RandomSpread(random, 5, 0);  // a zero spread still draws
    EXPECT_NE(random.Next(), 41);
}

// The state of a sequence started at `seed` after `draws` draws, drawn one
// by one.
std::uint32_t StateAfter(std::uint32_t seed, int draws) {
    // Reads the public state field after stepping through each draw one at a time.
    // TheSequenceJumpsAhead checks Jump against this same stepping.
    RandomSequence random{seed};
    for (int i = 0; i < draws; ++i) random.Next();
    return random.state;
}

// DeleteContents generates from state 1. Its ten default particles make 13 draws each: 3 angles, 6
// tween values and 4 values, so 130 in all.
TEST(ParticleDocTest, DefaultsUseExactly130Draws) {
    EffectDocument doc;
    doc.DeleteContents();
    EXPECT_EQ(doc.GeneratorState(), StateAfter(1, 130));
}

// The checks require a move of length 80, which is speed 40 times life 2. They also require a
// direction within 10 degrees of +z, and every tween at 1 at both ends.
TEST(ParticleDocTest, DefaultParticlesFollowTheEmitter) {
    EffectDocument doc;
    doc.DeleteContents();
    ASSERT_EQ(doc.Particles().size(), 10u);
    for (const Particle& p : doc.Particles()) {
        EXPECT_EQ(p.value[EmitSpeed], 40.0f);
        EXPECT_EQ(p.value[EmitLife], 2.0f);
        EXPECT_EQ(p.value[EmitRotation], 0.0f);
        EXPECT_GE(p.value[EmitSpawnTime], 0.0f);
        EXPECT_LE(p.value[EmitSpawnTime], 1.0f);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(p.tweenStart[k], 1.0f);
            EXPECT_EQ(p.tweenEnd[k], 1.0f);
        }
        const Vector3& m = p.move;
        const double length = std::sqrt(double{m.x} * m.x + double{m.y} * m.y + double{m.z} * m.z);
        EXPECT_NEAR(length, 80.0, 1e-3);
        EXPECT_GE(m.z / length, std::cos(10.0 * M_PI / 180.0) - 1e-6);
        // A point emitter: every particle starts at the emitter.
        EXPECT_EQ(p.start.x, 0.0f);
        EXPECT_EQ(p.start.y, 0.0f);
        EXPECT_EQ(p.start.z, 0.0f);
    }
}

// With no rotation spread every particle gets the same direction. With no spawn-time spread it
// gets the base of 0.5. The state must still match 130 draws from seed 7, so a zero spread never
// skips its draw.
TEST(ParticleDocTest, ZeroSpreadsGiveEqualParticlesButStillDraw) {
    EffectDocument doc;
    doc.DeleteContents();
    {
        auto e = Edit(doc);
        e->rotationSpread = Vector3(0, 0, 0);
        e->spread[EmitSpawnTime] = 0;
    }
    doc.SeedGenerator(7);
    doc.GenerateParticles();
    for (const Particle& p : doc.Particles()) {
        EXPECT_EQ(p.move.z, doc.Particles()[0].move.z);
        EXPECT_EQ(p.value[EmitSpawnTime], 0.5f);
    }
    EXPECT_EQ(doc.GeneratorState(), StateAfter(7, 130));
}

// Both zero and a negative count must leave the particle list empty rather than fail.
TEST(ParticleDocTest, CountOfZeroOrLessGivesNoParticles) {
    EffectDocument doc;
    doc.DeleteContents();
    for (int count : {0, -1}) {
        Edit(doc)->particleCount = count;
        doc.GenerateParticles();
        EXPECT_TRUE(doc.Particles().empty()) << count;
    }
}

// The move is scaled by the life before the life is repaired. A life of 0 therefore zeroes the
// move, even though the stored life becomes 0.001.
TEST(ParticleDocTest, NonPositiveLifeIsRepairedAfterTheMove) {
    EffectDocument doc;
    doc.DeleteContents();
    Edit(doc)->base[EmitLife] = 0;
    doc.GenerateParticles();
    for (const Particle& p : doc.Particles()) {
        EXPECT_EQ(p.value[EmitLife], 0.001f);
        EXPECT_EQ(std::fabs(p.move.x) + std::fabs(p.move.y) + std::fabs(p.move.z), 0.0f);
    }
    {
        // Lives now range from -1 to 3. A negative life flips the move before it is replaced by
        // 0.001, so among 200 particles some end with life 0.001 and a move pointing down.
        auto e = Edit(doc);
        e->base[EmitLife] = 1;
        e->spread[EmitLife] = 2;
        e->particleCount = 200;
    }
    doc.GenerateParticles();
    int reversed = 0;
    for (const Particle& p : doc.Particles()) {
        EXPECT_GT(p.value[EmitLife], 0.0f);
        if (p.value[EmitLife] == 0.001f && p.move.z < 0) ++reversed;
    }
    EXPECT_GT(reversed, 0);
    {
        auto e = Edit(doc);
        // NaN fails the comparison life > 0, so it is repaired to 0.001 like any other life that
        // is not positive.
        e->base[EmitLife] = std::nanf("");
        e->spread[EmitLife] = 0;
    }
    doc.GenerateParticles();
    EXPECT_EQ(doc.Particles()[0].value[EmitLife], 0.001f);
}

}  // namespace

namespace {

// Generation as it was first written: three full matrix products per
// particle. The document's faster generation must give the same bits.
void GenerateTheLongWay(const vexlume::Emitter& emitter, RandomSequence& random,
                        std::vector<Particle>& out) {
    // A signed loop, so a count of zero or less draws nothing.
    for (std::int32_t n = 0; n < emitter.particleCount; ++n) {
        Particle particle;
        const float alpha = RandomSpread(random, emitter.rotationBase.x, emitter.rotationSpread.x);
        const float beta = RandomSpread(random, emitter.rotationBase.y, emitter.rotationSpread.y);
        const float gamma = RandomSpread(random, emitter.rotationBase.z, emitter.rotationSpread.z);
        // The rotation is built from a fresh matrix in the order X, Y, Z. The faster path must
        // give these exact bits, so this order is part of what the test checks.
        Matrix4 rotation;
        rotation.RotateX(DegreesToRadians(alpha));
        rotation.RotateY(DegreesToRadians(beta));
        rotation.RotateZ(DegreesToRadians(gamma));
        rotation.Transform(particle.move);
        // Start and end are drawn alternately for each tween. Drawing all starts first would shift
        // every later draw.
        for (int k = TweenOpacity; k <= TweenStretch; ++k) {
            particle.tweenStart[k] =
                RandomSpread(random, emitter.tweenStart[k], emitter.tweenStartSpread[k]);
            particle.tweenEnd[k] =
                RandomSpread(random, emitter.tweenEnd[k], emitter.tweenEndSpread[k]);
        }
        for (int j = EmitRotation; j <= EmitSpawnTime; ++j) {
            particle.value[j] = RandomSpread(random, emitter.base[j], emitter.spread[j]);
            // The move is scaled as soon as speed and then life are drawn. A negative life
            // therefore reverses the direction even though the life itself is repaired afterwards.
            if (j == EmitSpeed || j == EmitLife) particle.move = particle.move * particle.value[j];
        }
        // The negated comparison also catches NaN, which a test of life <= 0 would let through.
        if (!(particle.value[EmitLife] > 0.0f)) particle.value[EmitLife] = 0.001f;
        out.push_back(particle);
    }
}

// Raw bytes are compared rather than float values: == treats -0 and +0 as equal and a NaN as
// unequal to itself, and either would hide or invent a mismatch.
std::string BitsOf(const Particle& p) {
    std::string bits;
    for (float f : {p.move.x, p.move.y, p.move.z})
        bits.append(reinterpret_cast<const char*>(&f), sizeof f);
    bits.append(reinterpret_cast<const char*>(p.value), sizeof p.value);
    bits.append(reinterpret_cast<const char*>(p.tweenStart), sizeof p.tweenStart);
    bits.append(reinterpret_cast<const char*>(p.tweenEnd), sizeof p.tweenEnd);
    return bits;
}

}  // namespace

TEST(ParticleDocTest, GenerationGivesTheBitsOfTheFullProducts) {
    // A fixed seed keeps the 300 sets the same on every run, so a failing set and particle can be
    // reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> degrees(-720.0f, 720.0f);
    const float oddValues[] = {NAN, INFINITY, -INFINITY, 0.0f, -0.0f, 90.0f, 180.0f, 1e30f};
    for (int set = 0; set < 300; ++set) {
        EffectDocument document;
        document.DeleteContents();
        vexlume::Emitter emitter = document.Params();
        // Set 0 keeps the defaults. Every later set draws rotations within two full turns either
        // way, plus spreads for speed and life.
        if (set > 0) {
            emitter.rotationBase = Vector3(degrees(random), degrees(random), degrees(random));
            emitter.rotationSpread = Vector3(degrees(random), degrees(random), degrees(random));
            emitter.spread[EmitSpeed] = degrees(random);
            emitter.spread[EmitLife] = degrees(random) / 100;
        }
        // Sets 1, 4, 7 and so on put one of eight odd values into one of four fields. The values
        // are NaN, an infinity, a signed zero, a quarter or half turn, or 1e30.
        if (set % 3 == 1) {  // a value that is not finite, or a whole turn, somewhere
            const float odd = oddValues[random() % 8];
            switch (random() % 4) {
                case 0:
                    emitter.rotationBase.x = odd;
                    break;
                case 1:
                    emitter.rotationSpread.y = odd;
                    break;
                case 2:
                    emitter.rotationBase.z = odd;
                    break;
                default:
                    emitter.base[EmitSpeed] = odd;
                    break;
            }
        }
        emitter.particleCount = 50;
        document.SetParams(emitter);
        // The document and the reference start from the same seed, so any difference comes from
        // the generation itself, not the sequence.
        const std::uint32_t seed = static_cast<std::uint32_t>(random());
        document.SeedGenerator(seed);
        document.GenerateParticles();
        std::vector<Particle> expected;
        RandomSequence sequence{seed};
        GenerateTheLongWay(emitter, sequence, expected);
        ASSERT_EQ(document.Particles().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(BitsOf(document.Particles()[i]), BitsOf(expected[i])) << set << " " << i;
    }
}

namespace {

// The particles drawn one after another from the one generator, as the
// effect defines them: the reference the split generation must match.
std::vector<Particle> DrawnOneAfterAnother(const vexlume::Emitter& emitter, std::uint32_t start,
                                           std::uint32_t& end) {
    // The direction comes from RotatedUnitZ here rather than from matrix products. end receives
    // the state after the last draw, so the test can compare where the document's generator
    // stands.
    RandomSequence random{start};
    std::vector<Particle> particles;
    for (int n = 0; n < emitter.particleCount; ++n) {
        Particle p;
        const float a = RandomSpread(random, emitter.rotationBase.x, emitter.rotationSpread.x);
        const float b = RandomSpread(random, emitter.rotationBase.y, emitter.rotationSpread.y);
        const float c = RandomSpread(random, emitter.rotationBase.z, emitter.rotationSpread.z);
        p.move = RotatedUnitZ(DegreesToRadians(a), DegreesToRadians(b), DegreesToRadians(c));
        for (int k = 0; k < 3; ++k) {
            p.tweenStart[k] =
                RandomSpread(random, emitter.tweenStart[k], emitter.tweenStartSpread[k]);
            p.tweenEnd[k] = RandomSpread(random, emitter.tweenEnd[k], emitter.tweenEndSpread[k]);
        }
        for (int j = 0; j < 4; ++j) {
            p.value[j] = RandomSpread(random, emitter.base[j], emitter.spread[j]);
            if (j == EmitSpeed || j == EmitLife) p.move = p.move * p.value[j];
        }
        if (!(p.value[EmitLife] > 0.0f)) p.value[EmitLife] = 0.001f;
        particles.push_back(p);
    }
    end = random.state;
    return particles;
}

// Copies the first four bytes of the value. It is only used with float, so the bits compare
// exactly, NaN and -0 included.
template <typename T>
std::uint32_t Bits(T value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The thirteen values a particle's draws make, in their order.
std::array<float, 13> DrawnValues(const Particle& p) {
    // The order is move, the four values, then the tween starts and ends. The failure message
    // reports an index v into this order.
    return {p.move.x,      p.move.y,      p.move.z,        p.value[0],      p.value[1],
            p.value[2],    p.value[3],    p.tweenStart[0], p.tweenStart[1], p.tweenStart[2],
            p.tweenEnd[0], p.tweenEnd[1], p.tweenEnd[2]};
}

// Random documents, small and large enough to be drawn on several threads
// (as the program splits them, and in stretches of three particles from two
// on): every bit of every particle, and where the generator stands after
// them, as drawn one after another.
TEST(ParticleGeneration, SplitAmongCoresChangesNoBit) {
    std::mt19937 pick(20261213);
    std::uniform_real_distribution<float> any(-400.0f, 400.0f);
    for (int round = 0; round < 24; ++round) {
        // Even rounds use the default split. Odd rounds use {3, 2}, which the comment above
        // describes as stretches of three particles from two on.
        EffectDocument document(round % 2 == 0 ? vexlume::GenerationSplit{}
                                               : vexlume::GenerationSplit{3, 2});
        document.OnNewDocument();
        vexlume::Emitter emitter = document.Params();
        // One round in three has 1 to 50 particles. The rest have 8000 to 38029, enough for the
        // drawing to be shared among threads.
        emitter.particleCount = round % 3 == 0 ? 1 + static_cast<int>(pick() % 50)
                                               : 8000 + static_cast<int>(pick() % 30000);
        emitter.rotationBase = Vector3(any(pick), any(pick), any(pick));
        emitter.rotationSpread = Vector3(any(pick), any(pick), any(pick));
        // Axes that turn every particle alike, as in the new document's effect.
        if (round % 4 == 1) emitter.rotationSpread.y = 0.0f;
        if (round % 4 == 2) emitter.rotationSpread.x = emitter.rotationSpread.z = 0.0f;
        for (int j = 0; j < 4; ++j) {
            emitter.base[j] = any(pick);
            emitter.spread[j] = any(pick);
        }
        for (int k = 0; k < 3; ++k) {
            emitter.tweenStart[k] = any(pick) / 400.0f;
            emitter.tweenEnd[k] = any(pick) / 400.0f;
            emitter.tweenStartSpread[k] = any(pick) / 800.0f;
            emitter.tweenEndSpread[k] = any(pick) / 800.0f;
        }
        // The seed, the expected particles and the expected end state are all fixed before the
        // document sees the emitter.
        const auto start = static_cast<std::uint32_t>(pick());
        std::uint32_t end = 0;
        const std::vector<Particle> expected = DrawnOneAfterAnother(emitter, start, end);
        document.SetParams(emitter);
        document.SeedGenerator(start);
        document.GenerateParticles();
        ASSERT_EQ(document.Particles().size(), expected.size());
        EXPECT_EQ(document.GeneratorState(), end);
        for (std::size_t n = 0; n < expected.size(); ++n) {
            const std::array<float, 13> got = DrawnValues(document.Particles()[n]);
            const std::array<float, 13> want = DrawnValues(expected[n]);
            for (int v = 0; v < 13; ++v)
                ASSERT_EQ(Bits(got[v]), Bits(want[v]))
                    << "round " << round << " particle " << n << " value " << v;
        }
    }
}

// A random emitter with every addition in use now and then: shapes, a rise,
// an emission area of any shape.
vexlume::Emitter RandomEmitter(std::mt19937& pick) {
    // Particle counts run from 1 to 200, small enough that forty rounds of two documents stay
    // quick.
    std::uniform_real_distribution<float> any(-400.0f, 400.0f);
    vexlume::Emitter e;
    e.particleCount = 1 + static_cast<int>(pick() % 200);
    e.rotationBase = Vector3(any(pick), any(pick), any(pick));
    e.rotationSpread = Vector3(any(pick), any(pick), any(pick));
    for (int j = 0; j < 4; ++j) {
        e.base[j] = any(pick);
        e.spread[j] = any(pick) / 4.0f;
    }
    for (int k = 0; k < 3; ++k) {
        e.tweenStart[k] = any(pick) / 400.0f;
        e.tweenEnd[k] = any(pick) / 400.0f;
        e.tweenStartSpread[k] = any(pick) / 800.0f;
        e.tweenEndSpread[k] = any(pick) / 800.0f;
        // The shape is drawn modulo kTweenShapeCount, so any shape can come up on any tween.
        e.tweenShape[k] = static_cast<vexlume::TweenShape>(pick() % vexlume::kTweenShapeCount);
    }
    // About half of the emitters get a rise, and each of those uses one of two rise shapes.
    if (pick() % 2 == 0) {
        e.rise = any(pick) / 2.0f;
        e.riseShape =
            pick() % 2 == 0 ? vexlume::TweenShape::InAndOut : vexlume::TweenShape::SmoothInAndOut;
    }
    e.area = static_cast<vexlume::AreaShape>(pick() % vexlume::kAreaShapeCount);
    // Sizes are made non-negative, so every area shape gets a size of zero or more.
    for (float& size : e.areaSize) size = std::fabs(any(pick));
    return e;
}

// The test hook of the generation split: random documents drawn in
// stretches of three particles among the threads, and drawn in one piece,
// have the same particles bit for bit and write the same shader script and
// prefab byte for byte, whether generated, newly arranged, regenerated from
// a kept arrangement or opened from their bytes.
TEST(ParticleGeneration, SplitAndUnsplitDocumentsAreTheSame) {
    std::mt19937 pick(35);
    // Both bounds are 2^40, far above any particle count, so this document is drawn in one piece.
    const vexlume::GenerationSplit whole{std::size_t{1} << 40, std::size_t{1} << 40};
    for (int round = 0; round < 40; ++round) {
        EffectDocument split(vexlume::GenerationSplit{3, 2});
        EffectDocument unsplit(whole);
        vexlume::Effect effect;
        effect.layers[0].emitter = RandomEmitter(pick);
        // Every third round adds a second layer with its own random arrangement. That arrangement
        // is kept on even rounds, so kept and unkept arrangements both reach the save and open.
        if (round % 3 == 0) {
            vexlume::Layer second;
            second.name = "Sparks";
            second.emitter = RandomEmitter(pick);
            second.keepArrangement = round % 2 == 0;
            second.arrangement = static_cast<std::uint32_t>(pick());
            effect.layers.push_back(second);
        }
        const auto seed = static_cast<std::uint32_t>(pick());
        // Both documents get the same effect and seed before each step, so any later difference
        // comes from how the drawing was split.
        for (EffectDocument* doc : {&split, &unsplit}) {
            doc->OnNewDocument();
            doc->SetEffect(effect);
            doc->SeedGenerator(seed);
        }
        auto expectSame = [&](const char* step) {
            ASSERT_EQ(split.LayerCount(), unsplit.LayerCount()) << step;
            for (std::size_t l = 0; l < split.LayerCount(); ++l) {
                const ParticleArray& a = split.Particles(l);
                const ParticleArray& b = unsplit.Particles(l);
                ASSERT_EQ(a.size(), b.size()) << step;
                // Besides matching each other, each layer must hold exactly its emitter's particle
                // count.
                ASSERT_EQ(a.size(), static_cast<std::size_t>(split.Params(l).particleCount))
                    << step;
                for (std::size_t n = 0; n < a.size(); ++n)
                    ASSERT_TRUE(a[n].SameAs(b[n]))
                        << step << ": round " << round << " layer " << l << " particle " << n;
            }
            // The generator must stand at the same state after both documents draw, since the next
            // step draws on from there.
            EXPECT_EQ(split.GeneratorState(), unsplit.GeneratorState()) << step;
            std::string shaderA, shaderB, prefabA, prefabB;
            vexlume::StringSink sa(shaderA), sb(shaderB), pa(prefabA), pb(prefabB);
            vexlume::WriteShaderScript(split.GetEffect(), round % 2 == 0, sa);
            vexlume::WriteShaderScript(unsplit.GetEffect(), round % 2 == 0, sb);
            vexlume::WritePrefab(split.GetEffect(), pa);
            vexlume::WritePrefab(unsplit.GetEffect(), pb);
            // The script must not be empty, or equal outputs would prove nothing.
            ASSERT_FALSE(shaderA.empty());
            EXPECT_TRUE(shaderA == shaderB) << step << ": round " << round;
            EXPECT_TRUE(prefabA == prefabB) << step << ": round " << round;
        };
        // The steps run in order: generate, draw a new arrangement for layer 0, keep and
        // regenerate it, then save and reopen. Each step starts from the state the previous one
        // left.
        for (EffectDocument* doc : {&split, &unsplit}) doc->GenerateParticles();
        expectSame("generated");
        for (EffectDocument* doc : {&split, &unsplit}) doc->NewArrangement(0);
        expectSame("new arrangement");
        for (EffectDocument* doc : {&split, &unsplit}) {
            doc->SetKeepArrangement(true, 0);
            doc->RegenerateArrangement(0);
        }
        expectSame("kept arrangement");
        // The split document's bytes are loaded into both documents after reseeding each with the
        // same seed, so the two opens start alike.
        const std::string bytes = vexlume::test::SavedBytes(split);
        for (EffectDocument* doc : {&split, &unsplit}) {
            doc->SeedGenerator(seed);
            vexlume::test::LoadBytes(*doc, bytes);
        }
        expectSame("opened");
    }
}

// The generator jumps ahead as many draws as it is asked.
TEST(ParticleGeneration, TheSequenceJumpsAhead) {
    // The starts cover the default state 1, a state of 0 and a large value. Jump must match the
    // state after each of 0 to 299 single steps.
    for (std::uint32_t start : {1u, 0u, 0xdeadbeefu}) {
        RandomSequence one{start};
        for (std::uint64_t steps = 0; steps < 300; ++steps) {
            EXPECT_EQ(RandomSequence::Jump(start, steps), one.state) << steps;
            one.Next();
        }
    }
}

}  // namespace
