#include "core/preview/game_look.h"

#include <algorithm>
#include <cmath>

#include "core/model/particle.h"
#include "core/model/particle_doc.h"

namespace vexlume {

namespace {

float Clamped(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

Sprite SpriteOf(const CParticle& particle, const CVector3& centre, float time, float phase) {
    Sprite sprite;
    constexpr float kHalf = 64.0f;
    const float xs[4] = {-kHalf, kHalf, kHalf, -kHalf};
    const float zs[4] = {kHalf, kHalf, -kHalf, -kHalf};
    const float s0[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float t0[4] = {0.0f, 0.0f, 1.0f, 1.0f};

    const double degrees = -double{particle.m_fValue[EMIT_ROTATION]} * time;
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians);
    const double sn = std::sin(radians);
    const double stretch = particle.GetTween(TWEEN_STRETCH, phase);
    // A stretch of zero would divide by zero in the game too; the preview
    // then shows the texture's centre over the whole square.
    const double p = stretch != 0.0 ? 1.0 / stretch : 0.0;
    for (int k = 0; k < 4; ++k) {
        sprite.corners[k] = CVector3(centre.x + xs[k], centre.y, centre.z + zs[k]);
        // tcMod rotate, about (0.5, 0.5).
        const double rs = s0[k] * c - t0[k] * sn + (0.5 - 0.5 * c + 0.5 * sn);
        const double rt = s0[k] * sn + t0[k] * c + (0.5 - 0.5 * sn - 0.5 * c);
        // tcMod stretch, about (0.5, 0.5).
        sprite.s[k] = static_cast<float>(rs * p + (0.5 - 0.5 * p));
        sprite.t[k] = static_cast<float>(rt * p + (0.5 - 0.5 * p));
    }
    sprite.grey = Clamped(particle.GetTween(TWEEN_BRIGHTNESS, phase));
    sprite.alpha = Clamped(particle.GetTween(TWEEN_OPACITY, phase));
    return sprite;
}

}  // namespace vexlume
