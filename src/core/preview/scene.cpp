#include "core/preview/scene.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "core/colour/layer_colour.h"
#include "core/engine/engine_clock.h"
#include "core/engine/shaped_waves.h"
#include "core/flipbook/flipbook.h"
#include "core/machine/vector_state.h"
#include "core/model/matrix4.h"
#include "core/preview/camera.h"

namespace {

// Camera space to the coordinates handed to the pipeline: y and z change
// places, so the effect's z axis points up on the screen.
void Emit(SceneSink& sink, float x, float y, float z) { sink.Vertex(x, z, y); }

void EmitTransformed(SceneSink& sink, const Matrix4& m, float x, float y, float z) {
    Vector3 v(x, y, z);
    m.Transform(v);
    Emit(sink, v.x, v.y, v.z);
}

}  // namespace

void SceneSink::Diamond(const Vector3& corner, float size, float grey, float alpha) {
    const Vector3& c = corner;
    const float s = size;
    Begin(Primitive::LineStrip);
    Color4(grey, grey, grey, alpha);
    Emit(*this, c.x, c.y, c.z);
    Emit(*this, static_cast<float>(double{c.x} - s), c.y, static_cast<float>(double{c.z} + s));
    Emit(*this, c.x, c.y, static_cast<float>(double{c.z} + 2.0 * s));
    Emit(*this, static_cast<float>(double{c.x} + s), c.y, static_cast<float>(double{c.z} + s));
    Emit(*this, c.x, c.y, c.z);
    End();
}

