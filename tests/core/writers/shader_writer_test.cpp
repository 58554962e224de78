#include <gtest/gtest.h>

#include <functional>

#include <clocale>
#include <cmath>

#include "core/document/particle_doc.h"
#include "core/writers/export_checks.h"
#include "core/writers/export_writers.h"
#include "core/writers/writer_fixtures.h"
#include "effect_fixtures.h"
#include "test_support.h"

namespace {

using namespace vexlume::test;

const char* const kWorkedShader = R"(textures/mymap/myeffect_1
{
qer_editorimage textures/vexlume/editor.tga
surfaceparm noimpact
surfaceparm nolightmap
cull none
surfaceparm trans
surfaceparm nonsolid
surfaceparm nodlight
deformvertexes autosprite
deformvertexes move 12.500000 -3.250000 79.000000 sawtooth 0 1 0.250000 0.500000
{
clampmap textures/sfx/fan.tga
tcMod rotate 90.000000
AlphaGen wave sawtooth 1.000000 -1.000000 0.250000 0.500000
rgbGen wave sawtooth 1.000000 0.000000 0.250000 0.500000
tcMod stretch sawtooth 1.000000 1.000000 0.250000 0.500000
blendfunc blend
}
}

)";

class ShaderWriterTest : public ::testing::Test {
protected:
    std::string Export(bool workaround) {
        std::string bytes;
        vexlume::StringSink sink(bytes);
        vexlume::WriteShaderScript(doc.GetEffect(), workaround, sink);
        return bytes;
    }
    // The only particle of the worked example, changed.
    void SetParticle(const Particle& p) { SetParticles(doc, {p}); }
    EffectDocument doc;
};

TEST_F(ShaderWriterTest, WorkedExampleByteForByte) {
    MakeWorkedExample(doc);
    EXPECT_EQ(Export(false), Crlf(ExpectedShaderHeader() + kWorkedShader));
}

TEST_F(ShaderWriterTest, WorkaroundChangesOnlyTheAutospriteLine) {
    MakeWorkedExample(doc);
    std::string expected = ExpectedShaderHeader() + kWorkedShader;
    const std::string plain = "\ndeformvertexes autosprite\n";
    expected.replace(expected.find(plain), plain.size(),
                     "\n//-UNCMT4RELEASE-//deformvertexes autosprite\n");
    EXPECT_EQ(Export(true), Crlf(expected));
}

TEST_F(ShaderWriterTest, NoParticlesGiveTheHeaderAlone) {
    doc.OnNewDocument();
    Edit(doc)->particleCount = 0;
    doc.GenerateParticles();
    EXPECT_EQ(Export(false), Crlf(ExpectedShaderHeader()));
    EXPECT_EQ(Export(true), Crlf(ExpectedShaderHeader()));
}

TEST_F(ShaderWriterTest, TenParticlesNumberedFromOne) {
    doc.OnNewDocument();
    const std::string text = Export(false);
    for (int i = 1; i <= 10; ++i)
        EXPECT_NE(text.find("\r\ntextures/mymap/myeffect_" + std::to_string(i) + "\r\n{\r\n"),
                  std::string::npos)
            << i;
    EXPECT_EQ(text.find("myeffect_0"), std::string::npos);
    EXPECT_EQ(text.find("myeffect_11"), std::string::npos);
    // Every line feed is preceded by CR, and the file ends with an empty line.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_EQ(text[at - 1], '\r') << at;
    EXPECT_EQ(text.substr(text.size() - 8), "}\r\n}\r\n\r\n");
}

TEST_F(ShaderWriterTest, StringsAreWrittenAsTheyAre) {
    MakeWorkedExample(doc);
    {
        auto e = Edit(doc);
        e->mapDir = "";
        e->editorImage = "";
        e->blend = "GL_ONE GL_ONE";
    }
    const std::string text = Export(false);
    EXPECT_NE(text.find("textures//myeffect_1\r\n"), std::string::npos);
    EXPECT_NE(text.find("qer_editorimage \r\n"), std::string::npos);
    EXPECT_NE(text.find("blendfunc GL_ONE GL_ONE\r\n}\r\n"), std::string::npos);
}

