#pragma once

#include <string_view>

#include "core/model/vector3.h"

class CParticle;

namespace vexlume {

// What the game draws for a particle's shader, apart from any GL call: the
// blend its "blendfunc" line makes, and the sprite of one particle at a clock
// time. The Game View of the preview is to draw these.

enum class BlendFactor {
    One,
    Zero,
    DstColor,
    OneMinusDstColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstAlpha,
    OneMinusDstAlpha,
    SrcColor,
    OneMinusSrcColor,
    SrcAlphaSaturate
};

struct GameBlend {
    bool blended = false;  // false: the stage is drawn opaque
    BlendFactor source = BlendFactor::One;
    BlendFactor destination = BlendFactor::Zero;
};

// The blend as the game's shader parser reads "blendfunc <text>": add, filter
// and blend in any letter case; otherwise a source and a destination factor,
// an unknown name of either read as GL_ONE (the game warns); a lone unknown
// word leaves the stage unblended.
GameBlend BlendAsTheGameReads(std::string_view text);

// A particle as the game draws it at clock time t: a square of 128 units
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

Sprite SpriteOf(const CParticle& particle, const CVector3& centre, float time);

}  // namespace vexlume
