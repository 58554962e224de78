#include "core/preview/texture_detail.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vexlume {

double TextureDetailSink::FinestStep(const std::string& texture) const {
    const auto it = m_finest.find(texture);
    return it == m_finest.end() ? std::numeric_limits<double>::infinity() : it->second;
}

void TextureDetailSink::Perspective(double fovY, double /*aspect*/, double zNear, double /*zFar*/) {
    m_tanHalfFov = std::tan(fovY * std::acos(-1.0) / 360.0);
    m_near = zNear;
}

void TextureDetailSink::PushTranslate(float /*x*/, float /*y*/, float z) {
    m_shifts.push_back((m_shifts.empty() ? 0.0 : m_shifts.back()) + double{z});
}

void TextureDetailSink::Pop() {
    if (!m_shifts.empty()) m_shifts.pop_back();
}

void TextureDetailSink::BeginSprites(const GameBlend& /*blend*/, const std::string& texture) {
    // Looked up once a batch, not once a sprite.
    m_current =
        &m_finest.try_emplace(texture, std::numeric_limits<double>::infinity()).first->second;
}

void TextureDetailSink::DrawSprite(const Sprite& sprite) {
    // The eye looks down -z: a corner's depth is its distance before it.
    const double shift = m_shifts.empty() ? 0.0 : m_shifts.back();
    const double depth = -(double{sprite.corners[0].z} + shift);
    if (!(depth >= m_near) || m_viewHeight <= 0) return;
    const double unitsPerPixel = 2.0 * depth * m_tanHalfFov / m_viewHeight;
    // The top edge runs across the frame, the left edge up it.
    auto stepAlong = [&](int corner) {
        const double length = std::hypot(double{sprite.corners[corner].x} - sprite.corners[0].x,
                                         double{sprite.corners[corner].y} - sprite.corners[0].y);
        const double moved = std::hypot(double{sprite.s[corner]} - sprite.s[0],
                                        double{sprite.t[corner]} - sprite.t[0]);
        return length > 0.0 ? moved / length * unitsPerPixel : 0.0;
    };
    const double step = std::max(stepAlong(1), stepAlong(3));
    if (m_current != nullptr) *m_current = std::min(*m_current, step);
}

}  // namespace vexlume
