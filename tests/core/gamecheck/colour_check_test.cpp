// What the Game Check says of colour: a change the blend cannot show, and
// the images the shaders load once layers are coloured.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/gamecheck/game_check.h"
#include "core/model/effect.h"
#include "core/model/generation.h"
#include "core/preview/camera.h"

namespace {

using vexlume::Finding;

std::vector<Finding> Check(const vexlume::Effect& effect) {
    vexlume::TextureFacts texture;
    texture.found = true;
    texture.width = 64;
    texture.height = 64;
    texture.anyTranslucentPixel = true;
    return vexlume::CheckEffect(effect, OrbitCamera{},
                                std::vector<vexlume::TextureFacts>(3, texture), {});
}

// The first finding that says the words (a copy: the findings are the
// check's, gone with its result).
std::optional<Finding> Saying(const std::vector<Finding>& findings, const std::string& words) {
    for (const Finding& f : findings)
        if (f.text.find(words) != std::string::npos) return f;
    return std::nullopt;
}

TEST(ColourCheck, AChangeTheBlendCannotShowIsWarned) {
    vexlume::Effect effect;
    vexlume::Emitter& e = effect.layers[0].emitter;
    e.colourStart = vexlume::Rgb{255, 0, 0};
    e.colourEnd = vexlume::Rgb{0, 0, 255};
    e.blend = "filter";
    const std::optional<Finding> dropped = Saying(Check(effect), "keeps the colour at birth");
    ASSERT_TRUE(dropped.has_value());
    EXPECT_EQ(dropped->level, Finding::Level::Warning);
    e.blend = "add";
    EXPECT_FALSE(Saying(Check(effect), "keeps the colour at birth").has_value());
}

TEST(ColourCheck, TheImagesAreCountedOnceColourIsUsed) {
    vexlume::Effect effect;
    EXPECT_FALSE(Saying(Check(effect), "images").has_value());  // as before colour came
    effect.layers.resize(3);
    for (std::size_t i = 0; i < 3; ++i) effect.layers[i].name = "L" + std::to_string(i);
    // Two layers of one texture, one with two copies (an added gradient),
    // one with a tint: the texture, three copies. A hidden layer loads none.
    effect.layers[0].emitter.blend = "add";
    effect.layers[0].emitter.colourStart = vexlume::Rgb{255, 200, 0};
    effect.layers[0].emitter.colourEnd = vexlume::Rgb{200, 0, 0};
    effect.layers[1].emitter.colourStart = effect.layers[1].emitter.colourEnd =
        vexlume::Rgb{90, 90, 90};
    effect.layers[2].hidden = true;
    effect.layers[2].emitter.texture = "textures/other.tga";
    const std::optional<Finding> count = Saying(Check(effect), "The shaders load 4 images");
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(count->level, Finding::Level::Note);
    EXPECT_NE(count->text.find("2,048"), std::string::npos) << count->text;
}

// A flipbook shrunk below its square: the game repeats its frames at their
// edges, and the check names them.
TEST(ColourCheck, ShrunkFramesThatTileAreNamed) {
    vexlume::Effect effect;
    vexlume::Emitter& e = effect.layers[0].emitter;
    e.texture = "textures/sfx/flame%d.tga";
    e.frames = 8;
    EXPECT_FALSE(Saying(Check(effect), "repeats the frames").has_value());
    e.tweenEnd[TweenStretch] = 0.5f;
    const std::optional<Finding> tiling = Saying(Check(effect), "repeats the frames");
    ASSERT_TRUE(tiling.has_value());
    EXPECT_EQ(tiling->level, Finding::Level::Warning);
    EXPECT_NE(tiling->text.find("textures/sfx/flame1.tga to textures/sfx/flame8.tga"),
              std::string::npos)
        << tiling->text;
    // With a colour, the eight frames are counted with their copies.
    e.colourStart = e.colourEnd = vexlume::Rgb{200, 100, 0};
    EXPECT_TRUE(Saying(Check(effect), "The shaders load 16 images").has_value());
}

}  // namespace