TEST(ParticleStrings, WaveValuesKeepDoublePrecision) {
    const vexlume::Emitter emitter;
    Particle p;
    p.move = Vector3(-0.0f, 0.0078125f, 1e30f);
    p.value[EmitLife] = 0.001f;
    p.value[EmitSpawnTime] = 0.0f;
    p.tweenStart[TweenOpacity] = 0.1f;
    p.tweenEnd[TweenOpacity] = 0.3f;
    p.tweenStart[TweenStretch] = 2.0f;
    p.tweenEnd[TweenStretch] = 0.5f;
    EXPECT_EQ(vexlume::GetMoveString(p, emitter),
              "-0.000000 0.007813 1000000015047466200000000000000.000000 sawtooth 0 1 0.000000 "
              "999.999953");
    EXPECT_EQ(vexlume::GetWaveString(p, emitter, TweenOpacity),
              "AlphaGen wave sawtooth 0.100000 0.200000 0.000000 999.999953");
    EXPECT_EQ(vexlume::GetWaveString(p, emitter, TweenStretch),
              "tcMod stretch sawtooth 2.000000 -1.500000 0.000000 999.999953");
}

TEST_F(ShaderWriterTest, TheLocaleNeverReachesTheNumbers) {
    MakeWorkedExample(doc);
    const std::string before = Export(false);
    const char* previous = std::setlocale(LC_ALL, nullptr);
    std::string saved = previous ? previous : "C";
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the test set-up generates de_DE.UTF-8; run scripts/install-deps";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    const std::string during = Export(false);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(during, before);
}

TEST_F(ShaderWriterTest, NotANumberAndInfinityAreSpelledOut) {
    MakeWorkedExample(doc);
    Particle p = WorkedParticle();
    p.move = Vector3(std::nanf(""), INFINITY, -INFINITY);
    SetParticle(p);
    const std::string text = Export(false);
    EXPECT_NE(text.find("deformvertexes move nan inf -inf sawtooth"), std::string::npos);
}

}  // namespace

TEST_F(ShaderWriterTest, ExportShaderWritesTheSameBytesToItsFile) {
    doc.OnNewDocument();
    TempDir dir;
    const std::string path = dir / "out.shader";
    vexlume::ExportShader(doc.GetEffect(), path, true, doc.FileSystemInUse());
    EXPECT_EQ(ReadBytes(path), Export(true));
    EXPECT_EQ(ListFolder(dir.path()), std::vector<std::string>{"out.shader"});
}

