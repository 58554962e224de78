#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/engine/game_blend.h"
#include "core/engine/game_particle.h"
#include "core/model/effect.h"
#include "core/model/vector3.h"
#include "core/preview/game_look.h"
#include "core/preview/outline_helper.h"
#include "core/streak/streak_face.h"

class OrbitCamera;

// The preview's background, the same grey in each of its red, green and
// blue channels.
constexpr float kSceneBackgroundGrey = 0.4f;

// Receives one frame of the preview as the fixed-function pipeline takes it.
// The drawing passes it plain calls; tests record them.
class SceneSink {
public:
    enum class Primitive { Lines, LineStrip };

    virtual ~SceneSink() = default;
    virtual void Clear(float r, float g, float b, float a) = 0;
    virtual void Perspective(double fovY, double aspect, double zNear, double zFar) = 0;
    virtual void PushTranslate(float x, float y, float z) = 0;
    virtual void Pop() = 0;
    virtual void Begin(Primitive primitive) = 0;
    virtual void Color3(float r, float g, float b) = 0;
    virtual void Color4(float r, float g, float b, float a) = 0;
    virtual void Vertex(float x, float y, float z) = 0;
    virtual void End() = 0;
    // A particle of the outline view: a diamond standing on its lowest
    // corner `corner` (in the camera's space, before y and z change places
    // for the pipeline), `size` units from it to its side corners and twice
    // that to its top, facing the eye, in a grey of `grey` at `alpha`. By
    // default the closed line strip of its five vertices, as any strip goes
    // (Begin, Color4, Vertex, End); a sink that draws diamonds by a quicker
    // way of its own gives the same result.
    virtual void Diamond(const Vector3& corner, float size, float grey, float alpha);
    // The Game View's particles: textured squares drawn in the order given,
    // all with one blend, each corner in the pipeline's coordinates (x to
    // the right, y up, z towards the eye), textured with the layer's
    // texture (its path as the shader names it; empty: the engine's default
    // picture). They are hidden behind the squares of opaque blends drawn
    // before them in the frame, and those of an opaque blend (DrawnOpaque)
    // hide what comes after them behind them, as the engine's depth buffer
    // does; the ground grid and the outline neither hide nor are hidden.
    virtual void BeginSprites(const vexlume::GameBlend& blend, const std::string& texture) = 0;
    virtual void DrawSprite(const vexlume::Sprite& sprite) = 0;
    virtual void EndSprites() = 0;
};

// Constants of the preview. (The camera's distance from its centre is the
// camera's own: OrbitCamera::distance.)
inline constexpr int kGridHalfExtent = 800;
inline constexpr int kGridSpacing = 100;

// The particles' shaders as the game reads them, layer by layer, made again
// only for a layer said to have changed (or when the layers are not those
// of the last frame in number): the Game View draws from these.
class GameParticleCache {
public:
    const std::vector<vexlume::GameParticle>& Of(const vexlume::Effect& effect, std::size_t layer);
    // The layer's particles or parameters changed; kEveryLayer: any.
    static constexpr std::size_t kEveryLayer = static_cast<std::size_t>(-1);
    void Invalidate(std::size_t layer = kEveryLayer);
    // The textures a coloured layer's stages read (their Game View names,
    // core/colour/layer_colour.h), as of the last Of; none for a layer
    // without colour.
    const std::vector<std::string>& StageTextures(std::size_t layer) const {
        return m_layers[layer].stageTextures;
    }
    // A streak layer's faces, one for each particle, as of the last Of;
    // none for a layer of squares.
    const std::vector<vexlume::StreakFace>& Streaks(std::size_t layer) const {
        return m_layers[layer].streaks;
    }

private:
    struct Entry {
        bool valid = false;
        std::vector<vexlume::GameParticle> particles;
        std::vector<std::string> stageTextures;
        std::vector<vexlume::StreakFace> streaks;
    };
    std::vector<Entry> m_layers;
};

// One frame: a grey background, the ground grid seen through the orbiting
// camera, and a diamond outline for every particle of every visible layer
// at its position, size, brightness and opacity at the clock's time; a
// streak's particles with a white line along their paths, as long as the
// streak; a coloured layer's swatch on the ground under the emitter, a
// line from its colour at birth to its colour at the end.
// Allocates nothing. With a helper, the particles of a large layer of
// squares are worked out on its thread while this one draws them: the same
// calls in the same order, on both cores (the helper allocates at its
// first use).
void DrawScene(const OrbitCamera& camera, int cx, int cy, const vexlume::Effect& effect, float time,
               SceneSink& sink, vexlume::OutlineHelper* helper = nullptr);

// What the Game View knows of a layer's texture (by its path as the shader
// names it): on the graphics card, still being read, or one the game
// cannot use (missing, or refused).
enum class TextureState { Ready, Pending, Missing };
using TextureStates = std::function<TextureState(const std::string& texture)>;

// The Game View: the same background, camera and grid, and every particle
// of every visible layer as the game draws its shader at the clock's time
// (the engine's frame at its nearest millisecond, core/engine/engine_clock.h):
// a 128-unit square facing the eye, centred where the outline's lowest corner
// is (a start away from the emitter where the map compiler puts the brush's
// face, GameParticle::start), textured, coloured and blended as in the game
// (see game_look.h).
//
// A streak layer's particles are the quads "deformVertexes autosprite2"
// makes of their brushes' faces for the camera's direction of view
// (core/streak/streak_face.h), moved as the squares are.
//
// A layer whose texture the game cannot use is drawn as the engine draws it
// then: every particle's brush with its default shader instead, the
// brush's textured face as it stands in the map, 128 units square around
// the particle's start, facing the map's +y axis, without autosprite or
// moves, opaque, hidden from behind, with the engine's default picture
// (core/engine/texture_levels.h; the sink's texture "") at full brightness.
// A coloured layer's particles are drawn stage by stage, each particle's
// stages one after the other, as the engine draws a shader: each stage a
// square of its own with its tinted texture (named as
// GameParticleCache::StageTextures says), blend, grey and alpha.
// A layer whose texture is still being read is left out. Without `textures`
// every texture is ready. Allocates nothing once the cache holds the layers.
//
// The layers come in the order the engine draws their shaders: those whose
// texture it cannot use (its one default shader), then the opaque ones,
// then the blended ones, each kind in the layers' order.
void DrawGameScene(const OrbitCamera& camera, int cx, int cy, const vexlume::Effect& effect,
                   GameParticleCache& cache, float time, SceneSink& sink,
                   const TextureStates& textures = {});
