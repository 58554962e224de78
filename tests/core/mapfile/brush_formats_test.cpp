/*
 * Checks the two brush formats that a prefab export can write, primitives and axial, by reading
 * the written text back with the tests' own brush reader. The fixture makes a new document with
 * five generated particles. Prefab writes the effect into a string under a given placement, and
 * Read parses that string, failing the case if the reader reports a problem. The tests compare the
 * axial sides plane by plane with the primitives sides, check that each axial texture lies in its
 * side's plane, and check that a placement moves every brush along with the emitter.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/document/particle_doc.h"
#include "core/mapfile/brush_reading.h"
#include "core/mapfile/particle_brush.h"
#include "core/writers/export_writers.h"
#include "effect_fixtures.h"
#include "test_support.h"

namespace {

using namespace vexlume::test;
using vexlume::BrushFormat;
using vexlume::BrushPlacement;

class BrushFormatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.OnNewDocument();
        Edit(doc)->particleCount = 5;
        doc.GenerateParticles();
    }
    std::string Prefab(const BrushPlacement& placement = {}) {
        std::string bytes;
        vexlume::StringSink sink(bytes);
        vexlume::WritePrefab(doc.GetEffect(), sink, nullptr, false, {}, placement);
        return bytes;
    }
    std::vector<ReadBrush> Read(const std::string& text, bool axial) {
        std::string problem;
        std::vector<ReadBrush> brushes = ReadBrushes(text, axial, problem);
        EXPECT_EQ(problem, "");
        return brushes;
    }
    EffectDocument doc;
};

TEST_F(BrushFormatsTest, AxialPrefabHasThePrimitivePrefabsPlanesAndTextures) {
    const std::string primitives = Prefab();
    const std::string axial = Prefab({BrushFormat::Axial, {}});
    EXPECT_EQ(axial.find("brushDef"), std::string::npos);
    // The same head and entity, the same end.
    EXPECT_EQ(axial.substr(0, axial.find("// Particle 1")),
              primitives.substr(0, primitives.find("// Particle 1")));
    // The last nine bytes are the closing brace, CR LF and the end marker, so the text ends
    // without a line break after the marker.
    EXPECT_EQ(axial.substr(axial.size() - 9), "}\r\n// EOF");

    const std::vector<ReadBrush> expected = Read(primitives, false);
    const std::vector<ReadBrush> brushes = Read(axial, true);
    // There is one brush per particle, with six sides each. Sides are compared by index, so both
    // writers must emit them in the same order.
    ASSERT_EQ(expected.size(), 5u);
    ASSERT_EQ(brushes.size(), expected.size());
    for (std::size_t b = 0; b < brushes.size(); ++b) {
        SCOPED_TRACE("brush " + std::to_string(b + 1));
        ASSERT_EQ(brushes[b].sides.size(), 6u);
        EXPECT_TRUE(IsClosed(brushes[b]));
        for (std::size_t s = 0; s < 6; ++s) {
            const ReadSide& side = brushes[b].sides[s];
            const ReadSide& want = expected[b].sides[s];
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(side.normal[k], want.normal[k], 1e-9);
            EXPECT_NEAR(side.distance, want.distance, 1e-9);
            EXPECT_EQ(side.texture, want.texture);
        }
        // The sixth side carries the particle's own texture, numbered from 1 rather than from the
        // brush index b.
        EXPECT_EQ(brushes[b].sides[5].texture, "mymap/myeffect_" + std::to_string(b + 1));
    }
}

// The axial sides as the map compiler turns them into texture axes: the
// axis pair of the base direction nearest the side's normal, divided by
// the scales. Every side must get a texture that lies in its own plane,
// unturned, at a scale that is not zero (the compiler would take 1).
TEST_F(BrushFormatsTest, AxialSidesGiveTextureAxesInTheirPlanes) {
    // Each row holds a base direction and its two texture axes, in pairs of opposite directions:
    // +Z, -Z, +X, -X, +Y, -Y.
    const double baseAxes[6][3][3] = {
        {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    for (const ReadBrush& brush : Read(Prefab({BrushFormat::Axial, {}}), true)) {
        for (const ReadSide& side : brush.sides) {
            // The five axial numbers are the two offsets at 0 and 1, the rotation at 2, and the
            // two scales at 3 and 4.
            ASSERT_EQ(side.textureNumbers.size(), 5u);
            EXPECT_EQ(side.textureNumbers[2], 0.0);  // no rotation
            EXPECT_NE(side.textureNumbers[3], 0.0);
            EXPECT_NE(side.textureNumbers[4], 0.0);
            int best = 0;
            double bestDot = 0;
            for (int i = 0; i < 6; ++i) {
                const double d = Dot3(side.normal, baseAxes[i][0]);
                // The 0.0001 margin makes a near-tie keep the earlier row. Since bestDot starts at
                // 0, a side with no positive dot product would stay at row 0, and the check below
                // then fails it.
                if (d > bestDot + 0.0001) {
                    bestDot = d;
                    best = i;
                }
            }
            EXPECT_NEAR(bestDot, 1.0, 1e-9);  // each side faces along an axis
            // Both texture axes of the chosen direction must be perpendicular to the normal, so
            // the texture lies flat in the side's plane.
            for (int axis = 1; axis <= 2; ++axis)
                EXPECT_NEAR(Dot3(side.normal, baseAxes[best][axis]), 0.0, 1e-9);
        }
    }
}

// The emitter sits at the middle of the drawn face, 64 16 64 in the
// prefab; placed elsewhere, every brush moves with it, in both formats.
TEST_F(BrushFormatsTest, TheEmitterSitsWhereThePlacementPutsIt) {
    {
        auto e = Edit(doc);
        e->particleCount = 3;
    }
    doc.GenerateParticles();
    vexlume::Effect effect = doc.GetEffect();
    // Only the second particle is moved, by 10, -20.5, 3. Its brush therefore shows that each
    // brush follows its own particle's start on top of the emitter.
    effect.layers[0].particles[1].start = Vector3(10.0f, -20.5f, 3.0f);
    doc.SetEffect(std::move(effect));
    const double at[3] = {1000.0, -256.0, 48.5};
    struct Case {
        BrushPlacement placement;
        double emitter[3];
    };
    const Case cases[] = {
        {{BrushFormat::Primitives, {}}, {64, 16, 64}},
        {{BrushFormat::Axial, {}}, {64, 16, 64}},
        {BrushPlacement::EmitterAt(BrushFormat::Primitives, at), {1000, -256, 48.5}},
        {BrushPlacement::EmitterAt(BrushFormat::Axial, at), {1000, -256, 48.5}},
    };
    for (const Case& c : cases) {
        const bool axial = c.placement.format == BrushFormat::Axial;
        const std::vector<ReadBrush> brushes = Read(Prefab(c.placement), axial);
        ASSERT_EQ(brushes.size(), 3u);
        // These are the per-brush start offsets added to the emitter; only index 1 is non-zero,
        // matching the edit above.
        const double starts[3][3] = {{0, 0, 0}, {10, -20.5, 3}, {0, 0, 0}};
        for (std::size_t b = 0; b < 3; ++b) {
            ASSERT_TRUE(IsClosed(brushes[b]));
            // Side 5 is the drawn face, and its middle must be the emitter plus the particle's
            // start. For example, with the emitter placed at 1000, -256, 48.5, brush 1's middle is
            // expected at 1010, -276.5, 51.5.
            const Corner middle = MiddleOf(FaceOf(brushes[b], 5));
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(middle.v[k], c.emitter[k] + starts[b][k], 1e-6)
                    << "format " << axial << " brush " << b << " axis " << k;
        }
    }
}

TEST(BrushFormatWords, ReadBackAndRefuseOthers) {
    for (BrushFormat format : {BrushFormat::Primitives, BrushFormat::Axial})
        EXPECT_EQ(vexlume::BrushFormatOfWord(vexlume::BrushFormatWord(format)), format);
    // Format words are matched exactly, so a capitalised word and the empty string give no format.
    EXPECT_FALSE(vexlume::BrushFormatOfWord("Axial").has_value());
    EXPECT_FALSE(vexlume::BrushFormatOfWord("").has_value());
}

}  // namespace
