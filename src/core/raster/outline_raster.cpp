#include "core/raster/outline_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vexlume {

namespace {

// A colour component as the pipeline stores it: clamped, to the nearest of
// 256 steps (halves away from zero); not a number counts as nothing. The
// whole steps and the rest of the scaled value are exact below 2^23, so no
// call into the maths library is needed.
int ToByte(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 1.0f) return 255;
    const float scaled = value * 255.0f;
    const int whole = static_cast<int>(scaled);
    return scaled - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole;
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

constexpr float kNoTranslation[3] = {0.0f, 0.0f, 0.0f};

// "Over" in premultiplied bytes: what was there shows through 1 - alpha.
// Every channel is (colour + p * keep + 127) / 255, with colour the ink's
// premultiplied component (alpha's times 255); and x / 255 is
// (x + 1 + (x >> 8)) >> 8 for every x below 65535, which no sum here
// reaches (255 * 255 + 127 at most), so all four go at once in 16 bits.
#if defined(__SSE2__)
struct BlendInk {
    __m128i colour;  // colour + 127 in each 16-bit lane
    __m128i keep;
};
BlendInk MakeBlendInk(const int colour[4], int keep) {
    return {_mm_setr_epi16(static_cast<short>(colour[0] + 127), static_cast<short>(colour[1] + 127),
                           static_cast<short>(colour[2] + 127), static_cast<short>(colour[3] + 127),
                           0, 0, 0, 0),
            _mm_set1_epi16(static_cast<short>(keep))};
}
inline void Blend(std::uint8_t* p, const BlendInk& ink) {
    std::int32_t bytes = 0;
    std::memcpy(&bytes, p, 4);
    __m128i x = _mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), _mm_setzero_si128());
    x = _mm_add_epi16(_mm_mullo_epi16(x, ink.keep), ink.colour);
    x = _mm_add_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), _mm_set1_epi16(1));
    x = _mm_srli_epi16(x, 8);
    bytes = _mm_cvtsi128_si32(_mm_packus_epi16(x, x));
    std::memcpy(p, &bytes, 4);
}
#else
struct BlendInk {
    int colour[4];
    int keep;
};
BlendInk MakeBlendInk(const int colour[4], int keep) {
    return {{colour[0] + 127, colour[1] + 127, colour[2] + 127, colour[3] + 127}, keep};
}
inline void Blend(std::uint8_t* p, const BlendInk& ink) {
    for (int k = 0; k < 4; ++k) {
        const int x = ink.colour[k] + p[k] * ink.keep;
        p[k] = static_cast<std::uint8_t>((x + 1 + (x >> 8)) >> 8);
    }
}
#endif

// FloorToInt for values known to lie well inside the range of an int.
inline int FloorInRange(float v) {
    const int i = static_cast<int>(v);
    return static_cast<float>(i) > v ? i - 1 : i;
}

// The viewport's pixels for the drawing below: the bottom-left pixel's window
// coordinates, and the bytes of a row.
struct Canvas {
    std::uint8_t* pixels;
    std::size_t rowBytes;
    int x;
    int y;
};

// The four segments of a diamond whose corners lie a pixel or more inside
// the viewport (the pixels of Segment, below, for each in turn; as there,
// every pixel it takes is in the viewport too, and every value on the way
// in the range of an int, so nothing is tested or held): the same pixels,
// blended the same. The outline's diamonds are mostly a few pixels across,
// so that setting up their segments, one way or another by their slopes,
// cost more than drawing them: with SSE2 the four are set up at once,
// without choosing, and their first two pixels each are found at once too.
// The order in which a diamond's pixels are blended does not matter: they
// are all blended with the same ink.
#if defined(__SSE2__)
// FloorInRange of four values.
inline __m128i FloorInRange4(__m128 v) {
    const __m128i whole = _mm_cvttps_epi32(v);
    // Where the whole part is above the value (a negative fraction), the
    // comparison's -1 takes one off.
    return _mm_add_epi32(whole, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(whole), v)));
}

