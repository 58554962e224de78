#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/preview/scene.h"

// How fine a texture the Game View's frames sample, so that a picture drawn
// without a window (-render, a picture or an animation exported) needs no
// larger level than its frames take (core/engine/texture_levels.h,
// LevelsNeverSampled): the frames are drawn into this sink first.
namespace vexlume {

// Draws nothing. For each texture the frame's sprites are drawn with (by
// its path as the shader names it), the least its texture coordinates move
// from one pixel of the frame to the next over any sprite: across or up the
// sprite, whichever is more, as the pipeline takes a pixel's level of
// detail. A sprite faces the eye, so one step holds over all of it. Sprites
// before the near plane are not drawn and count for nothing. Several frames
// may be drawn into one sink: the least over all of them.
class TextureDetailSink : public SceneSink {
public:
    // `viewHeight`: the frame's height in pixels.
    explicit TextureDetailSink(int viewHeight) : m_viewHeight(viewHeight) {}
    TextureDetailSink(const TextureDetailSink&) = delete;
    TextureDetailSink& operator=(const TextureDetailSink&) = delete;

    // The least step for `texture`; infinity when no sprite drawn with it
    // was seen.
    double FinestStep(const std::string& texture) const;

    void Clear(float /*r*/, float /*g*/, float /*b*/, float /*a*/) override {}
    void Perspective(double fovY, double aspect, double zNear, double zFar) override;
    void PushTranslate(float x, float y, float z) override;
    void Pop() override;
    void Begin(Primitive /*primitive*/) override {}
    void Color3(float /*r*/, float /*g*/, float /*b*/) override {}
    void Color4(float /*r*/, float /*g*/, float /*b*/, float /*a*/) override {}
    void Vertex(float /*x*/, float /*y*/, float /*z*/) override {}
    void End() override {}
    void BeginSprites(const GameBlend& blend, const std::string& texture) override;
    void DrawSprite(const Sprite& sprite) override;
    void EndSprites() override {}

private:
    int m_viewHeight;
    double m_tanHalfFov = 1.0;
    double m_near = 1.0;
    std::vector<double> m_shifts;  // the eye's distance pushed, along z
    std::map<std::string, double> m_finest;
    double* m_current = nullptr;  // the finest step of the batch's texture
};

}  // namespace vexlume
