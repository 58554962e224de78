#include "core/effectfile/trailer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/writers/export_writers.h"
#include "core/document/particle_doc.h"
#include "core/model/random_generator.h"
#include "core/platform/archive.h"
#include "core/platform/byte_sink.h"
#include "effect_fixtures.h"

namespace {

using vexlume::EffectExtras;
using vexlume::TweenShape;
using vexlume::test::DefaultEffectBytes;

std::string Save(CParticleDoc& doc) { return vexlume::test::SavedBytes(doc); }

void Load(CParticleDoc& doc, const std::string& bytes) {
    doc.DeleteContents();
    vexlume::test::LoadBytes(doc, bytes);
}

std::string Shader(const CParticleDoc& doc) {
    std::string text;
    vexlume::StringSink sink(text);
    vexlume::WriteShaderScript(doc, false, sink);
    return text;
}

std::string U32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s;
}

// A trailer of the given fields, each a tag and its bytes.
std::string Trailer(const std::vector<std::pair<std::uint16_t, std::string>>& fields,
                    std::uint32_t version = 1) {
    std::string body;
    for (const auto& [tag, payload] : fields) {
        body.push_back(static_cast<char>(tag & 0xff));
        body.push_back(static_cast<char>(tag >> 8));
        body += U32(static_cast<std::uint32_t>(payload.size())) + payload;
    }
    return "VXTR" + U32(version) + U32(static_cast<std::uint32_t>(body.size())) + body;
}

// An effect that uses nothing beyond the first part saves the same 186
// bytes as ever.
TEST(EffectTrailer, NothingInUseWritesNoTrailer) {
    CParticleDoc doc;
    doc.DeleteContents();
    EXPECT_EQ(Save(doc), DefaultEffectBytes());
    doc.m_extras.arrangement = 12345;  // drawn, not kept: not stored
    EXPECT_EQ(Save(doc), DefaultEffectBytes());
}

TEST(EffectTrailer, RoundTripOfEveryField) {
    CParticleDoc doc;
    doc.DeleteContents();
    doc.m_extras.keepArrangement = true;
    doc.m_extras.arrangement = 0xDEADBEEF;
    doc.m_extras.tweenShape[TWEEN_OPACITY] = TweenShape::InAndOut;
    doc.m_extras.tweenShape[TWEEN_STRETCH] = TweenShape::Step;
    doc.m_extras.rise = 48.5f;
    doc.m_extras.riseShape = TweenShape::SmoothInAndOut;
    doc.m_extras.noPicmip = true;
    const std::string bytes = Save(doc);
    EXPECT_EQ(bytes.substr(0, 186), DefaultEffectBytes());
    // The tag, the version 1 and the length of the four fields (10 + 9 +
    // 11 + 7 bytes).
    EXPECT_EQ(bytes.substr(186, 12), "VXTR" + U32(1) + U32(37));
    EXPECT_EQ(bytes.size(), 186u + 12u + 37u);
    CParticleDoc read;
    Load(read, bytes);
    EXPECT_TRUE(read.m_extras == doc.m_extras);
    EXPECT_EQ(read.m_strOpenNote, "");
}

// Fields of tags this version does not know are skipped; the known ones
// still read.
TEST(EffectTrailer, UnknownTagsAreSkipped) {
    const std::string bytes =
        DefaultEffectBytes() +
        Trailer({{99, std::string("future field", 12)}, {4, std::string(1, '\x01')}, {7, ""}});
    CParticleDoc doc;
    Load(doc, bytes);
    EXPECT_TRUE(doc.m_extras.noPicmip);
    EXPECT_EQ(doc.m_strOpenNote, "");
}

