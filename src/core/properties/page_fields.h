#pragma once

#include <string>

#include "core/model/emitter.h"

// The values each Properties page edits, as the pages hold them between the
// document and their controls: each page holds an emitter of its own, and
// its fields by their names are the parts of it that the page shows.
namespace vexlume {

// The three components of a turn as the page's per-axis fields, by axis
// index (0, 1, 2: X, Y, Z).
class AxisFields {
public:
    explicit AxisFields(CVector3& v) : m_v(v) {}
    float& operator[](int axis) { return axis == 0 ? m_v.x : axis == 1 ? m_v.y : m_v.z; }
    float operator[](int axis) const { return axis == 0 ? m_v.x : axis == 1 ? m_v.y : m_v.z; }

private:
    CVector3& m_v;
};

}  // namespace vexlume

struct PageEmitter {
    vexlume::Emitter m_emitter;
    PageEmitter() = default;
    PageEmitter(const PageEmitter&) = delete;
    PageEmitter& operator=(const PageEmitter&) = delete;
};

struct EmitterPageFields : PageEmitter {
    float& m_fLife = m_emitter.m_fBase[EMIT_LIFE];
    float& m_fSpeed = m_emitter.m_fBase[EMIT_SPEED];
    std::int32_t& m_nNumParticles = m_emitter.m_nParticles;
    float& m_fSpawnTime = m_emitter.m_fBase[EMIT_SPAWNTIME];
    float& m_fSpawnTimeSpread = m_emitter.m_fSpread[EMIT_SPAWNTIME];
    float& m_fSpeedSpread = m_emitter.m_fSpread[EMIT_SPEED];
    float& m_fLifeSpread = m_emitter.m_fSpread[EMIT_LIFE];
    vexlume::AxisFields m_fAxisBase{m_emitter.m_vRotationBase};
    vexlume::AxisFields m_fAxisSpread{m_emitter.m_vRotationSpread};
    // Units every particle rises above its path at mid-life, and how.
    float& m_fRise = m_emitter.rise;
    vexlume::TweenShape& m_riseShape = m_emitter.riseShape;
};

struct GraphicPageFields : PageEmitter {
    std::string& m_strBlend = m_emitter.m_strBlend;
    float& m_fRotation = m_emitter.m_fBase[EMIT_ROTATION];
    std::string& m_strTexture = m_emitter.m_strTexture;
    float& m_fRotationSpread = m_emitter.m_fSpread[EMIT_ROTATION];
    float (&m_fTweenEnd)[3] = m_emitter.m_fTweenEnd;  // by tween index
    float (&m_fTweenEndSpread)[3] = m_emitter.m_fTweenEndSpread;
    float (&m_fTweenStart)[3] = m_emitter.m_fTweenStart;
    float (&m_fTweenStartSpread)[3] = m_emitter.m_fTweenStartSpread;
    vexlume::TweenShape (&m_tweenShape)[3] = m_emitter.tweenShape;
};

struct ShaderPageFields : PageEmitter {
    std::string& m_strEditorImage = m_emitter.m_strEditorImage;
    std::string& m_strEffectName = m_emitter.m_strEffectName;
    std::string m_strReference;  // composed by the page, never transferred
    std::string& m_strMapDir = m_emitter.m_strMapDir;
};
