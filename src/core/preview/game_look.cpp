#include "core/preview/game_look.h"

namespace vexlume {

Sprite SpriteOf(const GameParticle& particle, const Vector3& centre, double time) {
    const float r = engine::AutospriteRadius();
    const float xs[4] = {-r, r, r, -r};
    const float zs[4] = {r, r, -r, -r};
    const float s0[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float t0[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    Vector3 corners[4];
    for (int k = 0; k < 4; ++k) corners[k] = Vector3(centre.x + xs[k], centre.y, centre.z + zs[k]);
    return QuadSpriteOf(particle, corners, s0, t0, time);
}

Sprite QuadSpriteOf(const GameParticle& particle, const Vector3 (&corners)[4], const float (&s0)[4],
                    const float (&t0)[4], double time) {
    Sprite sprite;
    const engine::TexMatrix rotate = engine::RotateMatrix(particle.rotation, time);
    // A stretch wave at zero divides by zero, in the game too, which leaves
    // its coordinates to the graphics card; the preview then shows the
    // texture's centre over the whole square.
    engine::TexMatrix stretch;
    if (engine::Eval(particle.tween[2], time) != 0.0f) {
        stretch = engine::StretchMatrix(particle.tween[2], time);
    } else {
        stretch.m00 = stretch.m11 = 0.0f;
        stretch.t0 = stretch.t1 = 0.5f;
    }
    for (int k = 0; k < 4; ++k) {
        sprite.corners[k] = corners[k];
        float s = s0[k];
        float t = t0[k];
        rotate.Apply(s, t);
        stretch.Apply(s, t);
        sprite.s[k] = s;
        sprite.t[k] = t;
    }
    sprite.grey = engine::ColourByte(particle.tween[1], time);
    sprite.alpha = engine::AlphaByte(particle.tween[0], time);
    return sprite;
}

}  // namespace vexlume