namespace {

// The background, the projection, the camera's turn and the ground grid;
// leaves the camera's translation pushed.
Matrix4 DrawGround(const OrbitCamera& camera, int cx, int cy, SceneSink& sink) {
    // A frame follows the window system's work on the same thread.
    vexlume::ClearUpperVectorState();
    sink.Clear(kSceneBackgroundGrey, kSceneBackgroundGrey, kSceneBackgroundGrey, 0.0f);
    // A zero height gives a non-finite aspect; the viewport is then empty and
    // nothing shows, without fault.
    const double aspect = static_cast<double>(cx) / static_cast<double>(cy);
    sink.Perspective(double{camera.fov}, aspect, 1.0, 10000.0);

    Matrix4 m = camera.Rotation();
    // Looking at the camera's centre: it moves to the middle of the view
    // (the y axis turned round, as for every point).
    const float* c = camera.centre;
    if (c[0] != 0.0f || c[1] != 0.0f || c[2] != 0.0f) {
        Vector3 shift(-c[0], c[1], -c[2]);
        m.Transform(shift);
        m.elements[3] = shift.x;
        m.elements[7] = shift.y;
        m.elements[11] = shift.z;
    }

    sink.PushTranslate(0.0f, 0.0f, -camera.distance);

    sink.Begin(SceneSink::Primitive::Lines);
    sink.Color3(0.5f, 0.5f, 0.5f);
    const float e = static_cast<float>(kGridHalfExtent);
    for (int i = -kGridHalfExtent; i <= kGridHalfExtent; i += kGridSpacing) {
        EmitTransformed(sink, m, static_cast<float>(i), -e, 0.0f);
        EmitTransformed(sink, m, static_cast<float>(i), e, 0.0f);
    }
    for (int i = -kGridHalfExtent; i <= kGridHalfExtent; i += kGridSpacing) {
        EmitTransformed(sink, m, -e, static_cast<float>(i), 0.0f);
        EmitTransformed(sink, m, e, static_cast<float>(i), 0.0f);
    }
    sink.End();
    return m;
}

// The particles of a layer to draw: none for a hidden one, and never more
// than its emitter asks for.
std::size_t ParticlesToDraw(const vexlume::Layer& layer) {
    if (layer.hidden || layer.emitter.particleCount <= 0) return 0;
    return std::min(layer.particles.size(), static_cast<std::size_t>(layer.emitter.particleCount));
}

// What the looks of a layer's particles are worked out from.
struct OutlineSource {
    const vexlume::Layer* layer;
    const Matrix4* m;
    float time;
    bool shaped;  // shapes or a rise in the layer's tweens
};

void DrawStreakDirection(const Particle& p, const Vector3& at, float length, const Matrix4& m,
                         SceneSink& sink);

// Where a particle is at `phase`, in the effect's own axes, and its looks.
void OutlineLookAt(const OutlineSource& source, const Particle& p, float phase, Vector3& d,
                   vexlume::OutlineLook& look) {
    const vexlume::Emitter& extras = source.layer->emitter;
    d = p.GetPosition(phase);
    d = Vector3(static_cast<float>(double{d.x} + p.start.x),
                static_cast<float>(double{d.y} + p.start.y),
                static_cast<float>(double{d.z} + p.start.z));
    float brightness = 0.0f;
    float opacity = 0.0f;
    float s = 0.0f;
    if (!source.shaped) {
        brightness = p.GetTween(TweenBrightness, phase);
        opacity = p.GetTween(TweenOpacity, phase);
        s = p.GetTween(TweenStretch, phase);
    } else {
        // The shapes and the rise drawn smoothly, over the same phase.
        auto shapedTween = [&](int k) {
            return vexlume::ShapeValue(extras.tweenShape[k], p.GetTween(k, 0.0f),
                                       p.GetTween(k, 1.0f), phase);
        };
        brightness = shapedTween(TweenBrightness);
        opacity = shapedTween(TweenOpacity);
        s = shapedTween(TweenStretch);
        if (extras.rise != 0.0f)
            d.z = static_cast<float>(
                double{d.z} +
                double{extras.rise} *
                    vexlume::ShapeValue(vexlume::RiseShapeOf(extras.riseShape), 0.0f, 1.0f, phase));
    }
    Vector3 c(d.x, -d.y, d.z);
    source.m->Transform(c);
    look.corner = c;
    look.size = s;
    look.grey = brightness;
    look.alpha = opacity;
}

void OutlineLookOf(const void* context, std::size_t n, vexlume::OutlineLook& look) {
    const OutlineSource& source = *static_cast<const OutlineSource*>(context);
    const Particle& p = source.layer->particles[n];
    Vector3 d;
    OutlineLookAt(source, p, p.GetPhase(source.time), d, look);
}

// Layers of fewer particles are worked out on the frame's own thread: the
// handing over would cost more than it saves.
constexpr std::size_t kHelpedParticles = 20000;

void DrawLayerOutlines(const vexlume::Layer& layer, const Matrix4& m, float time, SceneSink& sink,
                       vexlume::OutlineHelper* helper) {
    const std::size_t count = ParticlesToDraw(layer);
    const vexlume::Emitter& extras = layer.emitter;
    const bool shaped =
        extras.rise != 0.0f ||
        std::any_of(std::begin(extras.tweenShape), std::end(extras.tweenShape),
                    [](vexlume::TweenShape shape) { return shape != vexlume::TweenShape::Line; });
    const OutlineSource source{&layer, &m, time, shaped};
    // A streak's direction is drawn beside its diamond, on the frame's thread.
    if (helper != nullptr && count >= kHelpedParticles && extras.streak <= 0.0f) {
        helper->Start(count, &OutlineLookOf, &source);
        for (std::size_t n = 0; n < count; ++n) {
            const vexlume::OutlineLook& look = helper->Take(n);
            sink.Diamond(look.corner, look.size, look.grey, look.alpha);
        }
        return;
    }
    vexlume::OutlineLook look;
    Vector3 d;
    for (std::size_t n = 0; n < count; ++n) {
        const Particle& p = layer.particles[n];
        OutlineLookAt(source, p, p.GetPhase(time), d, look);
        sink.Diamond(look.corner, look.size, look.grey, look.alpha);
        if (extras.streak > 0.0f) DrawStreakDirection(p, d, look.size * extras.streak, m, sink);
    }
}

// A streak's direction in the outline: a line from the particle's point
// along its straight path, as long as the streak is (in the diamond's
// widths), in the diamond's grey.
void DrawStreakDirection(const Particle& p, const Vector3& at, float length, const Matrix4& m,
                         SceneSink& sink) {
    const double move[3] = {p.move.x, p.move.y, p.move.z};
    const double size = std::sqrt(move[0] * move[0] + move[1] * move[1] + move[2] * move[2]);
    double along[3] = {0.0, 0.0, 1.0};
    if (size > 0.0 && std::isfinite(size))
        for (int k = 0; k < 3; ++k) along[k] = move[k] / size;
    const double reach = 2.0 * double{length};
    sink.Begin(SceneSink::Primitive::Lines);
    sink.Color3(1.0f, 1.0f, 1.0f);
    EmitTransformed(sink, m, at.x, -at.y, at.z);
    EmitTransformed(sink, m, static_cast<float>(at.x + reach * along[0]),
                    static_cast<float>(-(at.y + reach * along[1])),
                    static_cast<float>(at.z + reach * along[2]));
    sink.End();
}

// A coloured layer's swatch under the emitter: a line across the ground
// from its colour at birth (left) to its colour at the end (right), one
// below the other in the layers' order.
void DrawColourSwatch(const vexlume::Layer& layer, std::size_t index, const Matrix4& m,
                      SceneSink& sink) {
    const vexlume::Emitter& e = layer.emitter;
    if (layer.hidden || (e.colourStart == vexlume::kWhite && e.colourEnd == vexlume::kWhite))
        return;
    constexpr float kHalf = 24.0f;
    const float z = -4.0f * static_cast<float>(index + 1);
    auto colour = [&sink](const vexlume::Rgb& c) {
        sink.Color3(static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f,
                    static_cast<float>(c.b) / 255.0f);
    };
    sink.Begin(SceneSink::Primitive::Lines);
    colour(e.colourStart);
    EmitTransformed(sink, m, -kHalf, 0.0f, z);
    colour(e.colourEnd);
    EmitTransformed(sink, m, kHalf, 0.0f, z);
    sink.End();
}

}  // namespace

