#include "core/effectfile/trailer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "core/document/particle_doc.h"
#include "core/io/archive.h"
#include "core/io/byte_sink.h"
#include "core/writers/export_writers.h"
#include "effect_fixtures.h"

namespace {

using vexlume::TweenShape;
using vexlume::test::DefaultEffectBytes;
using vexlume::test::Edit;

std::string Save(const EffectDocument& doc) { return vexlume::test::SavedBytes(doc); }

// The document's effect with its first layer's kept arrangement set as
// given (a file read sets both).
void SetArrangement(EffectDocument& doc, bool keep, std::uint32_t arrangement) {
    vexlume::Effect effect = doc.GetEffect();
    effect.layers[0].keepArrangement = keep;
    effect.layers[0].arrangement = arrangement;
    doc.SetEffect(std::move(effect));
}

void Load(EffectDocument& doc, const std::string& bytes) {
    doc.DeleteContents();
    vexlume::test::LoadBytes(doc, bytes);
}

std::string Shader(const EffectDocument& doc) {
    std::string text;
    vexlume::StringSink sink(text);
    vexlume::WriteShaderScript(doc.GetEffect(), false, sink);
    return text;
}

std::string U32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s;
}

std::string F32(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    return U32(bits);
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
    EffectDocument doc;
    doc.DeleteContents();
    EXPECT_EQ(Save(doc), DefaultEffectBytes());
    SetArrangement(doc, false, 12345);  // drawn, not kept: not stored
    EXPECT_EQ(Save(doc), DefaultEffectBytes());
}

TEST(EffectTrailer, RoundTripOfEveryField) {
    EffectDocument doc;
    doc.DeleteContents();
    SetArrangement(doc, true, 0xDEADBEEF);
    {
        auto e = Edit(doc);
        e->tweenShape[TweenOpacity] = TweenShape::InAndOut;
        e->tweenShape[TweenStretch] = TweenShape::Step;
        e->rise = 48.5f;
        e->riseShape = TweenShape::SmoothInAndOut;
    }
    doc.SetNoPicmip(true);
    const std::string bytes = Save(doc);
    EXPECT_EQ(bytes.substr(0, 186), DefaultEffectBytes());
    // The tag, the version 1 and the length of the four fields (10 + 9 +
    // 11 + 7 bytes).
    EXPECT_EQ(bytes.substr(186, 12), "VXTR" + U32(1) + U32(37));
    EXPECT_EQ(bytes.size(), 186u + 12u + 37u);
    EffectDocument read;
    Load(read, bytes);
    EXPECT_TRUE(read.GetEffect().SameSettings(doc.GetEffect()));
    EXPECT_TRUE(read.LayerAt(0).keepArrangement);
    EXPECT_EQ(read.LayerAt(0).arrangement, 0xDEADBEEFu);
    EXPECT_EQ(read.Params().tweenShape[TweenStretch], TweenShape::Step);
    EXPECT_EQ(read.Params().rise, 48.5f);
    EXPECT_EQ(read.Params().riseShape, TweenShape::SmoothInAndOut);
    EXPECT_TRUE(read.GetEffect().noPicmip);
    EXPECT_EQ(read.TakeOpenNote(), "");
}

// The emission area, the first layer's name and the further layers, each
// with its own parameters and additions, read back as they were saved;
// the first part stays the first layer's.
TEST(EffectTrailer, RoundTripOfTheAreaAndTheLayers) {
    EffectDocument doc;
    doc.DeleteContents();
    vexlume::Effect effect = doc.GetEffect();
    effect.layers[0].name = "Flame";
    effect.layers[0].emitter.area = vexlume::AreaShape::Box;
    effect.layers[0].emitter.areaSize[0] = 16.0f;
    effect.layers[0].emitter.areaSize[2] = 8.5f;
    vexlume::Layer smoke;
    smoke.name = "Smoke";
    smoke.hidden = true;
    smoke.emitter.particleCount = 3;
    smoke.emitter.texture = "textures/sfx/smoke.tga";
    smoke.emitter.tweenShape[TweenBrightness] = TweenShape::SmoothInAndOut;
    smoke.emitter.rise = -20.0f;
    smoke.emitter.area = vexlume::AreaShape::SphereSurface;
    smoke.emitter.areaSize[0] = 40.0f;
    smoke.keepArrangement = true;
    smoke.arrangement = 4242;
    effect.layers.push_back(smoke);
    doc.SetEffect(effect);
    const std::string bytes = Save(doc);
    EXPECT_EQ(bytes.substr(0, 186), DefaultEffectBytes());

    EffectDocument read;
    Load(read, bytes);
    EXPECT_EQ(read.TakeOpenNote(), "");
    ASSERT_EQ(read.LayerCount(), 2u);
    EXPECT_EQ(read.LayerAt(0).name, "Flame");
    EXPECT_TRUE(read.Params(0) == effect.layers[0].emitter);
    EXPECT_TRUE(read.LayerAt(1).SameSettings(smoke));
    EXPECT_EQ(read.Particles(1).size(), 3u);
    EXPECT_EQ(Save(read), bytes);
}

