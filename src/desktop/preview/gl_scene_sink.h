#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/preview/scene.h"

// Hands the scene to the fixed-function pipeline of the current context.
// Line strips are gathered in arrays and drawn by one call, which the
// pipeline takes as the same strips drawn one after another (the same
// pixels) at a fraction of the cost of a begin and end for each; anything
// else first draws what was gathered, so the order holds. Keep one sink for
// many frames: its arrays then grow once and are reused.
class GLSceneSink final : public SceneSink {
public:
    void Clear(float r, float g, float b, float a) override;
    void Perspective(double fovY, double aspect, double zNear, double zFar) override;
    void PushTranslate(float x, float y, float z) override;
    void Pop() override;
    void Begin(Primitive primitive) override;
    void Color3(float r, float g, float b) override;
    void Color4(float r, float g, float b, float a) override;
    void Vertex(float x, float y, float z) override;
    void End() override;
    void BeginSprites(const vexlume::GameBlend& blend, const std::string& texture) override;
    void DrawSprite(const vexlume::Sprite& sprite) override;
    void EndSprites() override;
    // Which texture of the current context a layer's texture path is
    // drawn with ("": the engine's default picture); sprites of a path it
    // answers 0 for are not drawn at all.
    void SetTextureResolver(std::function<unsigned(const std::string&)> resolver) {
        m_resolver = std::move(resolver);
    }
    // The blend the outline drawing works in: the state of a frame's start,
    // and the state the sprites leave behind.
    static void SetOutlineBlend();
    // Draws what is still gathered; call at the end of a frame.
    void Finish() { DrawStrips(); }
    // A strip that ends where it began goes to the pipeline as a loop, one
    // vertex shorter: the same segments and pixels for less work. Tests turn
    // it off to compare.
    void SetClosedStripsAsLoops(bool loops) { m_loops = loops; }

private:
    void DrawStrips();

    bool m_inStrip = false;
    bool m_loops = true;
    bool m_gatheredLoops = true;  // what the gathered strips are
    float m_colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<float> m_vertices;  // x, y, z of each gathered vertex
    std::vector<float> m_colours;   // r, g, b, a of each gathered vertex
    std::vector<int> m_firsts;
    std::vector<int> m_counts;
    std::function<unsigned(const std::string&)> m_resolver;
    bool m_inSprites = false;
    bool m_depthWritten = false;  // by opaque sprites this frame (the depth cleared before them)
    std::vector<float> m_spriteVertices;        // x, y, z of each corner
    std::vector<float> m_spriteTexCoords;       // s, t of each corner
    std::vector<std::uint8_t> m_spriteColours;  // grey, grey, grey, alpha of each corner
};

// The GL factor of a blend factor of the game.
unsigned GLBlendFactor(vexlume::BlendFactor factor);
