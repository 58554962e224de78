#include "core/preview/scene.h"

#include <algorithm>
#include <iterator>

#include "core/gamemath/shaped_waves.h"
#include "core/model/matrix4.h"
#include "core/model/particle_doc.h"
#include "core/platform/vector_state.h"
#include "core/preview/camera.h"

namespace {

// Camera space to the coordinates handed to the pipeline: y and z change
// places, so the effect's z axis points up on the screen.
void Emit(SceneSink& sink, float x, float y, float z) { sink.Vertex(x, z, y); }

void EmitTransformed(SceneSink& sink, const CMatrix4& m, float x, float y, float z) {
    CVector3 v(x, y, z);
    m.Transform(v);
    Emit(sink, v.x, v.y, v.z);
}

}  // namespace

void SceneSink::Diamond(const CVector3& corner, float size, float grey, float alpha) {
    const CVector3& c = corner;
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
CMatrix4 DrawGround(const CCamera& camera, int cx, int cy, SceneSink& sink) {
    // A frame follows the window system's work on the same thread.
    vexlume::ClearUpperVectorState();
    sink.Clear(kSceneBackgroundGrey, kSceneBackgroundGrey, kSceneBackgroundGrey, 0.0f);
    // A zero height gives a non-finite aspect; the viewport is then empty and
    // nothing shows, without fault.
    const double aspect = static_cast<double>(cx) / static_cast<double>(cy);
    sink.Perspective(double{camera.m_fFov}, aspect, 1.0, 10000.0);

    CMatrix4 m = camera.Rotation();
    // Looking at the camera's centre: it moves to the middle of the view
    // (the y axis turned round, as for every point).
    const float* c = camera.m_fCentre;
    if (c[0] != 0.0f || c[1] != 0.0f || c[2] != 0.0f) {
        CVector3 shift(-c[0], c[1], -c[2]);
        m.Transform(shift);
        m.m_fMatrix[3] = shift.x;
        m.m_fMatrix[7] = shift.y;
        m.m_fMatrix[11] = shift.z;
    }

    sink.PushTranslate(0.0f, 0.0f, kCameraDistance);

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

// Never read past the particles the array holds.
std::size_t ParticlesToDraw(const CParticleDoc& doc) {
    return doc.m_nParticles > 0
               ? std::min(doc.m_particles.size(), static_cast<std::size_t>(doc.m_nParticles))
               : 0;
}

}  // namespace

void DrawScene(const CCamera& camera, int cx, int cy, const CParticleDoc& doc, SceneSink& sink) {
    DrawScene(camera, cx, cy, doc, doc.m_fTime, sink);
}

void DrawScene(const CCamera& camera, int cx, int cy, const CParticleDoc& doc, float time,
               SceneSink& sink) {
    const CMatrix4 m = DrawGround(camera, cx, cy, sink);
    const std::size_t count = ParticlesToDraw(doc);
    const vexlume::EffectExtras& extras = doc.m_extras;
    const bool shaped =
        extras.rise != 0.0f ||
        std::any_of(std::begin(extras.tweenShape), std::end(extras.tweenShape),
                    [](vexlume::TweenShape shape) { return shape != vexlume::TweenShape::Line; });
    for (std::size_t n = 0; n < count; ++n) {
        const CParticle& p = *doc.m_particles[n];
        const float phase = p.GetPhase(time);
        CVector3 d = p.GetPosition(phase);
        float brightness = 0.0f;
        float opacity = 0.0f;
        float s = 0.0f;
        if (!shaped) {
            brightness = p.GetTween(TWEEN_BRIGHTNESS, phase);
            opacity = p.GetTween(TWEEN_OPACITY, phase);
            s = p.GetTween(TWEEN_STRETCH, phase);
        } else {
            // The shapes and the rise drawn smoothly, over the same phase.
            auto shapedTween = [&](int k) {
                return vexlume::ShapeValue(extras.tweenShape[k], p.GetTween(k, 0.0f),
                                           p.GetTween(k, 1.0f), phase);
            };
            brightness = shapedTween(TWEEN_BRIGHTNESS);
            opacity = shapedTween(TWEEN_OPACITY);
            s = shapedTween(TWEEN_STRETCH);
            if (extras.rise != 0.0f)
                d.z = static_cast<float>(
                    double{d.z} + double{extras.rise} *
                                      vexlume::ShapeValue(vexlume::RiseShapeOf(extras.riseShape),
                                                          0.0f, 1.0f, phase));
        }
        CVector3 c(d.x, -d.y, d.z);
        m.Transform(c);

        sink.Diamond(c, s, brightness, opacity);
    }
    sink.Pop();
}

void DrawGameScene(const CCamera& camera, int cx, int cy, const CParticleDoc& doc,
                   SceneSink& sink) {
    DrawGameScene(camera, cx, cy, doc, doc.m_fTime, sink);
}

void DrawGameScene(const CCamera& camera, int cx, int cy, const CParticleDoc& doc, float time,
                   SceneSink& sink) {
    const CMatrix4 m = DrawGround(camera, cx, cy, sink);
    const std::size_t count = ParticlesToDraw(doc);
    if (count > 0) {
        sink.BeginSprites(vexlume::BlendAsTheGameReads(doc.m_strBlend));
        const std::vector<vexlume::GameParticle>& game = doc.GameParticles();
        for (std::size_t n = 0; n < count; ++n) {
            const vexlume::GameParticle& p = game[n];
            const CVector3 d = vexlume::GameOffset(p, double{time});
            CVector3 c(d.x, -d.y, d.z);
            m.Transform(c);
            vexlume::Sprite sprite = vexlume::SpriteOf(p, c, double{time});
            // The camera's y and z change places, as for the outline.
            for (CVector3& corner : sprite.corners) corner = CVector3(corner.x, corner.z, corner.y);
            sink.DrawSprite(sprite);
        }
        sink.EndSprites();
    }
    sink.Pop();
}

void DrawGameSceneWithoutTexture(const CCamera& camera, int cx, int cy, const CParticleDoc& doc,
                                 SceneSink& sink) {
    const CMatrix4 m = DrawGround(camera, cx, cy, sink);
    if (ParticlesToDraw(doc) > 0) {
        // The face's normal, +y in the map, is -y in the view's axes (which
        // turn the map's y round, as for the particles).
        CVector3 normal(0.0f, -1.0f, 0.0f);
        camera.Rotation().Transform(normal);
        // The eye stands kCameraDistance from the camera's centre along the
        // view's depth axis (y before the axes change places); the face's
        // centre is where the emitter is.
        CVector3 centre(0.0f, 0.0f, 0.0f);
        m.Transform(centre);
        const bool front =
            normal.x * -centre.x + normal.y * (-kCameraDistance - centre.y) + normal.z * -centre.z >
            0.0f;
        if (front) {
            vexlume::Sprite face;
            const float xs[4] = {-64.0f, 64.0f, 64.0f, -64.0f};
            const float zs[4] = {64.0f, 64.0f, -64.0f, -64.0f};
            const float s0[4] = {0.0f, 1.0f, 1.0f, 0.0f};
            const float t0[4] = {0.0f, 0.0f, 1.0f, 1.0f};
            for (int k = 0; k < 4; ++k) {
                CVector3 corner(xs[k], 0.0f, zs[k]);
                m.Transform(corner);
                face.corners[k] = CVector3(corner.x, corner.z, corner.y);
                face.s[k] = s0[k];
                face.t[k] = t0[k];
            }
            sink.BeginSprites(vexlume::GameBlend{});
            sink.DrawSprite(face);
            sink.EndSprites();
        }
    }
    sink.Pop();
}