const std::vector<vexlume::GameParticle>& GameParticleCache::Of(const vexlume::Effect& effect,
                                                                std::size_t layer) {
    if (m_layers.size() != effect.layers.size()) {
        m_layers.clear();
        m_layers.resize(effect.layers.size());
    }
    Entry& entry = m_layers[layer];
    const vexlume::Layer& source = effect.layers[layer];
    if (!entry.valid || entry.particles.size() != source.particles.size()) {
        entry.particles.clear();
        entry.particles.reserve(source.particles.size());
        for (const Particle& particle : source.particles) {
            entry.particles.push_back(vexlume::GameParticleOf(particle, source.emitter));
            vexlume::AddGameStages(entry.particles.back(), particle, source.emitter);
        }
        entry.stageTextures = vexlume::StageTextures(source.emitter);
        entry.streaks.clear();
        if (vexlume::IsStreak(source.emitter)) {
            entry.streaks.reserve(source.particles.size());
            for (const Particle& particle : source.particles)
                entry.streaks.push_back(vexlume::StreakFaceOf(particle, source.emitter));
        }
        entry.valid = true;
    }
    return entry.particles;
}

void GameParticleCache::Invalidate(std::size_t layer) {
    if (layer == kEveryLayer || layer >= m_layers.size()) {
        for (Entry& entry : m_layers) entry.valid = false;
        return;
    }
    m_layers[layer].valid = false;
}

void DrawScene(const OrbitCamera& camera, int cx, int cy, const vexlume::Effect& effect, float time,
               SceneSink& sink, vexlume::OutlineHelper* helper) {
    const Matrix4 m = DrawGround(camera, cx, cy, sink);
    for (std::size_t l = 0; l < effect.layers.size(); ++l) {
        DrawLayerOutlines(effect.layers[l], m, time, sink, helper);
        DrawColourSwatch(effect.layers[l], l, m, sink);
    }
    sink.Pop();
}

