// Streaks: the shader's deform line, the brush that carries the particle's
// path, and the quad the game turns from it, each against values worked
// by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/particle_doc.h"
#include "core/gameroom/room_map.h"
#include "core/streak/streak_face.h"
#include "core/writers/export_checks.h"
#include "core/writers/export_writers.h"
#include "core/writers/writer_fixtures.h"
#include "effect_fixtures.h"

namespace {

using namespace vexlume::test;

// The worked example's record with the deform line given.
std::string WorkedRecord(const std::string& deform) {
    return "textures/mymap/myeffect_1\n{\nqer_editorimage textures/vexlume/editor.tga\n"
           "surfaceparm noimpact\nsurfaceparm nolightmap\ncull none\nsurfaceparm trans\n"
           "surfaceparm nonsolid\nsurfaceparm nodlight\n" +
           deform +
           "\ndeformvertexes move 12.500000 -3.250000 79.000000 sawtooth 0 1 0.250000 0.500000\n"
           "{\nclampmap textures/sfx/fan.tga\ntcMod rotate 90.000000\n"
           "AlphaGen wave sawtooth 1.000000 -1.000000 0.250000 0.500000\n"
           "rgbGen wave sawtooth 1.000000 0.000000 0.250000 0.500000\n"
           "tcMod stretch sawtooth 1.000000 1.000000 0.250000 0.500000\n"
           "blendfunc blend\n}\n}\n\n";
}

// A streak turns its quad about its long axis: "autosprite2" in the place
// of "autosprite", the rest of the record as it was; squares keep theirs.
TEST(StreakShader, TheDeformLineOfEachForm) {
    struct Case {
        float streak;
        bool workaround;
        const char* line;
    };
    const Case cases[] = {
        {0.0f, false, "deformvertexes autosprite"},
        {0.0f, true, "//-UNCMT4RELEASE-//deformvertexes autosprite"},
        {3.0f, false, "deformvertexes autosprite2"},
        {0.5f, true, "//-UNCMT4RELEASE-//deformvertexes autosprite2"},
    };
    for (const Case& c : cases) {
        EffectDocument doc;
        MakeWorkedExample(doc);
        vexlume::Effect effect = doc.GetEffect();
        effect.layers[0].emitter.streak = c.streak;
        doc.SetEffect(std::move(effect));
        std::string bytes;
        vexlume::StringSink sink(bytes);
        vexlume::WriteShaderScript(doc.GetEffect(), c.workaround, sink);
        EXPECT_EQ(bytes, Crlf(ExpectedShaderHeader() + WorkedRecord(c.line))) << c.line;
    }
}

// A particle falling straight down, its streak two widths long: the face
// stands in the x-z plane from z -64 to 192 (256 units, centred on the
// emitter's face centre 64 16 64), 128 wide across x, the texture's top at
// its lower (leading) end.
Particle Falling() {
    Particle p;
    p.move = Vector3(0.0f, 0.0f, -200.0f);
    return p;
}

vexlume::Emitter TwoWidths() {
    vexlume::Emitter e;
    e.streak = 2.0f;
    return e;
}

TEST(StreakFace, AFallingParticlesFace) {
    const vexlume::StreakFace face = vexlume::StreakFaceOf(Falling(), TwoWidths());
    // From the emitter (64 16 64): leading left, leading right, trailing
    // right, trailing left.
    const float corners[4][3] = {{-64, 0, -128}, {64, 0, -128}, {64, 0, 128}, {-64, 0, 128}};
    const float s[4] = {0, 1, 1, 0};
    const float t[4] = {0, 0, 1, 1};
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(face.corners[c][k], corners[c][k]) << c << " " << k;
        // The matrix is written with six decimals: 1/128 as 0.007813.
        EXPECT_NEAR(face.s[c], s[c], 1e-4) << c;
        EXPECT_NEAR(face.t[c], t[c], 1e-4) << c;
    }
}

