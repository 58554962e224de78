/*
 * Checks the prefab writer byte for byte against a hand-written brush text. Each test sets up the
 * fixture's EffectDocument, changes its emitter through Edit, and compares what WritePrefab puts
 * into a StringSink with an expected text built from PrefabHead, copies of kFirstBrush and a
 * closing brace. That text is written with plain line feeds and passed through Crlf, and "// EOF"
 * is appended afterwards, so the file ends with no line end. Two tests check that the file export
 * and a counting-only document give those same bytes.
 */
#include <gtest/gtest.h>

#include "core/document/particle_doc.h"
#include "core/writers/export_writers.h"
#include "core/writers/writer_fixtures.h"
#include "effect_fixtures.h"
#include "test_support.h"

namespace {

using namespace vexlume::test;

// Opens the one func_group entity that holds every brush; the "}\n" added after the last brush
// closes it, so an effect without particles still gives an empty entity.
const char* const kEntityStart = "{\n\"classname\" \"func_group\"\n";

// The brush of particle 1 at the emitter has five common/nodraw faces and one face carrying the
// particle's shader. The other tests copy it and change only "Particle 1" and "myeffect_1", both
// ten characters long, which their replace calls rely on.
const char* const kFirstBrush = R"(// Particle 1
{
brushDef
{
( 128 16 0 ) ( 0 16 0 ) ( 0 0 0 ) ( ( 0.031250 0 0 ) ( 0 0.031250 -0.000000 ) ) common/nodraw 0 0 0
( 0 0 128 ) ( 0 16 128 ) ( 128 16 128 ) ( ( 0.031250 0 0 ) ( 0 0.031250 -0.000000 ) ) common/nodraw 0 0 0
( 0 0 64 ) ( 128 0 64 ) ( 128 0 0 ) ( ( 0.031250 0 0 ) ( 0 0.031250 0 ) ) common/nodraw 0 0 0
( 128 0 64 ) ( 128 16 64 ) ( 128 16 0 ) ( ( 0.031250 0 0 ) ( 0 0.031250 0 ) ) common/nodraw 0 0 0
( 0 16 64 ) ( 0 0 64 ) ( 0 0 0 ) ( ( 0.031250 -0.000000 -0.000000 ) ( 0 0.031250 0 ) ) common/nodraw 0 0 0
( 128 16 64 ) ( 0 16 64 ) ( 0 16 0 ) ( ( 0.007813 0 -0.000000 ) ( 0 0.007813 -0.000000 ) ) mymap/myeffect_1 0 0 0
}
}
)";

class PrefabWriterTest : public ::testing::Test {
protected:
    std::string Export() {
        std::string bytes;
        vexlume::StringSink sink(bytes);
        vexlume::WritePrefab(doc.GetEffect(), sink);
        return bytes;
    }
    EffectDocument doc;
};

std::string PrefabHead() {
    return ExpectedHeader() + "// Import this prefab into Radiant using Edit->Load Prefab\n\n" +
           kEntityStart;
}

TEST_F(PrefabWriterTest, OneParticleByteForByte) {
    MakeWorkedExample(doc);
    EXPECT_EQ(Export(), Crlf(PrefabHead() + kFirstBrush + "}\n") + "// EOF");
}

TEST_F(PrefabWriterTest, NoParticlesGiveAnEmptyEntity) {
    doc.OnNewDocument();
    Edit(doc)->particleCount = 0;
    doc.GenerateParticles();
    EXPECT_EQ(Export(), Crlf(PrefabHead() + "}\n") + "// EOF");
}

TEST_F(PrefabWriterTest, BrushesDifferOnlyInTheirNumber) {
    doc.OnNewDocument();
    const std::string text = Export();
    std::string expected = PrefabHead();
    for (int i = 1; i <= 10; ++i) {
        std::string brush = kFirstBrush;
        // For i = 12 the ten characters "Particle 1" become "Particle 12", and the next line
        // renames the face's shader the same way.
        brush.replace(brush.find("Particle 1"), 10, "Particle " + std::to_string(i));
        brush.replace(brush.find("myeffect_1"), 10, "myeffect_" + std::to_string(i));
        expected += brush;
    }
    EXPECT_EQ(text, Crlf(expected + "}\n") + "// EOF");
}

TEST_F(PrefabWriterTest, EmptyMapFolderIsWrittenAsItIs) {
    MakeWorkedExample(doc);
    // An empty map folder gives a shader name that starts with "/" rather than a default folder.
    Edit(doc)->mapDir = "";
    EXPECT_NE(Export().find(") ) /myeffect_1 0 0 0\r\n"), std::string::npos);
}

TEST_F(PrefabWriterTest, ManyBrushesKeepEveryByte) {
    doc.OnNewDocument();
    {
        auto e = Edit(doc);
        e->particleCount = 2000;  // well past one output buffer
        e->effectName = "a_b";
    }
    doc.GenerateParticles();
    std::string expected = PrefabHead();
    for (int i = 1; i <= 2000; ++i) {
        std::string brush = kFirstBrush;
        brush.replace(brush.find("Particle 1"), 10, "Particle " + std::to_string(i));
        // The effect name replaces "myeffect" whole while the map folder stays mymap, so particle
        // 7's face reads mymap/a_b_7.
        brush.replace(brush.find("myeffect_1"), 10, "a_b_" + std::to_string(i));
        expected += brush;
    }
    EXPECT_EQ(Export(), Crlf(expected + "}\n") + "// EOF");
}

// A document that only counts its particles writes the prefab of the drawn
// ones, and leaves the generator where drawing them leaves it, kept
// arrangement or not.
TEST_F(PrefabWriterTest, CountedParticlesWriteTheDrawnOnesPrefab) {
    for (bool kept : {false, true}) {
        doc.SeedGenerator(77);
        doc.OnNewDocument();
        Edit(doc)->particleCount = 9000;
        doc.SetKeepArrangement(kept);
        doc.GenerateParticles();
        const std::string drawn = Export();
        const std::uint32_t afterDrawing = doc.GeneratorState();

        // A second document built from the same seed and settings that only counts: it holds no
        // particles, yet it reports 9000 and leaves the generator where drawing left it.
        EffectDocument counted;
        counted.countOnly = true;
        counted.SeedGenerator(77);
        counted.OnNewDocument();
        Edit(counted)->particleCount = 9000;
        counted.SetKeepArrangement(kept);
        counted.GenerateParticles();
        EXPECT_TRUE(counted.Particles().empty());
        EXPECT_EQ(counted.ExportedParticleCount(), 9000u);
        EXPECT_EQ(counted.GeneratorState(), afterDrawing) << kept;
        std::string bytes;
        vexlume::StringSink sink(bytes);
        // With its fourth argument true, the writer must give exactly the bytes of the drawn
        // document.
        vexlume::WritePrefab(counted.GetEffect(), sink, nullptr, true);
        EXPECT_EQ(bytes, drawn) << kept;
    }
}

TEST_F(PrefabWriterTest, ExportPrefabWritesTheSameBytesToItsFile) {
    doc.OnNewDocument();
    TempDir dir;
    const std::string path = dir / "out.pfb";
    vexlume::ExportPrefab(doc.GetEffect(), path, doc.FileSystemInUse());
    EXPECT_EQ(ReadBytes(path), Export());
}

}  // namespace
