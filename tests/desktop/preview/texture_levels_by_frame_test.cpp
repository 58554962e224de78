// Pictures drawn without a window hold only the texture levels their frames
// sample, read no larger: drawn on a real X display (Xvfb, Mesa's software
// renderer), every frame is the same to the byte as with the whole chain of
// levels, far and near, zoomed, stretched to a point, spun, reduced, over
// an animation whose particles fly past the eye.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "core/document/particle_doc.h"
#include "core/engine/texture_levels.h"
#include "core/preview/texture_detail.h"
#include "desktop/preview/offscreen_preview.h"
#include "effect_fixtures.h"
#include "game_folder.h"
#include "picture_files.h"

namespace {

using namespace vexlume::test;

struct Case {
    const char* name;
    const char* texture;
    std::function<void(vexlume::Emitter&)> effect;
    std::function<void(PreviewSettings&)> view;
    std::vector<float> times;
};

class TextureLevelsByFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // Every pixel of its own colour: a level of detail out of place
        // shows in the pixels.
        game.Loose("textures/vx/fine.tga", TgaOf(Pattern(256, 256), true));
        game.Loose("textures/vx/tall.tga", TgaOf(Pattern(64, 256)));
        game.Loose("textures/vx/odd.tga", TgaOf(Pattern(100, 60)));
    }

    PreviewSettings Settings() const {
        PreviewSettings settings;
        settings.width = 200;
        settings.height = 150;
        settings.gameFolders = {game.Path()};
        return settings;
    }

    GameFolder game;
};

TEST_F(TextureLevelsByFrame, TheSamePixelsAsTheWholeChain) {
    auto spread = [](vexlume::Emitter& e) {
        e.particleCount = 30;
        e.spread[EmitSpeed] = 60.0f;
    };
    std::vector<float> animation;
    for (int i = 0; i <= 20; ++i) animation.push_back(0.1f * static_cast<float>(i));
    const Case cases[] = {
        {"far, the preview's start camera",
         "textures/vx/fine.tga",
         spread,
         [](PreviewSettings&) {},
         {0.5f, 1.25f}},
        {"zoomed in",
         "textures/vx/fine.tga",
         spread,
         [](PreviewSettings& s) { s.camera.fov = 10.0f; },
         {0.75f}},
        {"reduced for players",
         "textures/vx/fine.tga",
         spread,
         [](PreviewSettings& s) { s.picmip = 1; },
         {0.75f}},
        {"a tall texture and one resampled",
         "textures/vx/tall.tga",
         spread,
         [](PreviewSettings& s) { s.camera.fov = 30.0f; },
         {0.4f, 1.5f}},
        {"a texture resampled", "textures/vx/odd.tga", spread, [](PreviewSettings&) {}, {1.0f}},
        {"stretched to a point and spun",
         "textures/vx/fine.tga",
         [&](vexlume::Emitter& e) {
             spread(e);
             e.tweenEnd[TweenStretch] = 0.0f;
             e.base[EmitRotation] = 90.0f;
         },
         [](PreviewSettings&) {},
         {0.5f, 1.999f}},
        // Particles thrown every way from the point looked at, 240 units
        // before the eye, 400 units a second: they fly past it.
        {"an animation flying past the eye", "textures/vx/fine.tga",
         [](vexlume::Emitter& e) {
             e.particleCount = 60;
             e.base[EmitSpeed] = 400.0f;
             e.rotationSpread = Vector3(180.0f, 180.0f, 180.0f);
             e.base[EmitSpawnTime] = 0.0f;
             e.spread[EmitSpawnTime] = 0.0f;
         },
         [](PreviewSettings& s) { s.camera.pitch = 0.0f; }, animation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectDocument doc;
        doc.OnNewDocument();
        {
            auto edit = Edit(doc);
            edit->texture = c.texture;
            c.effect(*edit);
        }
        doc.SeedGenerator(7);
        doc.GenerateParticles();
        PreviewSettings settings = Settings();
        c.view(settings);
        settings.textureLevelsByFrame = false;
        OffscreenPreview whole(settings);
        settings.textureLevelsByFrame = true;
        OffscreenPreview byFrame(settings);
        ASSERT_TRUE(whole.Ok() && byFrame.Ok()) << whole.Problem();
        for (const float time : c.times) {
            const QImage expected = whole.Render(doc, time);
            const QImage drawn = byFrame.Render(doc, time);
            ASSERT_FALSE(expected.isNull());
            EXPECT_EQ(whole.TextureProblem(), "");
            EXPECT_TRUE(drawn == expected) << "at " << time;
        }
    }
}

// The frames of the start camera sample none of the texture's first levels:
// those are left out (and the test above draws them the same).
TEST_F(TextureLevelsByFrame, FarFramesLeaveTheFirstLevelsOut) {
    EffectDocument doc;
    doc.OnNewDocument();
    Edit(doc)->texture = "textures/vx/fine.tga";
    doc.GenerateParticles();
    const PreviewSettings settings = Settings();
    vexlume::TextureDetailSink detail(settings.height);
    GameParticleCache particles;
    DrawGameScene(settings.camera, settings.width, settings.height, doc.GetEffect(), particles,
                  0.5f, detail);
    EXPECT_GE(vexlume::LevelsNeverSampled(detail.FinestStep("textures/vx/fine.tga"), 256, 256), 1);
}

}  // namespace
