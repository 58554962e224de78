#pragma once

#include "core/export/game_blend.h"
#include "core/model/vector3.h"
#include "core/preview/game_look.h"

class CCamera;
class CParticleDoc;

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
    virtual void Diamond(const CVector3& corner, float size, float grey, float alpha);
    // The Game View's particles: textured squares drawn in the order given,
    // all with one blend and no depth test, each corner in the pipeline's
    // coordinates (x to the right, y up, z towards the eye).
    virtual void BeginSprites(const vexlume::GameBlend& blend) = 0;
    virtual void DrawSprite(const vexlume::Sprite& sprite) = 0;
    virtual void EndSprites() = 0;
};

// Constants of the preview.
inline constexpr float kCameraDistance = -240.0f;
inline constexpr int kGridHalfExtent = 800;
inline constexpr int kGridSpacing = 100;

// One frame: a grey background, the ground grid seen through the orbiting
// camera, and a diamond outline for every particle at its current position,
// size, brightness and opacity. Allocates nothing.
void DrawScene(const CCamera& camera, int cx, int cy, const CParticleDoc& doc, SceneSink& sink);
// The same at another clock time than the document's.
void DrawScene(const CCamera& camera, int cx, int cy, const CParticleDoc& doc, float time,
               SceneSink& sink);

// The Game View: the same background, camera and grid, and every particle
// as the game draws its shader at the clock's time: a 128-unit square
// facing the eye, centred where the outline's lowest corner is, textured,
// coloured and blended as in the game (see game_look.h). Allocates nothing.
void DrawGameScene(const CCamera& camera, int cx, int cy, const CParticleDoc& doc, SceneSink& sink);
void DrawGameScene(const CCamera& camera, int cx, int cy, const CParticleDoc& doc, float time,
                   SceneSink& sink);

// The Game View when the game cannot use the effect's texture (missing, or
// refused): the engine then draws every particle's brush with its default
// shader instead: the brush's textured face as it stands in the map, 128
// units square around the emitter, facing the map's +y axis, without
// autosprite or moves, opaque, hidden from behind, with the engine's
// default picture (core/gamemath/texture_levels.h) at full brightness. The
// particles' faces lie on one another: one is drawn.
void DrawGameSceneWithoutTexture(const CCamera& camera, int cx, int cy, const CParticleDoc& doc,
                                 SceneSink& sink);
