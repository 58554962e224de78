#include "core/outline/outline_layer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vexlume {

namespace {

// A colour component as the pipeline stores it: clamped, to the nearest of
// 256 steps; not a number counts as nothing.
int ToByte(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 1.0f) return 255;
    return static_cast<int>(std::lround(value * 255.0f));
}

// floor and ceil to an int without a call into the maths library (the
// processors this is built for have no rounding instruction); values beyond
// any window are held at a billion first.
int FloorToInt(float v) {
    v = std::clamp(v, -1e9f, 1e9f);
    const int i = static_cast<int>(v);
    return static_cast<float>(i) > v ? i - 1 : i;
}

int CeilToInt(float v) {
    v = std::clamp(v, -1e9f, 1e9f);
    const int i = static_cast<int>(v);
    return static_cast<float>(i) < v ? i + 1 : i;
}

}  // namespace

void OutlineLayer::StartFrame(int x, int y, int width, int height) {
    m_viewX = x;
    m_viewY = y;
    m_viewWidth = std::max(width, 0);
    m_viewHeight = std::max(height, 0);
    m_centreX = static_cast<float>(m_viewX) + 0.5f * static_cast<float>(m_viewWidth);
    m_centreY = static_cast<float>(m_viewY) + 0.5f * static_cast<float>(m_viewHeight);
    m_lastDepth = 0.0f;
    m_translations.clear();
    m_segments.clear();
    m_colours.clear();
    m_minX = m_minY = std::numeric_limits<float>::infinity();
    m_maxX = m_maxY = -std::numeric_limits<float>::infinity();
    m_boxWidth = m_boxHeight = 0;
}

void OutlineLayer::Clear(float r, float g, float b, float a) { m_target.Clear(r, g, b, a); }

void OutlineLayer::Perspective(double fovY, double aspect, double zNear, double zFar) {
    m_target.Perspective(fovY, aspect, zNear, zFar);
    // The matrix the pipeline builds for it, its factors kept as floats.
    const double radians = fovY / 2.0 * 3.14159265358979323846 / 180.0;
    const double cotangent = std::cos(radians) / std::sin(radians);
    m_scaleX = static_cast<float>(cotangent / aspect);
    m_scaleY = static_cast<float>(cotangent);
    m_near = static_cast<float>(zNear);
    m_far = static_cast<float>(zFar);
    m_lastDepth = 0.0f;
}

void OutlineLayer::PushTranslate(float x, float y, float z) {
    m_target.PushTranslate(x, y, z);
    const std::size_t n = m_translations.size();
    const float base[3] = {n > 0 ? m_translations[n - 3] : 0.0f,
                           n > 0 ? m_translations[n - 2] : 0.0f,
                           n > 0 ? m_translations[n - 1] : 0.0f};
    m_translations.insert(m_translations.end(), {base[0] + x, base[1] + y, base[2] + z});
}

void OutlineLayer::Pop() {
    m_target.Pop();
    if (!m_translations.empty()) m_translations.resize(m_translations.size() - 3);
}

void OutlineLayer::Begin(Primitive primitive) {
    if (primitive != Primitive::LineStrip) {
        m_target.Begin(primitive);
        return;
    }
    m_inStrip = true;
    m_strip.clear();
    m_stripPoints.clear();
    m_stripVisible = true;
}

void OutlineLayer::Color3(float r, float g, float b) { Color4(r, g, b, 1.0f); }

void OutlineLayer::Color4(float r, float g, float b, float a) {
    m_colour[0] = r;
    m_colour[1] = g;
    m_colour[2] = b;
    m_colour[3] = a;
    if (!m_inStrip) m_target.Color4(r, g, b, a);
}

void OutlineLayer::Vertex(float x, float y, float z) {
    if (!m_inStrip) {
        m_target.Vertex(x, y, z);
        return;
    }
    m_strip.push_back(x);
    m_strip.push_back(y);
    m_strip.push_back(z);
    const std::size_t n = m_translations.size();
    const float ex = x + (n > 0 ? m_translations[n - 3] : 0.0f);
    const float ey = y + (n > 0 ? m_translations[n - 2] : 0.0f);
    const float ez = z + (n > 0 ? m_translations[n - 1] : 0.0f);
    const float w = -ez;
    if (!(w > m_near && w < m_far)) {
        m_stripVisible = false;
        return;
    }
    // A strip's vertices mostly share their depth: its factors are made once.
    if (w != m_lastDepth) {
        m_lastDepth = w;
        m_pixelsPerUnitX = m_scaleX * 0.5f * static_cast<float>(m_viewWidth) / w;
        m_pixelsPerUnitY = m_scaleY * 0.5f * static_cast<float>(m_viewHeight) / w;
    }
    const float px = ex * m_pixelsPerUnitX + m_centreX;
    const float py = ey * m_pixelsPerUnitY + m_centreY;
    if (!std::isfinite(px) || !std::isfinite(py)) m_stripVisible = false;
    m_stripPoints.push_back(px);
    m_stripPoints.push_back(py);
}