inline __m128 Choose(__m128 mask, __m128 yes, __m128 no) {
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

inline __m128i Choose(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

[[gnu::always_inline]] inline void DiamondInside(const Canvas& canvas, float x0, float y0,
                                                 float xLeft, float xRight, float yMiddle,
                                                 float yTop, const BlendInk& ink) {
    // Segment k runs from (fromX, fromY) to (toX, toY): from the lowest
    // corner to the left one, up to the top, down to the right one and back.
    const __m128 fromX = _mm_setr_ps(x0, xLeft, x0, xRight);
    const __m128 fromY = _mm_setr_ps(y0, yMiddle, yTop, yMiddle);
    const __m128 toX = _mm_setr_ps(xLeft, x0, xRight, x0);
    const __m128 toY = _mm_setr_ps(yMiddle, yTop, yMiddle, y0);
    const __m128 dx = _mm_sub_ps(toX, fromX);
    const __m128 dy = _mm_sub_ps(toY, fromY);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 alongX = _mm_cmpge_ps(_mm_and_ps(dx, magnitude), _mm_and_ps(dy, magnitude));
    const __m128 from = Choose(alongX, fromX, fromY);
    const __m128 to = Choose(alongX, toX, toY);
    const __m128 across = Choose(alongX, fromY, fromX);
    const __m128 delta = Choose(alongX, dx, dy);
    // A segment of no length takes no pixel; its slope is never used.
    const __m128 drawn = _mm_cmpneq_ps(delta, _mm_setzero_ps());
    const __m128 slope =
        _mm_div_ps(Choose(alongX, dy, dx), Choose(drawn, delta, _mm_set1_ps(1.0f)));
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128i positive = _mm_castps_si128(_mm_cmpgt_ps(delta, _mm_setzero_ps()));
    const __m128i one = _mm_set1_epi32(1);
    const __m128i first =
        Choose(positive, _mm_sub_epi32(_mm_setzero_si128(), FloorInRange4(_mm_sub_ps(half, from))),
               _mm_add_epi32(FloorInRange4(_mm_sub_ps(to, half)), one));
    const __m128i last = Choose(
        positive,
        _mm_sub_epi32(_mm_sub_epi32(_mm_setzero_si128(), FloorInRange4(_mm_sub_ps(half, to))), one),
        FloorInRange4(_mm_sub_ps(from, half)));
    const __m128i count =
        _mm_and_si128(_mm_castps_si128(drawn), _mm_add_epi32(_mm_sub_epi32(last, first), one));
    // The pixel across of each segment's first two pixels along.
    const auto acrossAt = [&](__m128i along) {
        return FloorInRange4(_mm_add_ps(
            across, _mm_mul_ps(_mm_sub_ps(_mm_add_ps(_mm_cvtepi32_ps(along), half), from), slope)));
    };
    alignas(16) std::int32_t firsts[4];
    alignas(16) std::int32_t counts[4];
    alignas(16) std::int32_t acrossFirst[4];
    alignas(16) std::int32_t acrossSecond[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(firsts), first);
    _mm_store_si128(reinterpret_cast<__m128i*>(counts), count);
    _mm_store_si128(reinterpret_cast<__m128i*>(acrossFirst), acrossAt(first));
    _mm_store_si128(reinterpret_cast<__m128i*>(acrossSecond), acrossAt(_mm_add_epi32(first, one)));
    // For the pixels after the first two, one segment at a time.
    alignas(16) float froms[4];
    alignas(16) float acrosses[4];
    alignas(16) float slopes[4];
    _mm_store_ps(froms, from);
    _mm_store_ps(acrosses, across);
    _mm_store_ps(slopes, slope);
    const int alongXBits = _mm_movemask_ps(alongX);
    const auto rowBytes = static_cast<std::ptrdiff_t>(canvas.rowBytes);
    // A pixel's bytes: (j - y) rows and (i - x) pixels in along x, (i - y)
    // rows and (j - x) pixels in along y; the same corner taken off both.
    const std::ptrdiff_t corner = static_cast<std::ptrdiff_t>(canvas.y) * rowBytes +
                                  static_cast<std::ptrdiff_t>(canvas.x) * 4;
    for (int k = 0; k < 4; ++k) {
        const int n = counts[k];
        if (n <= 0) continue;
        const bool byX = (alongXBits >> k & 1) != 0;
        const std::ptrdiff_t stepAlong = byX ? 4 : rowBytes;
        const std::ptrdiff_t stepAcross = byX ? rowBytes : 4;
        const auto at = [&](int i, int j) {
            return canvas.pixels + (static_cast<std::ptrdiff_t>(i) * stepAlong +
                                    static_cast<std::ptrdiff_t>(j) * stepAcross - corner);
        };
        const int i = firsts[k];
        Blend(at(i, acrossFirst[k]), ink);
        if (n == 1) continue;
        Blend(at(i + 1, acrossSecond[k]), ink);
        if (n == 2) continue;
        for (int m = i + 2; m < i + n; ++m)
            Blend(at(m, FloorInRange(acrosses[k] +
                                     ((static_cast<float>(m) + 0.5f) - froms[k]) * slopes[k])),
                  ink);
    }
}
#else
// One of the segments, alone.
[[gnu::always_inline]] inline void SegmentInside(const Canvas& canvas, float x0, float y0, float x1,
                                                 float y1, const BlendInk& ink) {
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    if (std::fabs(dx) >= std::fabs(dy)) {
        if (dx == 0.0f) return;
        const float slope = dy / dx;
        int first = 0;
        int last = 0;
        if (dx > 0.0f) {
            first = -FloorInRange(0.5f - x0);
            last = -FloorInRange(0.5f - x1) - 1;
        } else {
            first = FloorInRange(x1 - 0.5f) + 1;
            last = FloorInRange(x0 - 0.5f);
        }
        for (int i = first; i <= last; ++i) {
            const int j = FloorInRange(y0 + ((static_cast<float>(i) + 0.5f) - x0) * slope);
            Blend(canvas.pixels +
                      static_cast<std::ptrdiff_t>(j - canvas.y) *
                          static_cast<std::ptrdiff_t>(canvas.rowBytes) +
                      static_cast<std::ptrdiff_t>(i - canvas.x) * 4,
                  ink);
        }
    } else {
        const float slope = dx / dy;
        int first = 0;
        int last = 0;
        if (dy > 0.0f) {
            first = -FloorInRange(0.5f - y0);
            last = -FloorInRange(0.5f - y1) - 1;
        } else {
            first = FloorInRange(y1 - 0.5f) + 1;
            last = FloorInRange(y0 - 0.5f);
        }
        for (int i = first; i <= last; ++i) {
            const int j = FloorInRange(x0 + ((static_cast<float>(i) + 0.5f) - y0) * slope);
            Blend(canvas.pixels +
                      static_cast<std::ptrdiff_t>(i - canvas.y) *
                          static_cast<std::ptrdiff_t>(canvas.rowBytes) +
                      static_cast<std::ptrdiff_t>(j - canvas.x) * 4,
                  ink);
        }
    }
}

inline void DiamondInside(const Canvas& canvas, float x0, float y0, float xLeft, float xRight,
                          float yMiddle, float yTop, const BlendInk& ink) {
    SegmentInside(canvas, x0, y0, xLeft, yMiddle, ink);
    SegmentInside(canvas, xLeft, yMiddle, x0, yTop, ink);
    SegmentInside(canvas, x0, yTop, xRight, yMiddle, ink);
    SegmentInside(canvas, xRight, yMiddle, x0, y0, ink);
}
#endif

}  // namespace

void OutlineRaster::StartFrame(int x, int y, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (m_drawn && m_viewWidth > 0 && m_viewHeight > 0) {
        // The diamonds drawn whole wrote within a pixel of their corners.
        m_dirtyX0 = std::min(m_dirtyX0, std::max(FloorToInt(m_minX) - 1 - m_viewX, 0));
        m_dirtyX1 =
            std::max(m_dirtyX1, std::min(FloorToInt(m_maxX) + 1 - m_viewX, m_viewWidth - 1));
        m_dirtyY0 = std::min(m_dirtyY0, std::max(FloorToInt(m_minY) - 1 - m_viewY, 0));
        m_dirtyY1 =
            std::max(m_dirtyY1, std::min(FloorToInt(m_maxY) + 1 - m_viewY, m_viewHeight - 1));
    }
    if (width != m_viewWidth || height != m_viewHeight || m_pixels.size() != size) {
        m_pixels.assign(size, 0);
    } else if (m_dirtyX1 >= m_dirtyX0 && m_dirtyY1 >= m_dirtyY0) {
        // Only what the last frame wrote is cleared.
        const auto rowBytes = static_cast<std::size_t>(m_dirtyX1 - m_dirtyX0 + 1) * 4;
        for (int row = m_dirtyY0; row <= m_dirtyY1; ++row)
            std::memset(&m_pixels[(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(m_dirtyX0)) *
                                  4],
                        0, rowBytes);
    }
    m_dirtyX0 = m_dirtyY0 = std::numeric_limits<int>::max();
    m_dirtyX1 = m_dirtyY1 = -1;
    m_viewX = x;
    m_viewY = y;
    m_viewWidth = width;
    m_viewHeight = height;
    m_centreX = static_cast<float>(m_viewX) + 0.5f * static_cast<float>(m_viewWidth);
    m_centreY = static_cast<float>(m_viewY) + 0.5f * static_cast<float>(m_viewHeight);
    m_lastDepth = 0.0f;
    m_translations.clear();
    m_drawn = false;
    m_minX = m_minY = std::numeric_limits<float>::infinity();
    m_maxX = m_maxY = -std::numeric_limits<float>::infinity();
}

void OutlineRaster::Clear(float r, float g, float b, float a) { m_target.Clear(r, g, b, a); }

void OutlineRaster::Perspective(double fovY, double aspect, double zNear, double zFar) {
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

void OutlineRaster::PushTranslate(float x, float y, float z) {
    m_target.PushTranslate(x, y, z);
    const float* base = Translation();
    const float sum[3] = {base[0] + x, base[1] + y, base[2] + z};
    m_translations.insert(m_translations.end(), sum, sum + 3);
}

void OutlineRaster::Pop() {
    m_target.Pop();
    if (!m_translations.empty()) m_translations.resize(m_translations.size() - 3);
}

const float* OutlineRaster::Translation() const {
    return m_translations.empty() ? kNoTranslation : &m_translations[m_translations.size() - 3];
}

void OutlineRaster::Begin(Primitive primitive) {
    if (primitive != Primitive::LineStrip) {
        m_target.Begin(primitive);
        return;
    }
    m_inStrip = true;
    m_strip.clear();
    m_stripPoints.clear();
    m_stripVisible = true;
}

void OutlineRaster::Color3(float r, float g, float b) { Color4(r, g, b, 1.0f); }

void OutlineRaster::Color4(float r, float g, float b, float a) {
    m_colour[0] = r;
    m_colour[1] = g;
    m_colour[2] = b;
    m_colour[3] = a;
    if (!m_inStrip) m_target.Color4(r, g, b, a);
}

void OutlineRaster::Vertex(float x, float y, float z) {
    if (!m_inStrip) {
        m_target.Vertex(x, y, z);
        return;
    }
    m_strip.push_back(x);
    m_strip.push_back(y);
    m_strip.push_back(z);
    const float* t = Translation();
    const float ex = x + t[0];
    const float ey = y + t[1];
    const float ez = z + t[2];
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

bool OutlineRaster::InkOf(const float colour[4], Ink& ink) {
    ink.a = ToByte(colour[3]);
    ink.r = ToByte(colour[0]) * ink.a;
    ink.g = ToByte(colour[1]) * ink.a;
    ink.b = ToByte(colour[2]) * ink.a;
    ink.keep = 255 - ink.a;
    // Blending with no opacity leaves every pixel as it was.
    return ink.a != 0;
}

void OutlineRaster::Touch(float x, float y) {
    m_minX = std::min(m_minX, x);
    m_maxX = std::max(m_maxX, x);
    m_minY = std::min(m_minY, y);
    m_maxY = std::max(m_maxY, y);
}

void OutlineRaster::End() {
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
    Ink ink{};
    if (!InkOf(m_colour, ink) || m_viewWidth == 0 || m_viewHeight == 0 || m_stripPoints.size() < 4)
        return;
    m_drawn = true;
    for (std::size_t k = 0; k + 1 < m_stripPoints.size(); k += 2)
        Touch(m_stripPoints[k], m_stripPoints[k + 1]);
    for (std::size_t k = 0; k + 3 < m_stripPoints.size(); k += 2)
        Segment(m_stripPoints[k], m_stripPoints[k + 1], m_stripPoints[k + 2], m_stripPoints[k + 3],
                ink);
}

// The strip Begin, Color4, Vertex and End would be given for the diamond,
// with its vertices' shared depth and their factors taken once; anything
// unusual (a strip already begun, a depth past the planes, a point beyond
// any number) goes that plain way.
void OutlineRaster::Diamond(const Vector3& corner, float size, float grey, float alpha) {
    const float* t = Translation();
    // The pipeline's axes: the camera's z is up the screen, its y the depth.
    const float w = -(corner.y + t[2]);
    if (m_inStrip || !(w > m_near && w < m_far)) {
        SceneSink::Diamond(corner, size, grey, alpha);
        return;
    }
    m_colour[0] = m_colour[1] = m_colour[2] = grey;
    m_colour[3] = alpha;
    const int greyByte = ToByte(grey);
    const int alphaByte = ToByte(alpha);
    // Blending with no opacity leaves every pixel as it was.
    if (alphaByte == 0 || m_viewWidth == 0 || m_viewHeight == 0) return;
    const float left = static_cast<float>(double{corner.x} - size);
    const float right = static_cast<float>(double{corner.x} + size);
    const float middle = static_cast<float>(double{corner.z} + size);
    const float top = static_cast<float>(double{corner.z} + 2.0 * size);
    if (w != m_lastDepth) {
        m_lastDepth = w;
        m_pixelsPerUnitX = m_scaleX * 0.5f * static_cast<float>(m_viewWidth) / w;
        m_pixelsPerUnitY = m_scaleY * 0.5f * static_cast<float>(m_viewHeight) / w;
    }
    const auto toX = [&](float x) { return (x + t[0]) * m_pixelsPerUnitX + m_centreX; };
    const auto toY = [&](float y) { return (y + t[1]) * m_pixelsPerUnitY + m_centreY; };
    const float x0 = toX(corner.x);
    const float xLeft = toX(left);
    const float xRight = toX(right);
    const float y0 = toY(corner.z);
    const float yMiddle = toY(middle);
    const float yTop = toY(top);
    const float lowX = std::min({x0, xLeft, xRight});
    const float highX = std::max({x0, xLeft, xRight});
    const float lowY = std::min({y0, yMiddle, yTop});
    const float highY = std::max({y0, yMiddle, yTop});
    // A diamond a pixel or more inside the viewport (nearly every one; and
    // so finite) takes pixels that all are: they are drawn without any test
    // of where they lie, and lie within a pixel of its corners' rows and
    // columns, which the next frame clears.
    if (lowX >= static_cast<float>(m_viewX + 1) &&
        highX <= static_cast<float>(m_viewX + m_viewWidth - 1) &&
        lowY >= static_cast<float>(m_viewY + 1) &&
        highY <= static_cast<float>(m_viewY + m_viewHeight - 1)) {
        m_drawn = true;
        m_minX = std::min(m_minX, lowX);
        m_maxX = std::max(m_maxX, highX);
        m_minY = std::min(m_minY, lowY);
        m_maxY = std::max(m_maxY, highY);
        const int premultiplied = greyByte * alphaByte;
        const int colour[4] = {premultiplied, premultiplied, premultiplied, alphaByte * 255};
        const BlendInk blend = MakeBlendInk(colour, 255 - alphaByte);
        const Canvas canvas{m_pixels.data(), static_cast<std::size_t>(m_viewWidth) * 4, m_viewX,
                            m_viewY};
        DiamondInside(canvas, x0, y0, xLeft, xRight, yMiddle, yTop, blend);
        return;
    }
    if (!std::isfinite(x0) || !std::isfinite(xLeft) || !std::isfinite(xRight) ||
        !std::isfinite(y0) || !std::isfinite(yMiddle) || !std::isfinite(yTop)) {
        SceneSink::Diamond(corner, size, grey, alpha);
        return;
    }
    m_drawn = true;
    Touch(x0, y0);
    Touch(xLeft, yMiddle);
    Touch(x0, yTop);
    Touch(xRight, yMiddle);
    Ink ink{};
    InkOf(m_colour, ink);
    Segment(x0, y0, xLeft, yMiddle, ink);
    Segment(xLeft, yMiddle, x0, yTop, ink);
    Segment(x0, yTop, xRight, yMiddle, ink);
    Segment(xRight, yMiddle, x0, y0, ink);
}

OutlineRaster::Picture OutlineRaster::Finish() {
    Picture picture;
    if (!m_drawn) return picture;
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
    picture.x = x0;
    picture.y = y0;
    picture.width = x1 - x0;
    picture.height = y1 - y0;
    picture.stride = m_viewWidth;
    picture.pixels =
        &m_pixels[(static_cast<std::size_t>(y0 - m_viewY) * static_cast<std::size_t>(m_viewWidth) +
                   static_cast<std::size_t>(x0 - m_viewX)) *
                  4];
    return picture;
}

// A one-pixel line: along its longer axis, every pixel whose centre the
// segment passes from its start up to, not including, its end; across it,
// the pixel the segment crosses that centre line in. Pixels outside the
// viewport are not drawn.
void OutlineRaster::Segment(float x0, float y0, float x1, float y1, const Ink& ink) {
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const bool alongX = std::fabs(dx) >= std::fabs(dy);
    const float from = alongX ? x0 : y0;
    const float to = alongX ? x1 : y1;
    const float delta = alongX ? dx : dy;
    if (delta == 0.0f) return;  // no length: the pipeline draws nothing
    const float slope = (alongX ? dy : dx) / delta;
    const float across = alongX ? y0 : x0;
    int first = 0;
    int last = 0;
    if (delta > 0.0f) {
        first = CeilToInt(from - 0.5f);
        last = CeilToInt(to - 0.5f) - 1;
    } else {
        first = FloorToInt(to - 0.5f) + 1;
        last = FloorToInt(from - 0.5f);
    }
    const int alongLow = alongX ? m_viewX : m_viewY;
    const int alongCount = alongX ? m_viewWidth : m_viewHeight;
    const int acrossLow = alongX ? m_viewY : m_viewX;
    const int acrossCount = alongX ? m_viewHeight : m_viewWidth;
    first = std::max(first, alongLow);
    last = std::min(last, alongLow + alongCount - 1);
    if (first > last) return;
    const auto acrossAt = [&](int i) {
        const float centre = static_cast<float>(i) + 0.5f;
        return across + (centre - from) * slope;
    };
    // The pixel across changes one way along the segment: its first and
    // last bound the rest.
    const int jFirst = FloorToInt(acrossAt(first));
    const int jLast = FloorToInt(acrossAt(last));
    const int jLow = std::max(std::min(jFirst, jLast), acrossLow);
    const int jHigh = std::min(std::max(jFirst, jLast), acrossLow + acrossCount - 1);
    if (jLow > jHigh) return;
    // Offsets in the picture's bytes of a step along and across.
    const std::size_t rowBytes = static_cast<std::size_t>(m_viewWidth) * 4;
    const std::size_t alongStep = alongX ? 4 : rowBytes;
    const std::size_t acrossStep = alongX ? rowBytes : 4;
    std::uint8_t* const start =
        m_pixels.data() + static_cast<std::size_t>(first - alongLow) * alongStep;
    const int colour[4] = {ink.r, ink.g, ink.b, ink.a * 255};
    const BlendInk blend = MakeBlendInk(colour, ink.keep);
    if (jLow == std::min(jFirst, jLast) && jHigh == std::max(jFirst, jLast)) {
        // Wholly inside: every pixel between is too, and its value in range.
        for (int i = first; i <= last; ++i) {
            const int j = FloorInRange(acrossAt(i));
            Blend(start + static_cast<std::size_t>(i - first) * alongStep +
                      static_cast<std::size_t>(j - acrossLow) * acrossStep,
                  blend);
        }
    } else {
        for (int i = first; i <= last; ++i) {
            const int j = FloorToInt(acrossAt(i));
            if (j < jLow || j > jHigh) continue;
            Blend(start + static_cast<std::size_t>(i - first) * alongStep +
                      static_cast<std::size_t>(j - acrossLow) * acrossStep,
                  blend);
        }
    }
    // What to clear for the next frame.
    const int a0 = first - alongLow;
    const int a1 = last - alongLow;
    const int c0 = jLow - acrossLow;
    const int c1 = jHigh - acrossLow;
    m_dirtyX0 = std::min(m_dirtyX0, alongX ? a0 : c0);
    m_dirtyX1 = std::max(m_dirtyX1, alongX ? a1 : c1);
    m_dirtyY0 = std::min(m_dirtyY0, alongX ? c0 : a0);
    m_dirtyY1 = std::max(m_dirtyY1, alongX ? c1 : a1);
}

}  // namespace vexlume