// The file as the particle's own text builders describe it, each line end then
// stored as CR LF: an independent account of every byte, for many particles
// and for the longest names the game reads; with every shape, a rise of each
// shape, and values with no spread at all (the same numbers in every
// record, which the writer copies rather than writes anew).
TEST_F(ShaderWriterTest, AgreesWithTheParticleTextBuilders) {
    using vexlume::TweenShape;
    const struct {
        const char* what;
        int particles;
        std::function<void(vexlume::Emitter&)> set;
    } variants[] = {
        {"lines, spread", 20003,  // many output buffers, and the chunks of two threads
         [](vexlume::Emitter& e) {
             e.spread[EmitSpeed] = 30;
             e.spread[EmitLife] = 1.5f;
             e.tweenEndSpread[TweenStretch] = 2;
         }},
        {"shapes, smooth rise", 3001,
         [](vexlume::Emitter& e) {
             e.tweenShape[0] = TweenShape::InAndOut;
             e.tweenShape[1] = TweenShape::SmoothInAndOut;
             e.tweenShape[2] = TweenShape::Step;
             e.rise = 37.5f;
             e.riseShape = TweenShape::SmoothInAndOut;
             e.spread[EmitLife] = 0.5f;
         }},
        {"step, rise in and out, no spread", 3001,
         [](vexlume::Emitter& e) {
             e.tweenShape[1] = TweenShape::Step;
             e.rise = -12.0f;
             e.spread[EmitSpeed] = 0;
             e.spread[EmitLife] = 0;
             e.spread[EmitSpawnTime] = 0;
             e.spread[EmitRotation] = 0;
             for (int k = 0; k < 3; ++k) e.tweenStartSpread[k] = e.tweenEndSpread[k] = 0;
         }},
    };
    for (const auto& variant : variants) {
        doc.OnNewDocument();
        {
            auto e = Edit(doc);
            e->particleCount = variant.particles;
            e->texture = "textures/" + std::string(54, 't');  // 63 characters
            e->mapDir = "my.map";
            variant.set(*e);
        }
        doc.GenerateParticles();
        const vexlume::Emitter& emitter = doc.Params();
        for (bool workaround : {false, true}) {
            std::string expected = ExpectedShaderHeader();
            for (std::size_t i = 0; i < doc.Particles().size(); ++i) {
                const Particle& p = doc.Particles()[i];
                const std::string rise = vexlume::GetRiseString(p, emitter);
                expected += "textures/" + emitter.mapDir + "/" + emitter.effectName + "_" +
                            std::to_string(i + 1) + "\n{\nqer_editorimage " + emitter.editorImage +
                            "\nsurfaceparm noimpact\nsurfaceparm nolightmap\ncull none\n"
                            "surfaceparm trans\nsurfaceparm nonsolid\nsurfaceparm nodlight\n" +
                            (workaround ? "//-UNCMT4RELEASE-//" : "") +
                            "deformvertexes autosprite\ndeformvertexes move " +
                            vexlume::GetMoveString(p, emitter) + "\n" +
                            (rise.empty() ? "" : "deformvertexes move " + rise + "\n") +
                            vexlume::GetStageString(p, emitter) + "}\n\n";
            }
            EXPECT_EQ(Export(workaround), Crlf(expected)) << variant.what << " " << workaround;
        }
    }
}

namespace {

// A stopped export leaves the old file byte for byte and no temporary.
TEST(CancelledExport, LeavesTheOldFile) {
    struct StopAtFirst final : vexlume::Progress {
        int reports = 0;
        bool Report(std::size_t done, std::size_t total) override {
            ++reports;
            EXPECT_LT(done, total);
            return false;
        }
    };
    EffectDocument doc;
    doc.OnNewDocument();
    vexlume::test::Edit(doc)->particleCount = 20000;
    doc.GenerateParticles();
    vexlume::test::TempDir dir;
    vexlume::test::WriteBytes(dir / "fx.shader", "old");
    StopAtFirst stop;
    EXPECT_THROW(vexlume::ExportShader(doc.GetEffect(), dir / "fx.shader", false,
                                       vexlume::RealFileSystem(), &stop),
                 vexlume::Cancelled);
    EXPECT_THROW(
        vexlume::ExportPrefab(doc.GetEffect(), dir / "fx.shader", vexlume::RealFileSystem(), &stop),
        vexlume::Cancelled);
    EXPECT_EQ(stop.reports, 2);
    EXPECT_EQ(vexlume::test::ReadBytes(dir / "fx.shader"), "old");
    EXPECT_EQ(vexlume::test::ListFolder(dir.path()), std::vector<std::string>{"fx.shader"});
}

}  // namespace