// The brush as the prefab writes it: its drawn side's three points and
// texture matrix, and the ends that bound it 128 units either way.
TEST(StreakFace, AFallingParticlesBrush) {
    EffectDocument doc;
    doc.OnNewDocument();
    vexlume::Effect effect = doc.GetEffect();
    effect.layers[0].emitter.streak = 2.0f;
    effect.layers[0].particles = {Falling()};
    doc.SetEffect(std::move(effect));
    std::string bytes;
    vexlume::StringSink sink(bytes);
    vexlume::WritePrefab(doc.GetEffect(), sink);
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    auto has = [&](const std::string& text) {
        for (const std::string& line : lines)
            if (line == text + "\r") return true;
        return false;
    };
    // The drawn face through the centre, its normal (p2 - p0) x (p1 - p0)
    // = (0 0 -64) x (64 0 0) = (0 -4096 0): facing -y; s = x / 128 and
    // t = 1/4 - z' / 256 with the compiler's z' = -z.
    EXPECT_TRUE(
        has("( 64.000000 16.000000 64.000000 ) ( 128.000000 16.000000 64.000000 ) "
            "( 64.000000 16.000000 0.000000 ) ( ( 0.007813 0.000000 0.000000 ) "
            "( 0.000000 -0.003906 0.250000 ) ) mymap/myeffect_1 0 0 0"))
        << bytes;
    // The leading end at z = -64, facing down; the trailing one at 192.
    EXPECT_TRUE(
        has("( 64.000000 16.000000 -64.000000 ) ( 64.000000 -48.000000 -64.000000 ) "
            "( 128.000000 16.000000 -64.000000 ) ( ( 0.031250 0 0 ) ( 0 0.031250 0 ) ) "
            "common/nodraw 0 0 0"))
        << bytes;
    EXPECT_TRUE(
        has("( 64.000000 16.000000 192.000000 ) ( 128.000000 16.000000 192.000000 ) "
            "( 64.000000 -48.000000 192.000000 ) ( ( 0.031250 0 0 ) ( 0 0.031250 0 ) ) "
            "common/nodraw 0 0 0"))
        << bytes;
}

// The game's turn of the face for views along +y and along -y: the long
// axis kept (z from -128 to 128), the short edges across the view; each
// short edge's corners go to the sides the compiler's triangle order
// names, so the quad stays whole and the texture's left and right follow
// the view.
TEST(StreakFace, TheGameTurnsTheFaceToTheView) {
    const float face[4][3] = {{-64, 0, -128}, {64, 0, -128}, {64, 0, 128}, {-64, 0, 128}};
    struct Case {
        double forward[3];
        float out[4][3];
    };
    const Case cases[] = {
        // major (0 0 256) x forward (0 1 0) = (-256 0 0): minor -x; edge 0-1
        // runs 0 to 1 in the triangles (3 0 2) (2 0 1), so corner 0 goes
        // to minus the minor; edge 2-3 does not, so corner 2 goes to plus.
        {{0, 1, 0}, {{64, 0, -128}, {-64, 0, -128}, {-64, 0, 128}, {64, 0, 128}}},
        {{0, -1, 0}, {{-64, 0, -128}, {64, 0, -128}, {64, 0, 128}, {-64, 0, 128}}},
        // Looking along +x: the quad turns to lie across y.
        {{1, 0, 0}, {{0, -64, -128}, {0, 64, -128}, {0, 64, 128}, {0, -64, 128}}},
    };
    for (const Case& c : cases) {
        float out[4][3];
        vexlume::Autosprite2(face, c.forward, out);
        for (int v = 0; v < 4; ++v)
            for (int k = 0; k < 3; ++k)
                EXPECT_FLOAT_EQ(out[v][k], c.out[v][k])
                    << c.forward[0] << " " << c.forward[1] << " corner " << v << " " << k;
    }
}

