#pragma once

#include <vector>

#include "core/model/vector3.h"

// One generated particle: values drawn once, and pure functions of the clock
// that say where it is and how it looks. A plain value: its emitter's
// texture, blend and shapes are its layer's.
class CParticle {
public:
    CParticle() : m_vMove(0.0f, 0.0f, 1.0f) {}

    // The position within the current cycle at a clock time, in [0, 1).
    float GetPhase(float time) const;
    // The value of a tween at a phase; phases outside [0, 1] extrapolate.
    float GetTween(int index, float phase) const;
    // The offset from the particle's start point at a phase.
    CVector3 GetPosition(float phase) const;

    CVector3 m_vMove;  // displacement over one life: direction x speed x life
    float m_fTweenStart[3] = {};
    float m_fTweenEnd[3] = {};
    float m_fValue[4] = {};
    // Where the particle starts, from the emitter: (0, 0, 0) but for an
    // emitter with an emission area.
    CVector3 m_vStart{0.0f, 0.0f, 0.0f};

    // Every value the same, bit for bit.
    bool SameAs(const CParticle& other) const;
};

// The particles of one emitter, in the order drawn.
using CParticleArray = std::vector<CParticle>;
