#pragma once

#include <cstdint>
#include <vector>

#include "core/preview/scene.h"

namespace vexlume {

// The outline view's particles drawn on the processor. A software
// rasterizer (the common case for this program's users) spends most of a
// frame setting up thousands of tiny line segments one by one; drawn here,
// they cost a few pixels each and reach the pipeline as one picture.
//
// Stands between the scene and the pipeline's sink: everything but the line
// strips goes on to the target as it comes; the strips (the particles'
// diamonds) are projected as the pipeline projects them (the perspective
// and translations handed through, the viewport given), and drawn as the
// pipeline draws one-pixel lines (a segment takes the pixels whose centres
// it passes, its end left to the next segment), each strip blended over
// the ones before it as "source alpha, one minus source alpha" blends. A
// strip that reaches past the near or far plane goes on to the target.
// A diamond given whole (Diamond) is drawn as the strip of its five
// vertices, projected once for the depth they share.
//
// After the frame, Finish gives the strips' pixels as one picture, the
// rectangle they touch, premultiplied by their coverage: drawn with "one,
// one minus source alpha" over what the target drew, it gives the colours
// of blending the strips one after another, to within a step of the
// 8-bit rounding. Keep one layer for many frames: its arrays are reused.
class OutlineRaster final : public SceneSink {
public:
    explicit OutlineRaster(SceneSink& target) : m_target(target) {}

    // The viewport of the coming frame, in pixels, as the pipeline has it.
    void StartFrame(int x, int y, int width, int height);

    void Clear(float r, float g, float b, float a) override;
    void Perspective(double fovY, double aspect, double zNear, double zFar) override;
    void PushTranslate(float x, float y, float z) override;
    void Pop() override;
    void Begin(Primitive primitive) override;
    void Color3(float r, float g, float b) override;
    void Color4(float r, float g, float b, float a) override;
    void Vertex(float x, float y, float z) override;
    void End() override;
    void Diamond(const Vector3& corner, float size, float grey, float alpha) override;
    void BeginSprites(const GameBlend& blend, const std::string& texture) override {
        m_target.BeginSprites(blend, texture);
    }
    void DrawSprite(const Sprite& sprite) override { m_target.DrawSprite(sprite); }
    void EndSprites() override { m_target.EndSprites(); }

    // The strips' pixels: RGBA rows, the bottom row first, premultiplied;
    // x and y in the viewport's window coordinates (left, bottom); a row
    // starts `stride` pixels after the one before it. Empty (width 0) when
    // no strip showed. Valid until the next frame.
    struct Picture {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int stride = 0;
        const std::uint8_t* pixels = nullptr;
    };
    Picture Finish();

private:
    // A strip's colour as the pipeline's bytes, premultiplied for the blend.
    struct Ink {
        int r, g, b, a;  // colour times alpha, and alpha (0 to 255 each)
        int keep;        // 255 - alpha
    };
    static bool InkOf(const float colour[4], Ink& ink);
    void Segment(float x0, float y0, float x1, float y1, const Ink& ink);
    // The translation in force, summed.
    const float* Translation() const;
    // Points given in window coordinates widen the rows and columns taken.
    void Touch(float x, float y);

    SceneSink& m_target;
    int m_viewX = 0, m_viewY = 0, m_viewWidth = 0, m_viewHeight = 0;
    float m_scaleX = 1.0f, m_scaleY = 1.0f;  // the projection's x and y factors
    float m_near = 1.0f, m_far = 1.0f;
    float m_centreX = 0.0f, m_centreY = 0.0f;  // the viewport's centre
    float m_lastDepth = 0.0f;                  // the depth the factors below are for
    float m_pixelsPerUnitX = 0.0f, m_pixelsPerUnitY = 0.0f;
    std::vector<float> m_translations;  // x, y, z of each pushed translation, summed
    bool m_inStrip = false;
    float m_colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<float> m_strip;        // the strip's vertices as given (x, y, z)
    std::vector<float> m_stripPoints;  // and in window coordinates (x, y)
    bool m_stripVisible = true;        // between the near and far planes
    bool m_drawn = false;              // whether a strip was drawn this frame
    float m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
    // The whole viewport's pixels, the bottom row first; only the rows and
    // columns a frame wrote (m_dirty*, inclusive) are cleared for the next.
    std::vector<std::uint8_t> m_pixels;
    int m_dirtyX0 = 1 << 30, m_dirtyY0 = 1 << 30, m_dirtyX1 = -1, m_dirtyY1 = -1;
};

}  // namespace vexlume
