#pragma once

#include "core/model/vector3.h"

class CParticle;

namespace vexlume {

// What the game draws for one particle of its shader, apart from any GL
// call; the blend its "blendfunc" line makes is in core/export/game_blend.h.
// The Game View of the preview is to draw these.

// A particle as the game draws it at clock time t, its phase then being
// `phase` (CParticle::GetPhase(t), which the caller has at hand): a square of 128 units
// centred on `centre` (the particle's position in the view's coordinates,
// x to the right and z up on the screen), upright and facing the viewer;
// corners from the top left, clockwise; texture coordinates from (0, 0) at
// the top left, turned by the shader's "tcMod rotate" (minus the rotation
// speed times t, in degrees, about the texture's centre) and then scaled by
// "tcMod stretch" (1 / stretch about the centre); grey level and alpha are
// the brightness and opacity tweens clamped to 0..1.
struct Sprite {
    CVector3 corners[4];
    float s[4] = {};
    float t[4] = {};
    float grey = 1.0f;
    float alpha = 1.0f;
};

Sprite SpriteOf(const CParticle& particle, const CVector3& centre, float time, float phase);

}  // namespace vexlume