// Fields of tags this version does not know are skipped; the known ones
// still read.
TEST(EffectTrailer, UnknownTagsAreSkipped) {
    const std::string bytes =
        DefaultEffectBytes() +
        Trailer({{99, std::string("future field", 12)}, {4, std::string(1, '\x01')}, {7, ""}});
    EffectDocument doc;
    Load(doc, bytes);
    EXPECT_TRUE(doc.GetEffect().noPicmip);
    EXPECT_EQ(doc.TakeOpenNote(), "");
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
        // Numbers the game cannot read would reach the shader as "nan" or
        // "inf", or place particles nowhere.
        {"a rise that is not a number", Trailer({{3, F32(std::nanf("")) + '\x01'}}),
         "the rise is not a finite number"},
        {"an infinite rise", Trailer({{3, F32(-INFINITY) + '\x02'}}),
         "the rise is not a finite number"},
        {"an infinite area", Trailer({{5, '\x01' + F32(10.0f) + F32(INFINITY) + F32(1.0f)}}),
         "the emission area's size is not a finite number of units from 0 up"},
        {"an area of negative size", Trailer({{5, '\x04' + F32(-1.0f) + F32(0.0f) + F32(0.0f)}}),
         "the emission area's size is not a finite number of units from 0 up"},
        {"an area shape that is none", Trailer({{5, '\x06' + F32(1.0f) + F32(1.0f) + F32(1.0f)}}),
         "the emission area is garbled"},
        {"a colour of six bytes", Trailer({{8, std::string("\xff\x80\x00\xff\xff\xff", 6)}}),
         "the colour is garbled"},
        {"a colour shape that is none",
         Trailer({{8, std::string("\xff\x80\x00\xff\xff\xff\x07", 7)}}), "the colour is garbled"},
        {"nine frames", Trailer({{9, '\x09' + F32(10.0f) + '\x01'}}), "the frames are garbled"},
        {"frames without their start", Trailer({{9, '\x08' + F32(10.0f)}}),
         "the frames are garbled"},
        {"an infinite frame rate", Trailer({{9, '\x08' + F32(INFINITY) + '\x01'}}),
         "the frame rate is not a finite number from 0 up"},
        {"a streak of two bytes", Trailer({{10, std::string("\x00\x40", 2)}}),
         "the streak is garbled"},
        {"a streak of negative length", Trailer({{10, F32(-2.0f)}}),
         "the streak's length is not a number from 0 to 64"},
        {"a streak of 65 widths", Trailer({{10, F32(65.0f)}}),
         "the streak's length is not a number from 0 to 64"},
        {"a streak that is not a number", Trailer({{10, F32(std::nanf(""))}}),
         "the streak's length is not a number from 0 to 64"},
    };
    for (const auto& c : cases) {
        EffectDocument doc;
        Load(doc, DefaultEffectBytes() + c.trailer);
        EXPECT_TRUE(doc.Params() == vexlume::Emitter{}) << c.name;
        EXPECT_FALSE(doc.LayerAt(0).keepArrangement) << c.name;
        EXPECT_FALSE(doc.GetEffect().noPicmip) << c.name;
        EXPECT_EQ(doc.LayerCount(), 1u) << c.name;
        EXPECT_EQ(Save(doc), DefaultEffectBytes()) << c.name;
        EXPECT_EQ(doc.Params().particleCount, 10) << c.name;
        EXPECT_EQ(doc.Particles().size(), 10u) << c.name;
        EXPECT_EQ(doc.TakeOpenNote(),
                  std::string("The effect's additions (kept arrangement, shapes, rise, emission "
                              "area, layers, export options) were left out: ") +
                      c.problem + ".")
            << c.name;
        EXPECT_EQ(doc.TakeOpenNote(), "") << c.name;  // told once
    }
    // Bytes after the first part that are not a trailer are ignored, as
    // ever, without a word.
    EffectDocument doc;
    Load(doc, DefaultEffectBytes() + std::string(40, '\0'));
    EXPECT_EQ(doc.TakeOpenNote(), "");
}

