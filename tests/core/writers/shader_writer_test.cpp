#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "core/writers/export_writers.h"
#include "core/writers/writer_fixtures.h"
#include "core/document/particle_doc.h"
#include "core/model/random_generator.h"
#include "core/platform/number_format.h"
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
    void SetUp() override { RandomGenerator::Seed(1); }
    std::string Export(bool workaround) {
        std::string bytes;
        vexlume::StringSink sink(bytes);
        vexlume::WriteShaderScript(doc, workaround, sink);
        return bytes;
    }
    CParticleDoc doc;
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
    doc.m_nParticles = 0;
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
    doc.m_strMapDir = "";
    doc.m_strEditorImage = "";
    doc.m_strBlend = "GL_ONE GL_ONE";
    const std::string text = Export(false);
    EXPECT_NE(text.find("textures//myeffect_1\r\n"), std::string::npos);
    EXPECT_NE(text.find("qer_editorimage \r\n"), std::string::npos);
    EXPECT_NE(text.find("blendfunc GL_ONE GL_ONE\r\n}\r\n"), std::string::npos);
}

TEST(ParticleStrings, WaveValuesKeepDoublePrecision) {
    CParticleDoc doc;
    CParticle p(&doc);
    p.m_vMove = CVector3(-0.0f, 0.0078125f, 1e30f);
    p.m_fValue[EMIT_LIFE] = 0.001f;
    p.m_fValue[EMIT_SPAWNTIME] = 0.0f;
    p.m_fTweenStart[TWEEN_OPACITY] = 0.1f;
    p.m_fTweenEnd[TWEEN_OPACITY] = 0.3f;
    p.m_fTweenStart[TWEEN_STRETCH] = 2.0f;
    p.m_fTweenEnd[TWEEN_STRETCH] = 0.5f;
    EXPECT_EQ(p.GetMoveString(),
              "-0.000000 0.007813 1000000015047466200000000000000.000000 sawtooth 0 1 0.000000 "
              "999.999953");
    EXPECT_EQ(p.GetWaveString(TWEEN_OPACITY),
              "AlphaGen wave sawtooth 0.100000 0.200000 0.000000 999.999953");
    EXPECT_EQ(p.GetWaveString(TWEEN_STRETCH),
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
    doc.m_particles[0]->m_vMove = CVector3(std::nanf(""), INFINITY, -INFINITY);
    const std::string text = Export(false);
    EXPECT_NE(text.find("deformvertexes move nan inf -inf sawtooth"), std::string::npos);
}

}  // namespace

TEST_F(ShaderWriterTest, ExportShaderWritesTheSameBytesToItsFile) {
    doc.OnNewDocument();
    TempDir dir;
    const std::string path = dir / "out.shader";
    doc.ExportShader(path, true);
    EXPECT_EQ(ReadBytes(path), Export(true));
    EXPECT_EQ(ListFolder(dir.path()), std::vector<std::string>{"out.shader"});
}

