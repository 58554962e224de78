#include "core/gamecheck/draw_cost.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/preview/camera.h"
#include "core/preview/scene.h"

namespace vexlume {

namespace {

constexpr int kCell = 8;
constexpr int kColumns = kDrawCostWidth / kCell;
constexpr int kRows = kDrawCostHeight / kCell;

// Takes one frame of the Game View and keeps, instead of drawing, where each
// sprite lands on the screen. A sprite faces the eye, so its square stays a
// square on the screen: its corners' box is what it covers.
class CoverageSink : public SceneSink {
public:
    CoverageSink() : m_starts(static_cast<std::size_t>(kColumns + 1) * (kRows + 1), 0) {}

    void Clear(float /*r*/, float /*g*/, float /*b*/, float /*a*/) override {}
    void Perspective(double fovY, double aspect, double zNear, double /*zFar*/) override {
        m_yScale = 1.0 / std::tan(fovY * 3.14159265358979323846 / 360.0);
        m_xScale = m_yScale / aspect;
        m_near = zNear;
    }
    void PushTranslate(float /*x*/, float /*y*/, float z) override { m_eyeZ = double{z}; }
    void Pop() override {}
    void Begin(Primitive /*primitive*/) override {}
    void Color3(float /*r*/, float /*g*/, float /*b*/) override {}
    void Color4(float /*r*/, float /*g*/, float /*b*/, float /*a*/) override {}
    void Vertex(float /*x*/, float /*y*/, float /*z*/) override {}
    void End() override {}
    void BeginSprites(const GameBlend& /*blend*/, const std::string& /*texture*/) override {}
    void EndSprites() override {}

    void DrawSprite(const Sprite& sprite) override {
        const double depth = -(double{sprite.corners[0].z} + m_eyeZ);
        if (depth < m_near) return;  // behind the eye or cut by the near plane
        double left = 1e300;
        double right = -1e300;
        double top = 1e300;
        double bottom = -1e300;
        for (const Vector3& c : sprite.corners) {
            const double x = (double{c.x} * m_xScale / depth + 1.0) * 0.5 * kDrawCostWidth;
            const double y = (1.0 - double{c.y} * m_yScale / depth) * 0.5 * kDrawCostHeight;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        left = std::max(left, 0.0);
        top = std::max(top, 0.0);
        right = std::min(right, double{kDrawCostWidth});
        bottom = std::min(bottom, double{kDrawCostHeight});
        if (right <= left || bottom <= top) return;
        m_pixels += (right - left) * (bottom - top);
        // The cells whose middles the square covers, added as the corners of
        // a box (summed up row by row and column by column afterwards).
        const int c0 = static_cast<int>(std::ceil(left / kCell - 0.5));
        const int c1 = static_cast<int>(std::ceil(right / kCell - 0.5));
        const int r0 = static_cast<int>(std::ceil(top / kCell - 0.5));
        const int r1 = static_cast<int>(std::ceil(bottom / kCell - 0.5));
        if (c1 <= c0 || r1 <= r0) return;
        auto at = [](int r, int c) { return static_cast<std::size_t>(r) * (kColumns + 1) + c; };
        ++m_starts[at(r0, c0)];
        --m_starts[at(r0, c1)];
        --m_starts[at(r1, c0)];
        ++m_starts[at(r1, c1)];
    }

    // The most sprites over one cell's middle; starts afresh.
    int TakeDeepest() {
        int deepest = 0;
        std::vector<int> column(kColumns + 1, 0);
        for (int r = 0; r < kRows; ++r) {
            int running = 0;
            for (int c = 0; c < kColumns; ++c) {
                running += m_starts[static_cast<std::size_t>(r) * (kColumns + 1) + c];
                column[c] += running;
                deepest = std::max(deepest, column[c]);
            }
        }
        std::fill(m_starts.begin(), m_starts.end(), 0);
        return deepest;
    }
    double TakePixels() {
        const double pixels = m_pixels;
        m_pixels = 0.0;
        return pixels;
    }

private:
    std::vector<int> m_starts;
    double m_xScale = 1.0;
    double m_yScale = 1.0;
    double m_near = 1.0;
    double m_eyeZ = 0.0;
    double m_pixels = 0.0;
};

}  // namespace

DrawCost MeasureDrawCost(const OrbitCamera& camera, const Effect& effect) {
    DrawCost cost;
    std::size_t count = 0;
    float life = 0.0f;
    for (const Layer& layer : effect.layers) {
        if (layer.hidden) continue;
        const std::size_t n =
            std::min(layer.particles.size(),
                     static_cast<std::size_t>(std::max(layer.emitter.particleCount, 0)));
        count += n;
        for (std::size_t i = 0; i < n; ++i)
            life = std::max(life, layer.particles[i].value[EmitLife]);
    }
    if (count == 0) return cost;
    if (!(life > 0.0f) || !std::isfinite(life)) life = 1.0f;

    CoverageSink sink;
    GameParticleCache game;
    const double screen = double{kDrawCostWidth} * kDrawCostHeight;
    double total = 0.0;
    for (int k = 0; k < kDrawCostSamples; ++k) {
        const float time = life * static_cast<float>(k) / kDrawCostSamples;
        DrawGameScene(camera, kDrawCostWidth, kDrawCostHeight, effect, game, time, sink);
        const double screens = sink.TakePixels() / screen;
        total += screens;
        cost.screensAtMost = std::max(cost.screensAtMost, screens);
        cost.mostOverOnePixel = std::max(cost.mostOverOnePixel, sink.TakeDeepest());
    }
    cost.screensOnAverage = total / kDrawCostSamples;
    return cost;
}

}  // namespace vexlume