void OutlineLayer::End() {
    if (!m_inStrip) {
        m_target.End();
        return;
    }
    m_inStrip = false;
    if (!m_stripVisible) {
        // Cut by the near or far plane (or beyond any number): the pipeline
        // clips it.
        m_target.Begin(Primitive::LineStrip);
        m_target.Color4(m_colour[0], m_colour[1], m_colour[2], m_colour[3]);
        for (std::size_t k = 0; k + 2 < m_strip.size(); k += 3)
            m_target.Vertex(m_strip[k], m_strip[k + 1], m_strip[k + 2]);
        m_target.End();
        return;
    }
    const Colour colour{ToByte(m_colour[0]), ToByte(m_colour[1]), ToByte(m_colour[2]),
                        ToByte(m_colour[3])};
    // Blending with no opacity leaves every pixel as it was.
    if (colour.a == 0 || m_viewWidth == 0 || m_viewHeight == 0 || m_stripPoints.size() < 4) return;
    const auto index = static_cast<std::uint32_t>(m_colours.size());
    m_colours.push_back(colour);
    for (std::size_t k = 0; k + 3 < m_stripPoints.size(); k += 2)
        m_segments.push_back({m_stripPoints[k], m_stripPoints[k + 1], m_stripPoints[k + 2],
                              m_stripPoints[k + 3], index});
    for (std::size_t k = 0; k + 1 < m_stripPoints.size(); k += 2) {
        m_minX = std::min(m_minX, m_stripPoints[k]);
        m_maxX = std::max(m_maxX, m_stripPoints[k]);
        m_minY = std::min(m_minY, m_stripPoints[k + 1]);
        m_maxY = std::max(m_maxY, m_stripPoints[k + 1]);
    }
}

OutlineLayer::Picture OutlineLayer::Finish() {
    Picture picture;
    if (m_segments.empty()) return picture;
    // Every pixel a segment can take lies in the rows and columns its ends
    // lie in; the viewport bounds them.
    const auto clampTo = [](float v, int low, int high) {
        return std::clamp(FloorToInt(v), low, high);
    };
    const int x0 = clampTo(m_minX, m_viewX, m_viewX + m_viewWidth);
    const int x1 = clampTo(m_maxX + 1.0f, m_viewX, m_viewX + m_viewWidth);
    const int y0 = clampTo(m_minY, m_viewY, m_viewY + m_viewHeight);
    const int y1 = clampTo(m_maxY + 1.0f, m_viewY, m_viewY + m_viewHeight);
    if (x1 <= x0 || y1 <= y0) return picture;
    m_boxX = x0;
    m_boxY = y0;
    m_boxWidth = x1 - x0;
    m_boxHeight = y1 - y0;
    m_pixels.assign(
        static_cast<std::size_t>(m_boxWidth) * static_cast<std::size_t>(m_boxHeight) * 4, 0);
    for (const Segment& s : m_segments) Rasterize(s);
    picture.x = m_boxX;
    picture.y = m_boxY;
    picture.width = m_boxWidth;
    picture.height = m_boxHeight;
    picture.pixels = m_pixels.data();
    return picture;
}

void OutlineLayer::Plot(int x, int y, const Colour& c) {
    if (x < m_boxX || y < m_boxY || x >= m_boxX + m_boxWidth || y >= m_boxY + m_boxHeight) return;
    std::uint8_t* p =
        &m_pixels[(static_cast<std::size_t>(y - m_boxY) * static_cast<std::size_t>(m_boxWidth) +
                   static_cast<std::size_t>(x - m_boxX)) *
                  4];
    // "Over" in premultiplied bytes: what was there shows through 1 - alpha.
    const int keep = 255 - c.a;
    p[0] = static_cast<std::uint8_t>((c.r * c.a + p[0] * keep + 127) / 255);
    p[1] = static_cast<std::uint8_t>((c.g * c.a + p[1] * keep + 127) / 255);
    p[2] = static_cast<std::uint8_t>((c.b * c.a + p[2] * keep + 127) / 255);
    p[3] = static_cast<std::uint8_t>(c.a + (p[3] * keep + 127) / 255);
}

// A one-pixel line: along its longer axis, every pixel whose centre the
// segment passes from its start up to, not including, its end; across it,
// the pixel the segment crosses that centre line in.
void OutlineLayer::Rasterize(const Segment& s) {
    const Colour& c = m_colours[s.colour];
    const float dx = s.x1 - s.x0;
    const float dy = s.y1 - s.y0;
    const bool alongX = std::fabs(dx) >= std::fabs(dy);
    const float from = alongX ? s.x0 : s.y0;
    const float to = alongX ? s.x1 : s.y1;
    const float delta = alongX ? dx : dy;
    if (delta == 0.0f) return;  // no length: the pipeline draws nothing
    const float slope = (alongX ? dy : dx) / delta;
    const float across = alongX ? s.y0 : s.x0;
    int first = 0;
    int last = 0;
    if (delta > 0.0f) {
        first = CeilToInt(from - 0.5f);
        last = CeilToInt(to - 0.5f) - 1;
    } else {
        first = FloorToInt(to - 0.5f) + 1;
        last = FloorToInt(from - 0.5f);
    }
    const int low = alongX ? m_boxX : m_boxY;
    const int high = (alongX ? m_boxX + m_boxWidth : m_boxY + m_boxHeight) - 1;
    first = std::max(first, low);
    last = std::min(last, high);
    for (int i = first; i <= last; ++i) {
        const float centre = static_cast<float>(i) + 0.5f;
        const int j = FloorToInt(across + (centre - from) * slope);
        if (alongX)
            Plot(i, j, c);
        else
            Plot(j, i, c);
    }
}

}  // namespace vexlume
