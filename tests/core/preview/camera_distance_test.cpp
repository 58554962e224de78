// The camera's distance: the wheel moves it, the pan and the scene follow
// it, the reset brings back the start's.
#include <gtest/gtest.h>

#include <cmath>

#include "core/document/particle_doc.h"
#include "core/preview/camera.h"
#include "core/preview/recording_sink.h"
#include "core/preview/scene.h"

namespace {

using vexlume::test::RecordingSink;

// A notch towards the screen divides the distance by 1.2 (240 to 200), a
// notch away multiplies it by as much; eighths of a notch count their
// share; the limits hold; the field of view and the angles stay.
TEST(CameraDistance, TheWheelMovesNearerAndFarther) {
    const struct {
        int eighths;
        float distance;
    } cases[] = {{120, 200.0f},
                 {-120, 288.0f},
                 {240, 240.0f / 1.44f},
                 {60, static_cast<float>(240.0 / std::sqrt(1.2))},
                 {120 * 40, OrbitCamera::kMinDistance},
                 {-120 * 40, OrbitCamera::kMaxDistance}};
    for (const auto& c : cases) {
        OrbitCamera camera;
        camera.OnDistanceWheel(c.eighths);
        EXPECT_NEAR(camera.distance, c.distance, 1e-3) << c.eighths;
        EXPECT_EQ(camera.fov, 90.0f);
        EXPECT_EQ(camera.yaw, 0.0f);
        EXPECT_EQ(camera.pitch, -40.0f);
    }
    // Out and back in again: where it was.
    OrbitCamera camera;
    camera.OnDistanceWheel(-360);
    camera.OnDistanceWheel(360);
    EXPECT_NEAR(camera.distance, 240.0f, 1e-3);
}

TEST(CameraDistance, TheResetBringsBackTheStartDistance) {
    OrbitCamera camera;
    camera.OnDistanceWheel(-480);
    camera.centre[2] = 80.0f;
    camera.Reset();
    EXPECT_EQ(camera.distance, 240.0f);
    EXPECT_EQ(camera.centre[2], 0.0f);
}

// A pan follows the pointer at the camera's distance: twice as far, a
// pixel spans twice as much.
TEST(CameraDistance, ThePanSpansMoreFromFarther) {
    auto panned = [](float distance) {
        OrbitCamera camera;
        camera.pitch = 0.0f;
        camera.distance = distance;
        camera.OnPanMove(100, 100, 600);
        camera.OnPanMove(200, 100, 600);
        return camera.centre[0];
    };
    // Level, 240 away, 90 degrees in 600 pixels: 0.8 units a pixel.
    EXPECT_NEAR(panned(240.0f), -80.0f, 1e-3);
    EXPECT_NEAR(panned(480.0f), -160.0f, 1e-3);
}

// The scene stands the eye the camera's distance from the centre: a
// particle at the emitter, looked at level, is that far in front.
TEST(CameraDistance, TheSceneStandsTheEyeAtTheDistance) {
    EffectDocument doc;
    vexlume::Effect effect = doc.GetEffect();
    Particle still;
    still.move = Vector3(0.0f, 0.0f, 0.0f);
    still.value[EmitLife] = 1.0f;
    still.tweenStart[TweenStretch] = still.tweenEnd[TweenStretch] = 1.0f;
    effect.layers.front().particles.assign(1, still);
    effect.layers.front().emitter.particleCount = 1;
    for (float distance : {240.0f, 500.0f, 30.0f}) {
        OrbitCamera camera;
        camera.pitch = 0.0f;
        camera.distance = distance;
        RecordingSink outline;
        DrawScene(camera, 800, 600, effect, 0.0f, outline);
        EXPECT_FLOAT_EQ(outline.batches.back().vertices.front().z, -distance);
        RecordingSink game;
        GameParticleCache cache;
        DrawGameScene(camera, 800, 600, effect, cache, 0.0f, game);
        ASSERT_EQ(game.sprites.size(), 1u);
        EXPECT_NEAR(game.sprites.front().corners[0].z, -distance, 1e-3);
    }
}

}  // namespace