// A particle that does not move stands upright, and a streak shorter than
// it is wide keeps its direction across the short edges.
TEST(StreakFace, StillAndShortStreaks) {
    Particle still;
    still.move = Vector3(0.0f, 0.0f, 0.0f);
    vexlume::Emitter e;
    e.streak = 0.5f;
    const vexlume::StreakFace face = vexlume::StreakFaceOf(still, e);
    EXPECT_EQ(face.along[2], 1.0);
    // 64 units long (z -32 to 32), 128 wide.
    EXPECT_EQ(face.corners[0][2], 32.0f);
    EXPECT_EQ(face.corners[2][2], -32.0f);
    EXPECT_EQ(face.corners[1][0] - face.corners[0][0], 128.0f);
    float out[4][3];
    vexlume::Autosprite2(face.corners, {0.0, 1.0, 0.0}, out);
    // Still 64 long and 128 wide, whatever the order of its corners.
    EXPECT_FLOAT_EQ(std::abs(out[0][2] - out[3][2]), 64.0f);
    EXPECT_FLOAT_EQ(std::abs(out[0][0] - out[1][0]), 128.0f);
}

}  // namespace

namespace {

// An export of the brushes alone draws no particles for squares (their
// brushes are all alike) but must for streaks, whose brushes follow their
// paths.
TEST(StreakFace, ABrushesOnlyExportDrawsTheStreaksPaths) {
    EffectDocument streaks;
    streaks.OnNewDocument();
    Edit(streaks)->streak = 2.0f;
    EffectDocument squares;
    squares.OnNewDocument();
    EffectDocument doc;
    doc.countOnly = true;
    LoadBytes(doc, SavedBytes(streaks));
    EXPECT_EQ(doc.Particles().size(), 10u);
    LoadBytes(doc, SavedBytes(squares));
    EXPECT_TRUE(doc.Particles().empty());
}

}  // namespace

namespace {

// Test in Game's room holds a streak's face as the prefab's brush makes it:
// along the path, textured from the brush's matrix, in the compiler's strip.
TEST(StreakFace, TestInGamesRoomHoldsTheStreaksFace) {
    vexlume::Effect effect;
    effect.layers[0].emitter = TwoWidths();
    effect.layers[0].particles = {Falling()};
    const std::vector<vexlume::RoomFace> faces = vexlume::EffectRoomFaces(effect);
    ASSERT_EQ(faces.size(), 1u);
    const float corners[4][3] = {{0, 16, -64}, {128, 16, -64}, {128, 16, 192}, {0, 16, 192}};
    const std::int32_t strip[6] = {3, 0, 2, 2, 0, 1};
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(faces[0].corners[c][k], corners[c][k]);
        EXPECT_NEAR(faces[0].st[c][1], c < 2 ? 0.0 : 1.0, 1e-4);
    }
    for (int k = 0; k < 6; ++k) EXPECT_EQ(faces[0].triangles[k], strip[k]);
}

}  // namespace

namespace {

// The axial brush form cannot lay a streak's texture along its path: such
// an export is refused with the layer's name, before any brush is written.
TEST(StreakFace, TheAxialFormRefusesStreaks) {
    vexlume::Effect effect;
    effect.layers[0].name = "Rain";
    effect.layers[0].emitter = TwoWidths();
    effect.layers[0].particles = {Falling()};
    std::string bytes;
    vexlume::StringSink sink(bytes);
    vexlume::BrushPlacement axial;
    axial.format = vexlume::BrushFormat::Axial;
    try {
        vexlume::WritePrefab(effect, sink, nullptr, false, {}, axial);
        ADD_FAILURE() << "the axial form took a streak";
    } catch (const vexlume::UnreadableNameError& error) {
        EXPECT_NE(error.Message().find("\"Rain\" is drawn as streaks"), std::string::npos)
            << error.Message();
    }
    EXPECT_EQ(bytes.find("brush"), std::string::npos);
    // In brush primitives it is written.
    bytes.clear();
    vexlume::StringSink again(bytes);
    vexlume::WritePrefab(effect, again);
    EXPECT_NE(bytes.find("brushDef"), std::string::npos);
}

}  // namespace
