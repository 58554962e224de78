// The preview's camera named as the game names a view: the eye's place,
// the game's angles (0 along +X, pitch positive down) and its horizontal
// field of view.
#include "core/preview/game_camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GameCamera, ThePreviewsCamerasAsTheGameNamesThem) {
    struct Row {
        const char* name;
        float yaw, pitch, fov, distance;
        float centre[3];
        double aspect;
        // Expected: the eye, pitch, yaw and cg_fov, worked out by hand.
        double x, y, z, gamePitch, gameYaw, fovX;
    };
    const Row rows[] = {
        // 240 units back along -Y and up at 40 degrees: 240 cos 40 = 183.85,
        // 240 sin 40 = 154.27; a vertical 90 degrees on a 4:3 view is
        // 2 atan(4/3) = 106.26 across.
        {"the start view",
         0,
         -40,
         90,
         240,
         {0, 0, 0},
         4.0 / 3.0,
         0,
         -183.85,
         154.27,
         40,
         90,
         106.26},
        // Yaw 90 looks along +X, the game's angle 0; a vertical 73.74 on a
        // 4:3 view is the game's cg_fov 90.
        {"the game's angle 0", 90, 0, 73.7398f, 100, {0, 0, 0}, 4.0 / 3.0, -100, 0, 0, 0, 0, 90},
        {"looking along -Y", 180, 0, 90, 100, {0, 0, 0}, 1.0, 0, 100, 0, 0, -90, 90},
        // Straight down, the top of the view still towards +Y: yaw 90.
        {"straight down", 0, -90, 60, 50, {10, 20, 30}, 16.0 / 9.0, 10, 20, 80, 90, 90, 91.49},
        {"from below", -90, 30, 90, 200, {0, 0, 0}, 4.0 / 3.0, 173.21, 0, -100, -30, 180, 106.26},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OrbitCamera camera;
        camera.yaw = row.yaw;
        camera.pitch = row.pitch;
        camera.fov = row.fov;
        camera.distance = row.distance;
        for (int k = 0; k < 3; ++k) camera.centre[k] = row.centre[k];
        const vexlume::GameCamera game = vexlume::AsTheGameNamesIt(camera, row.aspect);
        EXPECT_NEAR(game.x, row.x, 0.01);
        EXPECT_NEAR(game.y, row.y, 0.01);
        EXPECT_NEAR(game.z, row.z, 0.01);
        EXPECT_NEAR(game.pitch, row.gamePitch, 0.01);
        // -180 and 180 are one angle.
        EXPECT_NEAR(std::remainder(game.yaw - row.gameYaw, 360.0), 0.0, 0.01) << game.yaw;
        EXPECT_NEAR(game.fovX, row.fovX, 0.01);
    }
}

TEST(GameCamera, TheWordsRoundWithoutTheLocale) {
    OrbitCamera start;
    EXPECT_EQ(vexlume::GameCameraWords(vexlume::AsTheGameNamesIt(start, 800.0 / 600.0)),
              "0 -184 154, pitch 40 yaw 90, cg_fov 106.3");
}

}  // namespace