// Each shape's wave words, base and amplitude around the start and end
// values, and its phase; Line is the lines above, byte for byte.
TEST(ParticleStrings, TheLinesEachShapeWrites) {
    const struct {
        vexlume::TweenShape shape;
        const char* opacity;
        const char* stretch;
    } cases[] = {
        {vexlume::TweenShape::Line, "AlphaGen wave sawtooth 0.200000 0.800000 0.250000 0.500000",
         "tcMod stretch sawtooth 2.000000 -1.500000 0.250000 0.500000"},
        {vexlume::TweenShape::InAndOut,
         "AlphaGen wave triangle 0.600000 0.400000 1.000000 0.500000",
         "tcMod stretch triangle 1.250000 -0.750000 1.000000 0.500000"},
        {vexlume::TweenShape::SmoothInAndOut,
         "AlphaGen wave sin 0.600000 0.400000 1.000000 0.500000",
         "tcMod stretch sin 1.250000 -0.750000 1.000000 0.500000"},
        {vexlume::TweenShape::Step, "AlphaGen wave square 0.600000 -0.400000 0.250000 0.500000",
         "tcMod stretch square 1.250000 0.750000 0.250000 0.500000"},
    };
    for (const auto& c : cases) {
        vexlume::Emitter emitter;
        emitter.tweenShape[TweenOpacity] = c.shape;
        emitter.tweenShape[TweenStretch] = c.shape;
        Particle p;
        p.value[EmitLife] = 2.0f;
        p.value[EmitSpawnTime] = 0.25f;
        p.tweenStart[TweenOpacity] = 0.2f;
        p.tweenEnd[TweenOpacity] = 1.0f;
        p.tweenStart[TweenStretch] = 2.0f;
        p.tweenEnd[TweenStretch] = 0.5f;
        p.tweenStart[TweenBrightness] = p.tweenEnd[TweenBrightness] = 1.0f;
        EXPECT_EQ(vexlume::GetWaveString(p, emitter, TweenOpacity), c.opacity);
        EXPECT_EQ(vexlume::GetWaveString(p, emitter, TweenStretch), c.stretch);
        // The shapes of the other tweens are their own.
        EXPECT_EQ(vexlume::GetWaveString(p, emitter, TweenBrightness),
                  "rgbGen wave sawtooth 1.000000 0.000000 0.250000 0.500000");
        EXPECT_EQ(vexlume::GetRiseString(p, emitter), "");
    }
}

// The rise is a second move right after the first, up the game's z axis,
// a quarter period late like the In and out shapes.
TEST_F(ShaderWriterTest, TheRiseIsASecondMoveUpTheGamesAxis) {
    MakeWorkedExample(doc);
    const std::string plain = Export(false);
    {
        auto e = Edit(doc);
        e->rise = 96.0f;
        e->riseShape = vexlume::TweenShape::SmoothInAndOut;
    }
    const std::string risen = Export(false);
    const Particle& p = doc.Particles()[0];
    // The worked particle: spawn time 0.25 and a life of 2 s, so the wave
    // starts a quarter period late at 0.25 + 0.75 = 1 and runs at 1/2 a
    // second; the rise right after the particle's own move.
    const std::string moves =
        "deformvertexes move 12.500000 -3.250000 79.000000 sawtooth 0 1 0.250000 0.500000\r\n"
        "deformvertexes move 0.000000 0.000000 96.000000 sin 0.500000 0.500000 1.000000 "
        "0.500000\r\n";
    EXPECT_NE(risen.find(moves), std::string::npos) << risen;
    EXPECT_EQ(vexlume::GetRiseString(p, doc.Params()),
              "0.000000 0.000000 96.000000 sin 0.500000 0.500000 1.000000 0.500000");
    // Every shader has it, and nothing else changed.
    std::string back = risen;
    for (std::size_t k = back.find("deformvertexes move 0.000000 0.000000 96");
         k != std::string::npos; k = back.find("deformvertexes move 0.000000 0.000000 96", k)) {
        const std::size_t end = back.find("\r\n", k);
        back.erase(k, end + 2 - k);
    }
    EXPECT_EQ(back, plain);
}

namespace {

// Full texture detail: a nopicmip line in every shader, after the surface
// flags; without it, the bytes of before.
TEST_F(ShaderWriterTest, FullTextureDetailWritesNopicmipInEveryShader) {
    MakeWorkedExample(doc);
    std::string expected = ExpectedShaderHeader() + kWorkedShader;
    const std::string flags = "surfaceparm nodlight\n";
    expected.insert(expected.find(flags) + flags.size(), "nopicmip\n");
    doc.SetNoPicmip(true);
    EXPECT_EQ(Export(false), Crlf(expected));

    // As an option of one export, and over many particles (written on two
    // threads): every shader has it, once.
    doc.SetNoPicmip(false);
    doc.OnNewDocument();
    Edit(doc)->particleCount = 10000;
    doc.GenerateParticles();
    const std::string plain = Export(false);
    std::string bytes;
    vexlume::StringSink sink(bytes);
    vexlume::WriteShaderScript(doc.GetEffect(), false, sink, nullptr, true);
    std::size_t count = 0;
    std::string back = bytes;
    for (std::size_t at = back.find("nopicmip\r\n"); at != std::string::npos;
         at = back.find("nopicmip\r\n", at)) {
        back.erase(at, 10);
        ++count;
    }
    EXPECT_EQ(count, 10000u);
    EXPECT_EQ(back, plain);
}

}  // namespace