// The file as the particle's own text builders describe it, each line end then
// stored as CR LF: an independent account of every byte, for many particles
// and for the longest names the game reads.
TEST_F(ShaderWriterTest, AgreesWithTheParticleTextBuilders) {
    doc.OnNewDocument();
    doc.m_nParticles = 20003;  // many output buffers, and the chunks of two threads
    doc.m_fSpread[EMIT_SPEED] = 30;
    doc.m_fSpread[EMIT_LIFE] = 1.5f;
    doc.m_fTweenEndSpread[TWEEN_STRETCH] = 2;
    doc.m_strTexture = "textures/" + std::string(54, 't');  // 63 characters
    doc.m_strMapDir = "my.map";
    doc.GenerateParticles();
    for (bool workaround : {false, true}) {
        std::string expected = ExpectedShaderHeader();
        for (std::size_t i = 0; i < doc.m_particles.size(); ++i) {
            const CParticle& p = *doc.m_particles[i];
            expected += "textures/" + doc.m_strMapDir + "/" + doc.m_strEffectName + "_" +
                        std::to_string(i + 1) + "\n{\nqer_editorimage " + doc.m_strEditorImage +
                        "\nsurfaceparm noimpact\nsurfaceparm nolightmap\ncull none\n"
                        "surfaceparm trans\nsurfaceparm nonsolid\nsurfaceparm nodlight\n" +
                        (workaround ? "//-UNCMT4RELEASE-//" : "") +
                        "deformvertexes autosprite\ndeformvertexes move " + p.GetMoveString() +
                        "\n" + p.GetStageString() + "}\n\n";
        }
        EXPECT_EQ(Export(workaround), Crlf(expected)) << workaround;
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
    CParticleDoc doc;
    doc.OnNewDocument();
    doc.m_nParticles = 20000;
    doc.GenerateParticles();
    vexlume::test::TempDir dir;
    vexlume::test::WriteBytes(dir / "fx.shader", "old");
    StopAtFirst stop;
    EXPECT_THROW(vexlume::ExportShaderFile(doc, dir / "fx.shader", false, &stop),
                 vexlume::Cancelled);
    EXPECT_THROW(vexlume::ExportPrefabFile(doc, dir / "fx.shader", &stop), vexlume::Cancelled);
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
        CParticleDoc doc;
        doc.m_extras.tweenShape[TWEEN_OPACITY] = c.shape;
        doc.m_extras.tweenShape[TWEEN_STRETCH] = c.shape;
        CParticle p(&doc);
        p.m_fValue[EMIT_LIFE] = 2.0f;
        p.m_fValue[EMIT_SPAWNTIME] = 0.25f;
        p.m_fTweenStart[TWEEN_OPACITY] = 0.2f;
        p.m_fTweenEnd[TWEEN_OPACITY] = 1.0f;
        p.m_fTweenStart[TWEEN_STRETCH] = 2.0f;
        p.m_fTweenEnd[TWEEN_STRETCH] = 0.5f;
        p.m_fTweenStart[TWEEN_BRIGHTNESS] = p.m_fTweenEnd[TWEEN_BRIGHTNESS] = 1.0f;
        EXPECT_EQ(p.GetWaveString(TWEEN_OPACITY), c.opacity);
        EXPECT_EQ(p.GetWaveString(TWEEN_STRETCH), c.stretch);
        // The shapes of the other tweens are their own.
        EXPECT_EQ(p.GetWaveString(TWEEN_BRIGHTNESS),
                  "rgbGen wave sawtooth 1.000000 0.000000 0.250000 0.500000");
        EXPECT_EQ(p.GetRiseString(), "");
    }
}

// The rise is a second move right after the first, up the game's z axis,
// a quarter period late like the In and out shapes.
TEST_F(ShaderWriterTest, TheRiseIsASecondMoveUpTheGamesAxis) {
    MakeWorkedExample(doc);
    const std::string plain = Export(false);
    doc.m_extras.rise = 96.0f;
    doc.m_extras.riseShape = vexlume::TweenShape::SmoothInAndOut;
    const std::string risen = Export(false);
    const CParticle& p = *doc.m_particles[0];
    std::string phase = vexlume::FormatFixed6(double{p.m_fValue[EMIT_SPAWNTIME]} + 0.75);
    std::string frequency = vexlume::FormatFixed6(1.0 / double{p.m_fValue[EMIT_LIFE]});
    const std::string line =
        "deformvertexes move 0.000000 0.000000 96.000000 sin 0.500000 "
        "0.500000 " +
        phase + " " + frequency + "\r\n";
    const std::string move = "deformvertexes move " + p.GetMoveString() + "\r\n";
    const std::size_t at = risen.find(move);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(risen.compare(at + move.size(), line.size(), line), 0);
    EXPECT_EQ(p.GetRiseString() + "\r\n", line.substr(20));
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
    doc.m_extras.noPicmip = true;
    EXPECT_EQ(Export(false), Crlf(expected));

    // As an option of one export, and over many particles (written on two
    // threads): every shader has it, once.
    doc.m_extras.noPicmip = false;
    doc.OnNewDocument();
    doc.m_nParticles = 10000;
    doc.GenerateParticles();
    const std::string plain = Export(false);
    std::string bytes;
    vexlume::StringSink sink(bytes);
    vexlume::WriteShaderScript(doc, false, sink, nullptr, true);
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