namespace {

// The brushes' faces of a layer whose texture the game cannot use: one for
// each start point, where the map compiler put the brush's face, in the
// particles' order (particles of one start point have their faces on one
// another: one is drawn).
void DrawDefaultStreakFaces(const OrbitCamera& camera, const Matrix4& m,
                            const std::vector<vexlume::StreakFace>& streaks, std::size_t count,
                            SceneSink& sink);

void DrawDefaultFaces(const OrbitCamera& camera, const Matrix4& m,
                      const std::vector<vexlume::GameParticle>& game,
                      const std::vector<vexlume::StreakFace>& streaks, std::size_t count,
                      SceneSink& sink) {
    if (!streaks.empty()) {
        DrawDefaultStreakFaces(camera, m, streaks, count, sink);
        return;
    }
    // The face's normal, +y in the map, is -y in the view's axes (which
    // turn the map's y round, as for the particles).
    Vector3 normal(0.0f, -1.0f, 0.0f);
    camera.Rotation().Transform(normal);
    bool begun = false;
    const float* last = nullptr;
    for (std::size_t n = 0; n < count; ++n) {
        const Vector3 start(game[n].start[0], game[n].start[1], game[n].start[2]);
        if (last != nullptr && last[0] == start.x && last[1] == start.y && last[2] == start.z)
            continue;
        last = game[n].start;
        // The eye stands the camera's distance from its centre along the
        // view's depth axis (y before the axes change places); the face's
        // centre is the particle's start.
        Vector3 centre(start.x, -start.y, start.z);
        m.Transform(centre);
        const bool front =
            normal.x * -centre.x + normal.y * (camera.distance - centre.y) + normal.z * -centre.z >
            0.0f;
        if (!front) continue;
        vexlume::Sprite face;
        const float xs[4] = {-64.0f, 64.0f, 64.0f, -64.0f};
        const float zs[4] = {64.0f, 64.0f, -64.0f, -64.0f};
        const float s0[4] = {0.0f, 1.0f, 1.0f, 0.0f};
        const float t0[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        for (int k = 0; k < 4; ++k) {
            Vector3 corner(static_cast<float>(double{start.x} + xs[k]), -start.y,
                           static_cast<float>(double{start.z} + zs[k]));
            m.Transform(corner);
            face.corners[k] = Vector3(corner.x, corner.z, corner.y);
            face.s[k] = s0[k];
            face.t[k] = t0[k];
        }
        if (!begun) sink.BeginSprites(vexlume::GameBlend{}, std::string());
        begun = true;
        sink.DrawSprite(face);
    }
    if (begun) sink.EndSprites();
}

// The same for a streak layer: each brush's face along its particle's
// path, as the map holds it, seen from its front (the side its normal,
// along x across, points to).
void DrawDefaultStreakFaces(const OrbitCamera& camera, const Matrix4& m,
                            const std::vector<vexlume::StreakFace>& streaks, std::size_t count,
                            SceneSink& sink) {
    bool begun = false;
    for (std::size_t n = 0; n < count && n < streaks.size(); ++n) {
        const vexlume::StreakFace& face = streaks[n];
        const double* a = face.along;
        const double* c = face.across;
        Vector3 normal(static_cast<float>(a[1] * c[2] - a[2] * c[1]),
                       static_cast<float>(-(a[2] * c[0] - a[0] * c[2])),
                       static_cast<float>(a[0] * c[1] - a[1] * c[0]));
        camera.Rotation().Transform(normal);
        vexlume::Sprite sprite;
        Vector3 centre(0.0f, 0.0f, 0.0f);
        for (int k = 0; k < 4; ++k) {
            Vector3 corner(face.corners[k][0], -face.corners[k][1], face.corners[k][2]);
            m.Transform(corner);
            centre =
                Vector3(centre.x + corner.x / 4, centre.y + corner.y / 4, centre.z + corner.z / 4);
            sprite.corners[k] = Vector3(corner.x, corner.z, corner.y);
            sprite.s[k] = face.s[k];
            sprite.t[k] = face.t[k];
        }
        const bool front =
            normal.x * -centre.x + normal.y * (camera.distance - centre.y) + normal.z * -centre.z >
            0.0f;
        if (!front) continue;
        if (!begun) sink.BeginSprites(vexlume::GameBlend{}, std::string());
        begun = true;
        sink.DrawSprite(sprite);
    }
    if (begun) sink.EndSprites();
}

// A particle's sprite at the shader's time, in the view: its place moved
// by the game's waves and turned by `m`; the camera's y and z change
// places, as for the outline.
vexlume::Sprite ViewSprite(const Matrix4& m, const vexlume::GameParticle& p, double shaderTime) {
    const Vector3 d = vexlume::GameOffset(p, shaderTime);
    Vector3 c(d.x, -d.y, d.z);
    m.Transform(c);
    vexlume::Sprite sprite = vexlume::SpriteOf(p, c, shaderTime);
    for (Vector3& corner : sprite.corners) corner = Vector3(corner.x, corner.z, corner.y);
    return sprite;
}

// The direction the camera looks along, in the effect's axes: the view's
// depth axis (towards the centre from the eye) turned back by the camera's
// rotation, its y turned round as the view turns the effect's.
struct ViewDirection {
    double forward[3] = {0.0, 1.0, 0.0};
};

ViewDirection DirectionOf(const OrbitCamera& camera) {
    const Matrix4 r = camera.Rotation();
    ViewDirection view;
    // The eye looks along minus the view's y; the rotation's transpose
    // takes that back to the effect's axes (y turned round).
    for (int c = 0; c < 3; ++c) view.forward[c] = -double{r.elements[4 + c]};
    view.forward[1] = -view.forward[1];
    return view;
}

// A streak particle's quad at the shader's time: its face turned to the
// view, then moved, as the engine deforms it in the shader's order.
vexlume::Sprite ViewStreak(const Matrix4& m, const vexlume::GameParticle& p,
                           const vexlume::StreakFace& face, const ViewDirection& view,
                           double shaderTime) {
    float turned[4][3];
    vexlume::Autosprite2(face.corners, view.forward, turned);
    const Vector3 d = vexlume::GameOffset(p, shaderTime);
    const float offset[3] = {d.x - p.start[0], d.y - p.start[1], d.z - p.start[2]};
    Vector3 corners[4];
    for (int k = 0; k < 4; ++k) {
        Vector3 c(turned[k][0] + offset[0], -(turned[k][1] + offset[1]), turned[k][2] + offset[2]);
        m.Transform(c);
        corners[k] = Vector3(c.x, c.z, c.y);
    }
    return vexlume::QuadSpriteOf(p, corners, face.s, face.t, shaderTime);
}

// A coloured layer's particles, each drawn whole, stage after stage.
void DrawStages(const Matrix4& m, const std::vector<vexlume::GameParticle>& game,
                const std::vector<vexlume::StreakFace>& streaks, const ViewDirection& view,
                const std::vector<std::string>& stageTextures, std::size_t count, double shaderTime,
                SceneSink& sink) {
    for (std::size_t n = 0; n < count; ++n) {
        const vexlume::GameParticle& p = game[n];
        vexlume::Sprite sprite = n < streaks.size() ? ViewStreak(m, p, streaks[n], view, shaderTime)
                                                    : ViewSprite(m, p, shaderTime);
        // The frame animMap shows now, at the particle's turn of the list.
        const int frame =
            p.frameCount > 1
                ? vexlume::FrameAt(vexlume::EngineFrame(p.frameRate, p.frameCount, shaderTime),
                                   p.frameTurn, p.frameCount)
                : 0;
        for (int k = 0; k < p.stageCount; ++k) {
            const vexlume::GameStage& stage = p.stages[k];
            sprite.grey = vexlume::engine::ColourByte(stage.rgb, shaderTime);
            sprite.alpha = vexlume::engine::AlphaByte(stage.alpha, shaderTime);
            const std::size_t texture =
                std::size_t{stage.texture} * static_cast<std::size_t>(p.frameCount) +
                static_cast<std::size_t>(frame);
            sink.BeginSprites(stage.blend, stageTextures[texture]);
            sink.DrawSprite(sprite);
            sink.EndSprites();
        }
    }
}

}  // namespace

void DrawGameScene(const OrbitCamera& camera, int cx, int cy, const vexlume::Effect& effect,
                   GameParticleCache& cache, float time, SceneSink& sink,
                   const TextureStates& textures) {
    const Matrix4 m = DrawGround(camera, cx, cy, sink);
    // The engine's frame at the clock's nearest millisecond.
    const double shaderTime = vexlume::engine::ShaderTime(time);
    const ViewDirection view = DirectionOf(camera);
    // The engine draws the shaders of opaque stages (no blend, or GL_ONE
    // GL_ZERO, which it takes as none) before those that blend, and shaders
    // of one kind in the order they were first used, which is the order of
    // the layers' brushes in the map: opaque layers first, each kind in the
    // layers' order. The brushes of a layer whose texture it cannot use
    // take its default shader, the first opaque one it made: they come
    // before all. Opaque squares hide what is behind them (see DrawnOpaque).
    std::size_t order[64];
    std::vector<std::size_t> many;
    std::size_t* drawOrder = order;
    if (effect.layers.size() > std::size(order)) {
        many.resize(effect.layers.size());
        drawOrder = many.data();
    }
    // A flipbook is read as its first frame.
    auto stateOf = [&textures](const vexlume::Layer& layer) {
        return textures ? textures(vexlume::FirstFrame(layer.emitter)) : TextureState::Ready;
    };
    enum Rank { DefaultShader, Opaque, Blended };
    std::size_t placed = 0;
    for (int rank = DefaultShader; rank <= Blended; ++rank)
        for (std::size_t l = 0; l < effect.layers.size(); ++l) {
            const vexlume::Layer& layer = effect.layers[l];
            const bool opaque =
                vexlume::DrawnOpaque(vexlume::BlendAsTheGameReads(layer.emitter.blend));
            const Rank its = stateOf(layer) == TextureState::Missing ? DefaultShader
                             : opaque                                ? Opaque
                                                                     : Blended;
            if (its == rank) drawOrder[placed++] = l;
        }
    for (std::size_t k = 0; k < placed; ++k) {
        const std::size_t l = drawOrder[k];
        const vexlume::Layer& layer = effect.layers[l];
        const std::size_t count = ParticlesToDraw(layer);
        if (count == 0) continue;
        const std::string& texture = layer.emitter.texture;
        const TextureState state = stateOf(layer);
        if (state == TextureState::Pending) continue;
        if (state == TextureState::Missing) {
            const std::vector<vexlume::GameParticle>& game = cache.Of(effect, l);
            DrawDefaultFaces(camera, m, game, cache.Streaks(l), count, sink);
            continue;
        }
        const std::vector<vexlume::GameParticle>& game = cache.Of(effect, l);
        const std::vector<std::string>& stageTextures = cache.StageTextures(l);
        if (!stageTextures.empty()) {
            DrawStages(m, game, cache.Streaks(l), view, stageTextures, count, shaderTime, sink);
            continue;
        }
        sink.BeginSprites(vexlume::BlendAsTheGameReads(layer.emitter.blend), texture);
        const std::vector<vexlume::StreakFace>& streaks = cache.Streaks(l);
        for (std::size_t n = 0; n < count; ++n) {
            sink.DrawSprite(n < streaks.size()
                                ? ViewStreak(m, game[n], streaks[n], view, shaderTime)
                                : ViewSprite(m, game[n], shaderTime));
        }
        sink.EndSprites();
    }
    sink.Pop();
}
