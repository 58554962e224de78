#include "core/properties/transfer.h"

#include <gtest/gtest.h>

#include "core/effectfile/effect_file.h"
#include "core/model/emitter.h"

namespace {

TEST(Transfer, RoundTripsEveryField) {
    vexlume::Emitter emitter;
    emitter.m_vRotationBase = CVector3(1, 2, 3);
    emitter.m_vRotationSpread = CVector3(4, 5, 6);
    for (int j = 0; j < 4; ++j) {
        emitter.m_fBase[j] = 10.0f + j;
        emitter.m_fSpread[j] = 20.0f + j;
    }
    for (int k = 0; k < 3; ++k) {
        emitter.m_fTweenStart[k] = 30.0f + k;
        emitter.m_fTweenStartSpread[k] = 40.0f + k;
        emitter.m_fTweenEnd[k] = 50.0f + k;
        emitter.m_fTweenEndSpread[k] = 60.0f + k;
    }
    emitter.m_nParticles = 7;
    emitter.m_strBlend = "filter";
    emitter.m_strTexture = "t.tga";
    emitter.m_strEditorImage = "e.tga";
    emitter.m_strEffectName = "fx";
    emitter.m_strMapDir = "dir";
    emitter.tweenShape[TWEEN_BRIGHTNESS] = vexlume::TweenShape::Step;
    emitter.rise = -12.5f;
    emitter.riseShape = vexlume::TweenShape::SmoothInAndOut;

    EmitterPageFields e;
    GraphicPageFields g;
    ShaderPageFields s;
    TransferToPages(emitter, e, g, s);
    EXPECT_EQ(e.m_fAxisSpread[2], 6.0f);
    EXPECT_EQ(e.m_fLife, 12.0f);
    EXPECT_EQ(e.m_fSpawnTimeSpread, 23.0f);
    EXPECT_EQ(g.m_fRotation, 10.0f);
    EXPECT_EQ(g.m_fTweenEndSpread[2], 62.0f);
    EXPECT_EQ(s.m_strMapDir, "dir");
    EXPECT_EQ(s.m_strReference, "");
    EXPECT_EQ(e.m_fRise, -12.5f);
    EXPECT_EQ(g.m_tweenShape[TWEEN_BRIGHTNESS], vexlume::TweenShape::Step);

    // Back from the pages onto a new effect's emitter: every field, to the
    // bit, and so the same file bytes.
    const vexlume::Emitter after = PageValues(vexlume::Emitter{}, e, g, s);
    EXPECT_TRUE(after == emitter);
    vexlume::Effect left, right;
    left.layers[0].emitter = emitter;
    right.layers[0].emitter = after;
    EXPECT_EQ(vexlume::EffectFileBytes(left), vexlume::EffectFileBytes(right));
}

// Each field comes from the page that shows it: another page's copy of the
// emitter, changed or not, is not read; a field no page shows (the emission
// area) keeps the value it had.
TEST(Transfer, EachFieldComesFromItsOwnPage) {
    vexlume::Emitter before;
    before.area = vexlume::AreaShape::Disc;
    before.areaSize[0] = 25.0f;
    EmitterPageFields e;
    GraphicPageFields g;
    ShaderPageFields s;
    TransferToPages(before, e, g, s);
    EXPECT_EQ(g.m_strTexture, before.m_strTexture);
    e.m_nNumParticles = 33;
    g.m_emitter.m_nParticles = 99;  // the Graphic page does not show the count
    g.m_strTexture = "textures/sfx/flame1.tga";
    e.m_emitter.m_strTexture = "textures/other.tga";  // nor the Emitter page the texture
    s.m_strEffectName = "sparks";
    g.m_emitter.m_strEffectName = "other";
    e.m_emitter.area = vexlume::AreaShape::Point;
    g.m_emitter.area = vexlume::AreaShape::Point;
    s.m_emitter.area = vexlume::AreaShape::Point;
    const vexlume::Emitter after = PageValues(before, e, g, s);
    EXPECT_EQ(after.m_nParticles, 33);
    EXPECT_EQ(after.m_strTexture, "textures/sfx/flame1.tga");
    EXPECT_EQ(after.m_strEffectName, "sparks");
    EXPECT_EQ(after.area, vexlume::AreaShape::Disc);
    EXPECT_EQ(after.areaSize[0], 25.0f);
}

}  // namespace
