// When the Game Check says a particle shows its square: only where the
// texture's edge is not left unseen by the blend's arithmetic, over every
// brightness and opacity the particles reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/particle_doc.h"
#include "core/gamecheck/game_check.h"
#include "core/gamecheck/texture_facts.h"
#include "core/preview/camera.h"
#include "effect_fixtures.h"
#include "game_folder.h"
#include "picture_files.h"

namespace {

using vexlume::Finding;
using vexlume::test::Picture;
using vexlume::test::Rgba;

constexpr Rgba kTransparentBlack{0, 0, 0, 0};
constexpr Rgba kTransparentWhite{255, 255, 255, 0};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// A 64 by 64 texture whose whole edge band is one colour, the centre lit.
vexlume::TextureFacts Background(Rgba colour, bool anyTranslucent) {
    vexlume::TextureFacts facts;
    facts.found = true;
    facts.width = 64;
    facts.height = 64;
    facts.anyTranslucentPixel = anyTranslucent;
    facts.edge = {{colour.r, colour.g, colour.b, colour.a, 64 * 4 * 2 - 16}};
    return facts;
}

// The warnings that speak of the particle's square.
std::vector<std::string> SquareWarnings(const EffectDocument& doc,
                                        const vexlume::TextureFacts& texture) {
    std::vector<std::string> out;
    for (const Finding& f : vexlume::CheckEffect(doc.GetEffect(), OrbitCamera{}, {texture}, {}))
        if (f.level == Finding::Level::Warning && f.text.find("square") != std::string::npos)
            out.push_back(f.text);
    return out;
}

struct Case {
    const char* blend;
    Rgba background;
    bool square;  // every particle shows as a full square
};

TEST(SquareRule, FollowsTheBlendsArithmetic) {
    const Case cases[] = {
        // Added: black adds nothing, and the alpha counts for nothing.
        {"add", kTransparentBlack, false},
        {"add", kTransparentWhite, true},
        {"add", kBlack, false},
        {"add", kWhite, true},
        {"GL_ONE GL_ONE", kBlack, false},
        // Blended by the alpha: only alpha 0 is unseen.
        {"blend", kTransparentBlack, false},
        {"blend", kTransparentWhite, false},
        {"blend", kBlack, true},
        {"blend", kWhite, true},
        // Multiplied: white alone leaves the colour behind as it is.
        {"filter", kTransparentBlack, true},
        {"filter", kBlack, true},
        {"filter", kWhite, false},
        {"GL_ZERO GL_SRC_COLOR", kWhite, false},
        {"GL_ZERO GL_SRC_COLOR", kBlack, true},
        // Added by the alpha (torch fire's flames on black without alpha):
        // alpha 0 or black both add nothing.
        {"GL_SRC_ALPHA GL_ONE", kTransparentBlack, false},
        {"GL_SRC_ALPHA GL_ONE", kTransparentWhite, false},
        {"GL_SRC_ALPHA GL_ONE", kBlack, false},
        {"GL_SRC_ALPHA GL_ONE", kWhite, true},
        // The frame's colour taken away by the picture's: black leaves it.
        {"GL_ONE_MINUS_DST_COLOR GL_ONE", kBlack, false},
        {"GL_ONE_MINUS_DST_COLOR GL_ONE", kWhite, true},
        // Unblended, and GL_ONE GL_ZERO: an opaque particle is a square
        // by design, nothing to warn of.
        {"", kWhite, false},
        {"GL_ONE GL_ZERO", kBlack, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.blend) + " over " + std::to_string(c.background.r) + "," +
                     std::to_string(c.background.a));
        EffectDocument doc;
        doc.OnNewDocument();
        vexlume::test::Edit(doc)->blend = c.blend;
        const std::vector<std::string> warnings =
            SquareWarnings(doc, Background(c.background, c.background.a < 255));
        if (!c.square) {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("every particle shows as a full square"), std::string::npos)
            << warnings[0];
    }
}

TEST(SquareRule, TheWarningSaysWhatBackgroundTheBlendLeavesUnseen) {
    EffectDocument doc;
    doc.OnNewDocument();
    vexlume::test::Edit(doc)->blend = "GL_SRC_ALPHA GL_ONE";
    std::vector<std::string> warnings = SquareWarnings(doc, Background(kWhite, true));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("background is not transparent or black, which the blend "
                               "\"GL_SRC_ALPHA GL_ONE\" leaves unseen"),
              std::string::npos)
        << warnings[0];
    // An opaque picture under "blend" keeps the words it always had.
    vexlume::test::Edit(doc)->blend = "blend";
    warnings = SquareWarnings(doc, Background(kBlack, false));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("The texture has no transparent pixel while the blend \"blend\" "
                                "draws by its alpha: every particle shows as a full square.",
                                0),
              0u)
        << warnings[0];
}

