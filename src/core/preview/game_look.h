#pragma once

#include <cstdint>

#include "core/engine/game_particle.h"
#include "core/model/vector3.h"

// What the game draws for one particle of its shader, apart from any GL
// call; the blend its "blendfunc" line makes is in core/export/game_blend.h.
// The Game View of the preview draws these.
namespace vexlume {

// A particle as the game draws it at shader time t: "deformVertexes
// autosprite" makes a square facing the viewer around the face's centre,
// `centre` (the particle's position in the view's coordinates, x to the
// right and z up on the screen), its corners from the top left, clockwise,
// at the renderer's radius (engine::AutospriteRadius); texture coordinates
// start at (0, 0) at the top left and go through "tcMod rotate" and then
// "tcMod stretch" as the renderer computes them; grey level and alpha are
// the bytes "rgbGen wave" and "alphaGen wave" make.
struct Sprite {
    Vector3 corners[4];
    float s[4] = {};
    float t[4] = {};
    std::uint8_t grey = 255;
    std::uint8_t alpha = 255;
};

Sprite SpriteOf(const GameParticle& particle, const Vector3& centre, double time);

// The same for a quad whose corners are given (a streak's, turned by
// "deformVertexes autosprite2": core/streak/streak_face.h) with the texture
// coordinates of its brush's face before the tcMods.
Sprite QuadSpriteOf(const GameParticle& particle, const Vector3 (&corners)[4], const float (&s0)[4],
                    const float (&t0)[4], double time);

}  // namespace vexlume
