#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/effect.h"

namespace vexlume {

// A map the engine loads as it is, with no compiler: the surfaces the map
// compiler would make of the effect's prefab (each particle brush's drawn
// face, in the prefab's order, with its shader), all in one leaf of the
// world, an invisible floor to stand on, and the player's start.

// One drawn face: its corners as the compiler stores them (rounded to an
// eighth of a unit), and its shader ("textures/..." as the script names it).
struct RoomFace {
    float corners[4][3];
    std::string shader;
    // Its texture coordinates at the corners, and its two triangles (the
    // compiler's order of the corners matters to "autosprite2", which
    // reads them).
    float st[4][2] = {{4, -2}, {0, -2}, {0, 0}, {4, 0}};
    std::int32_t triangles[6] = {0, 1, 2, 0, 2, 3};
};

// The faces of the effect's visible layers' particles, the emitter at the
// prefab's place (64 16 64): each brush's face at y = 16 moved by its
// particle's start.
std::vector<RoomFace> EffectRoomFaces(const Effect& effect);

// Where the player stands and looks: the eye's place in the map, and the
// engine's view angles in degrees (pitch positive downwards, yaw from +x
// towards +y).
struct RoomView {
    double eye[3] = {64.0, -300.0, 50.0};
    double pitch = 0.0;
    double yaw = 90.0;
};

// The view of the preview's orbiting camera (its yaw, pitch, distance and
// the point it looks at, in the effect's axes, the emitter at 0 0 0) in
// the map, where the emitter is at the prefab's place.
RoomView ViewOfPreviewCamera(double yaw, double pitch, double distance, const double (&centre)[3]);

// The engine's eye stands this high above the floor: a player's origin 24
// above it, the eye 26 above that.
inline constexpr double kEyeAboveFloor = 50.125;  // the engine stops an eighth short

// The room's walls: their shader's name and its text (CR LF line ends).
inline constexpr const char* kRoomWallShader = "textures/vexlume-test/wall";
std::string RoomWallShaderText();

// The map file's bytes (Quake III's BSP, version 46): the faces, the
// walls of a room round them and the eye, in the Game View's background
// grey (shader kRoomWallShader), an invisible floor under the eye wide
// enough to walk around the effect, and a player start from which the
// player, once fallen onto it, sees with `view`.
std::string RoomMapBytes(const std::vector<RoomFace>& faces, const RoomView& view);

// The solid part of a map of one leaf: a box to stand on (its six planes,
// each an outward normal and its distance, in the order the engine takes a
// brush's bounds from), the height of a plane under which nothing is, and
// how far the world reaches from the origin either way.
struct OneLeafFloor {
    float sides[6][4];
    float below;
    std::int32_t bound;
};

// A Quake III map (BSP version 46) of one leaf holding the faces, each a
// quad with a shader of its own (shader i + 1 is face i's; shader 0 the
// floor's, solid and never drawn), and the floor, with `entities` as its
// entities' text.
std::string OneLeafMapBytes(const std::vector<RoomFace>& faces, const OneLeafFloor& floor,
                            const std::string& entities);

}  // namespace vexlume