// White under "filter" is unseen at a brightness of 1 only: particles that
// darken show their square as they do.
TEST(SquareRule, DarkeningShowsTheSquareOfAWhiteFilter) {
    EffectDocument doc;
    doc.OnNewDocument();
    vexlume::test::Edit(doc)->blend = "filter";
    doc.GenerateParticles();
    EXPECT_TRUE(SquareWarnings(doc, Background(kWhite, false)).empty());
    vexlume::test::Edit(doc)->tweenEnd[TweenBrightness] = 0.5f;
    doc.GenerateParticles();
    const std::vector<std::string> warnings = SquareWarnings(doc, Background(kWhite, false));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("The texture's background is white, which the blend \"filter\" "
                               "leaves unseen only at a brightness and opacity of 1: every "
                               "particle shows as a full square as the particles darken or fade."),
              std::string::npos)
        << warnings[0];
}

// A picture whose edge is mostly unseen but touched by what it draws shows
// the square along that edge: a finding of its own, with its share.
TEST(SquareRule, AnEdgeNotUnseenIsWarnedOfWithItsShare) {
    EffectDocument doc;
    doc.OnNewDocument();
    vexlume::test::Edit(doc)->blend = "add";
    vexlume::TextureFacts texture = Background(kBlack, false);
    const std::int64_t black = texture.edge[0].pixels;
    texture.edge.push_back({200, 120, 40, 255, black / 4});
    const std::vector<std::string> warnings = SquareWarnings(doc, texture);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("The texture's edges are not black for the blend \"add\" (20 % of "
                               "its outer 2 pixels): the particle's square shows along them"),
              std::string::npos)
        << warnings[0];
    // A level or two of noise in a black background is not seen.
    texture.edge.back() = {2, 1, 3, 255, black / 4};
    EXPECT_TRUE(SquareWarnings(doc, texture).empty());
}

// The edge is read from the picture the game finds, a row at a time, the
// outer two pixels all round and nothing inside them.
TEST(SquareRule, TheEdgeIsReadFromTheGamesPicture) {
    vexlume::test::GameFolder game;
    Picture glow = vexlume::test::Filled(kBlack, 16, 16);
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x) glow.Set(x, y, {255, 200, 100, 255});
    // One pixel of the picture at its edge is a cut, not the square's
    // edge; a whole side is.
    Picture cut = glow;
    cut.Set(0, 7, {255, 200, 100, 255});
    Picture touching = glow;
    for (int y = 2; y < 14; ++y) touching.Set(0, y, {255, 200, 100, 255});
    game.Loose("textures/vx/cut.png", vexlume::test::PngOf(cut));
    game.Loose("textures/vx/glow.tga", vexlume::test::TgaOf(glow));
    game.Loose("textures/vx/touching.png", vexlume::test::PngOf(touching));
    const vexlume::TextureFacts facts = vexlume::TextureFactsOf({game.Path()}, "textures/vx/glow");
    ASSERT_TRUE(facts.found);
    ASSERT_EQ(facts.edge.size(), 1u);
    EXPECT_EQ(facts.edge[0].pixels, 16 * 16 - 12 * 12);
    EXPECT_EQ(facts.edge[0].r, 0);
    const vexlume::TextureFacts touched =
        vexlume::TextureFactsOf({game.Path()}, "textures/vx/touching.png");
    ASSERT_EQ(touched.edge.size(), 2u);

    EffectDocument doc;
    doc.OnNewDocument();
    vexlume::test::Edit(doc)->blend = "GL_SRC_ALPHA GL_ONE";
    EXPECT_TRUE(SquareWarnings(doc, facts).empty());
    EXPECT_EQ(SquareWarnings(doc, touched).size(), 1u);
    EXPECT_TRUE(
        SquareWarnings(doc, vexlume::TextureFactsOf({game.Path()}, "textures/vx/cut.png")).empty());
    vexlume::test::Edit(doc)->blend = "blend";
    EXPECT_EQ(SquareWarnings(doc, facts).size(), 1u);
}

}  // namespace
