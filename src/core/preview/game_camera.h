#pragma once

#include <string>

#include "core/preview/camera.h"

// The preview's camera as the game names a view: the eye's place, the
// game's angles and its horizontal field of view. The preview keeps its own
// conventions (an orbit about a centre, yaw 0 looking along +Y, a vertical
// field of view); the game's angle 0 looks along +X, its pitch is positive
// looking down, and cg_fov is the field of view across the screen, the
// height's following from the screen's shape.
namespace vexlume {

struct GameCamera {
    // The eye, in the effect's axes from the emitter: add the emitter's
    // place in the map.
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double pitch = 0.0;  // degrees, positive looking down
    double yaw = 0.0;    // degrees, 0 along +X, 90 along +Y, -180 to 180
    double fovX = 0.0;   // degrees across a view `aspect` times as wide as high
};

GameCamera AsTheGameNamesIt(const OrbitCamera& camera, double aspect);

// "0 -184 154, pitch 40 yaw 90, cg_fov 106.3": the eye in whole units, the
// angles and the field of view to a tenth of a degree.
std::string GameCameraWords(const GameCamera& camera);

}  // namespace vexlume
