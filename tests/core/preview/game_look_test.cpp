#include "core/preview/game_look.h"

#include "core/export/game_blend.h"

#include <gtest/gtest.h>

#include "core/model/particle.h"
#include "core/model/particle_doc.h"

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

CParticle Still(float rotation, float stretch, float brightness, float opacity) {
    CParticle p(nullptr);
    p.m_fValue[EMIT_ROTATION] = rotation;
    p.m_fValue[EMIT_LIFE] = 1e7f;  // the tweens stay at their start
    for (int k = 0; k < 3; ++k) p.m_fTweenStart[k] = p.m_fTweenEnd[k] = 1.0f;
    p.m_fTweenStart[TWEEN_STRETCH] = p.m_fTweenEnd[TWEEN_STRETCH] = stretch;
    p.m_fTweenStart[TWEEN_BRIGHTNESS] = p.m_fTweenEnd[TWEEN_BRIGHTNESS] = brightness;
    p.m_fTweenStart[TWEEN_OPACITY] = p.m_fTweenEnd[TWEEN_OPACITY] = opacity;
    return p;
}

vexlume::Sprite SpriteAt(const CParticle& p, const CVector3& centre, float time) {
    return vexlume::SpriteOf(p, centre, time, p.GetPhase(time));
}

// A square of 128 units around the particle, upright, the image's top left
// at the square's top left.
TEST(GameLook, TheSpriteIsA128UnitSquareAroundTheParticle) {
    const vexlume::Sprite s = SpriteAt(Still(0, 1, 1, 1), CVector3(10, -5, 20), 0);
    const float expected[4][3] = {{-54, -5, 84}, {74, -5, 84}, {74, -5, -44}, {-54, -5, -44}};
    const float st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(s.corners[k].x, expected[k][0]) << k;
        EXPECT_FLOAT_EQ(s.corners[k].y, expected[k][1]) << k;
        EXPECT_FLOAT_EQ(s.corners[k].z, expected[k][2]) << k;
        EXPECT_NEAR(s.s[k], st[k][0], 1e-6) << k;
        EXPECT_NEAR(s.t[k], st[k][1], 1e-6) << k;
    }
}

// tcMod rotate 90 after one second is a quarter turn (minus 90 degrees);
// tcMod stretch 2 halves the range of the coordinates about 0.5.
TEST(GameLook, RotateThenStretchTheTextureCoordinates) {
    const vexlume::Sprite turned = SpriteAt(Still(90, 1, 1, 1), CVector3(0, 0, 0), 1.0f);
    const float turnedSt[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(turned.s[k], turnedSt[k][0], 1e-5) << k;
        EXPECT_NEAR(turned.t[k], turnedSt[k][1], 1e-5) << k;
    }
    const vexlume::Sprite stretched = SpriteAt(Still(0, 2, 1, 1), CVector3(0, 0, 0), 0);
    const float stretchedSt[4][2] = {
        {0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(stretched.s[k], stretchedSt[k][0], 1e-6) << k;
        EXPECT_NEAR(stretched.t[k], stretchedSt[k][1], 1e-6) << k;
    }
}

TEST(GameLook, GreyAndAlphaAreClampedTweens) {
    const struct {
        float brightness, opacity, grey, alpha;
    } cases[] = {{0.5f, 0.25f, 0.5f, 0.25f}, {1.5f, -0.2f, 1.0f, 0.0f}, {-3, 7, 0, 1}};
    for (const auto& c : cases) {
        const vexlume::Sprite s =
            SpriteAt(Still(0, 1, c.brightness, c.opacity), CVector3(0, 0, 0), 0);
        EXPECT_EQ(s.grey, c.grey);
        EXPECT_EQ(s.alpha, c.alpha);
    }
}

}  // namespace