namespace {

// Every visible layer's shaders in the layers' order, each with its own
// emitter's lines, a later layer's names carrying the layer's name (what a
// shader name cannot hold written as "_"); a hidden layer is left out
// unless it is the one layer chosen.
TEST(ShaderWriterLayers, EachVisibleLayerInItsOrder) {
    EffectDocument doc;
    MakeWorkedExample(doc);
    vexlume::Effect effect = doc.GetEffect();
    vexlume::Layer sparks;
    sparks.name = "Hot sparks";
    sparks.emitter.texture = "textures/sfx/spark.tga";
    sparks.emitter.tweenShape[TweenOpacity] = vexlume::TweenShape::Step;
    sparks.particles = {WorkedParticle(), WorkedParticle()};
    vexlume::Layer hidden;
    hidden.name = "Hidden";
    hidden.hidden = true;
    hidden.particles = {WorkedParticle()};
    effect.layers.push_back(sparks);
    effect.layers.push_back(hidden);
    auto script = [&](vexlume::LayerChoice choice) {
        std::string bytes;
        vexlume::StringSink sink(bytes);
        vexlume::WriteShaderScript(effect, false, sink, nullptr, false, choice);
        return bytes;
    };
    auto shader = [](const std::string& name, const Particle& p, const vexlume::Emitter& e) {
        return name + "\n{\nqer_editorimage " + e.editorImage +
               "\nsurfaceparm noimpact\nsurfaceparm nolightmap\ncull none\n"
               "surfaceparm trans\nsurfaceparm nonsolid\nsurfaceparm nodlight\n"
               "deformvertexes autosprite\ndeformvertexes move " +
               vexlume::GetMoveString(p, e) + "\n" + vexlume::GetStageString(p, e) + "}\n\n";
    };
    const std::string all = script({});
    EXPECT_EQ(
        all,
        Crlf(ExpectedShaderHeader() + kWorkedShader +
             shader("textures/mymap/myeffect_Hot_sparks_1", sparks.particles[0], sparks.emitter) +
             shader("textures/mymap/myeffect_Hot_sparks_2", sparks.particles[1], sparks.emitter)));
    EXPECT_NE(all.find("AlphaGen wave square"), std::string::npos);
    EXPECT_NE(all.find("clampmap textures/sfx/spark.tga"), std::string::npos);
    EXPECT_EQ(script({2}),
              Crlf(ExpectedShaderHeader() + shader("textures/mymap/myeffect_Hidden_1",
                                                   hidden.particles[0], hidden.emitter)));
    EXPECT_EQ(script({0}), Crlf(ExpectedShaderHeader() + kWorkedShader));
}

// Two layers whose shaders the game would take for the same (it ignores
// their letter case) are refused before a byte is written.
TEST(ShaderWriterLayers, LayersWhoseNamesMeetAreRefused) {
    vexlume::Effect effect;
    effect.layers[0].particles = {WorkedParticle()};
    vexlume::Layer a, b;
    a.name = "Smoke";
    b.name = "SMOKE";
    a.particles = b.particles = {WorkedParticle()};
    effect.layers.push_back(a);
    effect.layers.push_back(b);
    std::string bytes;
    vexlume::StringSink sink(bytes);
    try {
        vexlume::WriteShaderScript(effect, false, sink);
        FAIL() << "no error";
    } catch (const vexlume::UnreadableNameError& e) {
        EXPECT_NE(e.Message().find("\"Smoke\" and \"SMOKE\""), std::string::npos) << e.Message();
    }
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
