#include "core/preview/game_look.h"

#include "core/engine/game_blend.h"

#include <gtest/gtest.h>

namespace {

using vexlume::BlendAsTheGameReads;
using vexlume::BlendFactor;

TEST(GameLook, BlendWordsAsTheGameReadsThem) {
    const struct {
        const char* text;
        bool blended;
        BlendFactor source, destination;
    } cases[] = {
        {"add", true, BlendFactor::One, BlendFactor::One},
        {"ADD", true, BlendFactor::One, BlendFactor::One},
        {"filter", true, BlendFactor::DstColor, BlendFactor::Zero},
        {"Blend", true, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha},
        {"GL_DST_COLOR GL_SRC_COLOR", true, BlendFactor::DstColor, BlendFactor::SrcColor},
        {"gl_one gl_one_minus_src_alpha", true, BlendFactor::One, BlendFactor::OneMinusSrcAlpha},
        // Unknown factor names are read as GL_ONE, with the game's warning.
        {"lighten GL_ZERO", true, BlendFactor::One, BlendFactor::Zero},
        {"GL_SRC_ALPHA darken", true, BlendFactor::SrcAlpha, BlendFactor::One},
        // A lone unknown word: no destination, the stage stays unblended.
        {"lighten", false, BlendFactor::One, BlendFactor::Zero},
        {"", false, BlendFactor::One, BlendFactor::Zero},
    };
    for (const auto& c : cases) {
        const vexlume::GameBlend blend = BlendAsTheGameReads(c.text);
        EXPECT_EQ(blend.blended, c.blended) << c.text;
        if (!c.blended) continue;
        EXPECT_EQ(blend.source, c.source) << c.text;
        EXPECT_EQ(blend.destination, c.destination) << c.text;
    }
}

// A particle whose waves stand still at their base values.
vexlume::GameParticle Still(float rotation, float stretch, float brightness, float opacity) {
    vexlume::GameParticle p;
    p.rotation = rotation;
    const float bases[3] = {opacity, brightness, stretch};
    for (int k = 0; k < 3; ++k) {
        p.tween[k].base = bases[k];
        p.tween[k].amplitude = 0.0f;
    }
    return p;
}

// A square around the particle, upright, the image's top left at the
// square's top left; its half side is the renderer's, a little under 64.
TEST(GameLook, TheSpriteIsASquareAroundTheParticle) {
    const vexlume::Sprite s = vexlume::SpriteOf(Still(0, 1, 1, 1), Vector3(10, -5, 20), 0.0);
    const float expected[4][3] = {{-53.9903f, -5, 83.9903f},
                                  {73.9903f, -5, 83.9903f},
                                  {73.9903f, -5, -43.9903f},
                                  {-53.9903f, -5, -43.9903f}};
    const float st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(s.corners[k].x, expected[k][0], 1e-3) << k;
        EXPECT_FLOAT_EQ(s.corners[k].y, expected[k][1]) << k;
        EXPECT_NEAR(s.corners[k].z, expected[k][2], 1e-3) << k;
        EXPECT_NEAR(s.s[k], st[k][0], 1e-6) << k;
        EXPECT_NEAR(s.t[k], st[k][1], 1e-6) << k;
    }
}

// tcMod rotate 90 after one second is a quarter turn (minus 90 degrees);
// tcMod stretch 2 halves the range of the coordinates about 0.5.
TEST(GameLook, RotateThenStretchTheTextureCoordinates) {
    const vexlume::Sprite turned = vexlume::SpriteOf(Still(90, 1, 1, 1), Vector3(0, 0, 0), 1.0);
    const float turnedSt[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(turned.s[k], turnedSt[k][0], 1e-5) << k;
        EXPECT_NEAR(turned.t[k], turnedSt[k][1], 1e-5) << k;
    }
    const vexlume::Sprite stretched = vexlume::SpriteOf(Still(0, 2, 1, 1), Vector3(0, 0, 0), 0.0);
    const float stretchedSt[4][2] = {
        {0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(stretched.s[k], stretchedSt[k][0], 1e-6) << k;
        EXPECT_NEAR(stretched.t[k], stretchedSt[k][1], 1e-6) << k;
    }
    // A rotation and a stretch together: turned first, then scaled about
    // the centre.
    const vexlume::Sprite both = vexlume::SpriteOf(Still(90, 2, 1, 1), Vector3(0, 0, 0), 1.0);
    EXPECT_NEAR(both.s[0], 0.25f, 1e-5);
    EXPECT_NEAR(both.t[0], 0.75f, 1e-5);
}

// A stretch of zero divides by zero in the game; the preview shows the
// texture's centre rather than coordinates that are not numbers.
TEST(GameLook, AZeroStretchShowsTheTexturesCentre) {
    const vexlume::Sprite s = vexlume::SpriteOf(Still(0, 0, 1, 1), Vector3(0, 0, 0), 0.0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(s.s[k], 0.5f) << k;
        EXPECT_EQ(s.t[k], 0.5f) << k;
    }
}

// Colours are cut to bytes as the renderer cuts them, after its clamp.
TEST(GameLook, GreyAndAlphaAreTheRenderersBytes) {
    const struct {
        float brightness, opacity;
        int grey, alpha;
    } cases[] = {{0.5f, 0.25f, 127, 63},
                 {1.5f, -0.2f, 255, 0},
                 {-3, 7, 0, 255},
                 {0.999f, 0.004f, 254, 1},
                 {1, 0, 255, 0}};
    for (const auto& c : cases) {
        const vexlume::Sprite s =
            vexlume::SpriteOf(Still(0, 1, c.brightness, c.opacity), Vector3(0, 0, 0), 0.0);
        EXPECT_EQ(s.grey, c.grey) << c.brightness;
        EXPECT_EQ(s.alpha, c.alpha) << c.opacity;
    }
}

}  // namespace