// The colour and the frames, each a field of its own after the others,
// only when used.
TEST(EffectTrailer, TheColourAndTheFramesFields) {
    EffectDocument doc;
    doc.OnNewDocument();
    Edit(doc)->colourStart = vexlume::Rgb{255, 128, 0};
    EXPECT_EQ(Save(doc), DefaultEffectBytes() +
                             Trailer({{8, std::string("\xff\x80\x00\xff\xff\xff\x00", 7)}}));
    Edit(doc)->colourStart = vexlume::kWhite;
    Edit(doc)->frames = 8;
    Edit(doc)->frameRate = 12.5f;
    EXPECT_EQ(Save(doc), DefaultEffectBytes() + Trailer({{9, '\x08' + F32(12.5f) + '\x01'}}));
    Edit(doc)->frames = 1;
    Edit(doc)->frameRate = 10.0f;
    EXPECT_EQ(Save(doc), DefaultEffectBytes());
}

// The streak: a field after the frames, only when used; read back, in a
// further layer's record too.
TEST(EffectTrailer, TheStreakField) {
    EffectDocument doc;
    doc.OnNewDocument();
    Edit(doc)->streak = 2.5f;
    const std::string saved = Save(doc);
    EXPECT_EQ(saved, DefaultEffectBytes() + Trailer({{10, F32(2.5f)}}));
    Edit(doc)->frames = 8;
    EXPECT_EQ(Save(doc),
              DefaultEffectBytes() + Trailer({{9, '\x08' + F32(10.0f) + '\x01'}, {10, F32(2.5f)}}));
    EffectDocument reopened;
    Load(reopened, saved);
    EXPECT_EQ(reopened.Params().streak, 2.5f);
    EXPECT_EQ(reopened.TakeOpenNote(), "");
    // In a second layer's record.
    vexlume::Effect effect = reopened.GetEffect();
    effect.layers.push_back(effect.layers[0]);
    effect.layers[0].emitter.streak = 0.0f;
    effect.layers[1].name = "Rain";
    effect.layers[1].emitter.streak = 4.0f;
    reopened.SetEffect(std::move(effect));
    EffectDocument again;
    Load(again, Save(reopened));
    ASSERT_EQ(again.LayerCount(), 2u);
    EXPECT_EQ(again.LayerAt(0).emitter.streak, 0.0f);
    EXPECT_EQ(again.LayerAt(1).emitter.streak, 4.0f);
    // Back to squares: the bytes of before.
    Edit(doc)->frames = 1;
    Edit(doc)->streak = 0.0f;
    EXPECT_EQ(Save(doc), DefaultEffectBytes());
}

// A kept arrangement: every opening draws the particles that were saved,
// and the document's generator goes on as if the generation had not
// happened.
TEST(EffectArrangement, KeptItReopensWithTheSameParticles) {
    EffectDocument doc;
    doc.SeedGenerator(2024);
    doc.DeleteContents();
    {
        auto e = Edit(doc);
        e->particleCount = 25;
        e->spread[EmitSpeed] = 30.0f;
    }
    doc.GenerateParticles();
    const std::string designed = Shader(doc);
    doc.SetKeepArrangement(true);
    const std::string file = Save(doc);

    for (std::uint32_t seed : {1u, 99u, 123456u}) {
        EffectDocument read;
        read.SeedGenerator(seed);
        Load(read, file);
        EXPECT_EQ(Shader(read), designed) << seed;
        // The generator was moved by the new effect's particles alone, not
        // by the kept generation.
        EffectDocument other;
        other.SeedGenerator(seed);
        other.DeleteContents();
        EXPECT_EQ(read.GeneratorState(), other.GeneratorState()) << seed;
    }

    // Without it, each opening draws anew.
    doc.SetKeepArrangement(false);
    EffectDocument fresh;
    fresh.SeedGenerator(5);
    Load(fresh, Save(doc));
    EXPECT_NE(Shader(fresh), designed);
}

// With the arrangement kept, a change of the opacity alone changes only the
// opacity's lines of the shader script.
TEST(EffectArrangement, AChangeOfOneParameterChangesOnlyWhatItDoes) {
    EffectDocument doc;
    doc.DeleteContents();
    {
        auto e = Edit(doc);
        e->tweenStartSpread[TweenOpacity] = 0.2f;
        e->base[EmitRotation] = 30.0f;
        e->spread[EmitRotation] = 20.0f;
    }
    doc.SetKeepArrangement(true);
    doc.GenerateParticles();
    const std::string before = Shader(doc);
    Edit(doc)->tweenEnd[TweenOpacity] = 0.0f;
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
    EffectDocument doc;
    doc.SeedGenerator(7);
    doc.DeleteContents();
    doc.SetKeepArrangement(true);
    const std::uint32_t first = doc.LayerAt(0).arrangement;
    EXPECT_EQ(first, 7u);
    const std::string before = Shader(doc);
    doc.NewArrangement();
    EXPECT_NE(doc.LayerAt(0).arrangement, first);
    const std::string drawn = Shader(doc);
    EXPECT_NE(drawn, before);
    doc.GenerateParticles();
    EXPECT_EQ(Shader(doc), drawn);
}

}  // namespace