// A trailer cut short or garbled opens the effect's first part, without
// the additions, and says why.
TEST(EffectTrailer, ADamagedTrailerOpensTheEffectWithoutIt) {
    const std::string good = Trailer({{1, U32(77)}, {2, std::string("\x01\x02\x03", 3)}});
    const struct {
        const char* name;
        std::string trailer;
        const char* problem;
    } cases[] = {
        {"cut in the header", good.substr(0, 8), "it is cut short"},
        {"cut in the fields", good.substr(0, good.size() - 2), "it is cut short"},
        {"a shape that is none", Trailer({{2, std::string("\x01\x09\x00", 3)}}),
         "the shapes are garbled"},
        {"a field longer than the trailer",
         "VXTR" + U32(1) + U32(6) + std::string("\x01\x00", 2) + U32(100), "a field is cut short"},
        {"a huge length", "VXTR" + U32(1) + U32(0x7FFFFFFF),
         "it claims more bytes than a trailer holds"},
        {"a newer format", Trailer({{1, U32(1)}}, 9), "a newer Vexlume wrote it"},
        {"an arrangement of three bytes", Trailer({{1, std::string("abc")}}),
         "the arrangement is garbled"},
        // Numbers the shader would write as "nan" or "inf", which the game
        // cannot read.
        {"a rise that is not a number", Trailer({{3, U32(0x7FC00000) + std::string(1, '\x01')}}),
         "the rise is not a finite number"},
        {"an infinite rise", Trailer({{3, U32(0x7F800000) + std::string(1, '\x01')}}),
         "the rise is not a finite number"},
        {"a rise of minus infinity", Trailer({{3, U32(0xFF800000) + std::string(1, '\x02')}}),
         "the rise is not a finite number"},
    };
    for (const auto& c : cases) {
        CParticleDoc doc;
        Load(doc, DefaultEffectBytes() + c.trailer);
        EXPECT_FALSE(doc.m_extras.InUse()) << c.name;
        EXPECT_EQ(doc.m_nParticles, 10) << c.name;
        EXPECT_EQ(doc.m_particles.size(), 10u) << c.name;
        EXPECT_EQ(doc.m_strOpenNote,
                  std::string("The effect's additions (kept arrangement, shapes, rise, export "
                              "options) were left out: ") +
                      c.problem + ".")
            << c.name;
    }
    // Bytes after the first part that are not a trailer are ignored, as
    // ever, without a word.
    CParticleDoc doc;
    Load(doc, DefaultEffectBytes() + std::string(40, '\0'));
    EXPECT_EQ(doc.m_strOpenNote, "");
}

// A kept arrangement: every opening draws the particles that were saved,
// and the global sequence goes on as if the generation had not happened.
TEST(EffectArrangement, KeptItReopensWithTheSameParticles) {
    RandomGenerator::Seed(2024);
    CParticleDoc doc;
    doc.DeleteContents();
    doc.m_nParticles = 25;
    doc.m_fSpread[EMIT_SPEED] = 30.0f;
    doc.GenerateParticles();
    const std::string designed = Shader(doc);
    doc.m_extras.keepArrangement = true;
    const std::string file = Save(doc);

    for (std::uint32_t seed : {1u, 99u, 123456u}) {
        RandomGenerator::Seed(seed);
        CParticleDoc read;
        Load(read, file);
        EXPECT_EQ(Shader(read), designed) << seed;
        // The generator was not moved by the kept generation.
        CParticleDoc other;
        RandomGenerator::Seed(seed);
        other.DeleteContents();
        const std::uint32_t after = RandomGenerator::State();
        RandomGenerator::Seed(seed);
        Load(read, file);
        EXPECT_EQ(RandomGenerator::State(), after) << seed;
    }

    // Without it, each opening draws anew.
    doc.m_extras.keepArrangement = false;
    CParticleDoc fresh;
    RandomGenerator::Seed(5);
    Load(fresh, Save(doc));
    EXPECT_NE(Shader(fresh), designed);
}

// With the arrangement kept, a change of the opacity alone changes only the
// opacity's lines of the shader script.
TEST(EffectArrangement, AChangeOfOneParameterChangesOnlyWhatItDoes) {
    CParticleDoc doc;
    doc.DeleteContents();
    doc.m_fTweenStartSpread[TWEEN_OPACITY] = 0.2f;
    doc.m_fBase[EMIT_ROTATION] = 30.0f;
    doc.m_fSpread[EMIT_ROTATION] = 20.0f;
    doc.m_extras.keepArrangement = true;
    doc.GenerateParticles();
    const std::string before = Shader(doc);
    doc.m_fTweenEnd[TWEEN_OPACITY] = 0.0f;
    doc.GenerateParticles();
    const std::string after = Shader(doc);
    std::istringstream a(before);
    std::istringstream b(after);
    std::string la;
    std::string lb;
    int changed = 0;
    while (std::getline(a, la) && std::getline(b, lb)) {
        if (la == lb) continue;
        ++changed;
        EXPECT_EQ(la.rfind("AlphaGen wave ", 0), 0u) << la;
    }
    EXPECT_EQ(changed, 10);  // one line a particle
}

// New Arrangement draws another set from the generator, which the effect
// then keeps.
TEST(EffectArrangement, NewArrangementDrawsAnotherSet) {
    RandomGenerator::Seed(7);
    CParticleDoc doc;
    doc.DeleteContents();
    doc.m_extras.keepArrangement = true;
    const std::uint32_t first = doc.m_extras.arrangement;
    const std::string before = Shader(doc);
    doc.NewArrangement();
    EXPECT_NE(doc.m_extras.arrangement, first);
    const std::string drawn = Shader(doc);
    EXPECT_NE(drawn, before);
    doc.GenerateParticles();
    EXPECT_EQ(Shader(doc), drawn);
}

}  // namespace
