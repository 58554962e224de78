#pragma once

#include <vector>

#include "core/model/vector3.h"

// One generated particle: values drawn once, and pure functions of the clock
// that say where it is and how it looks. A plain value: its emitter's
// texture, blend and shapes are its layer's.
class Particle {
public:
    Particle() : move(0.0f, 0.0f, 1.0f) {}

    // The position within the current cycle at a clock time, in [0, 1).
    float GetPhase(float time) const;
    // The value of a tween at a phase; phases outside [0, 1] extrapolate.
    float GetTween(int index, float phase) const;
    // The offset from the particle's start point at a phase.
    Vector3 GetPosition(float phase) const;

    Vector3 move;  // displacement over one life: direction x speed x life
    float tweenStart[3] = {};
    float tweenEnd[3] = {};
    float value[4] = {};
    // Where the particle starts, from the emitter: (0, 0, 0) but for an
    // emitter with an emission area.
    Vector3 start{0.0f, 0.0f, 0.0f};

    // Every value the same, bit for bit.
    bool SameAs(const Particle& other) const;
};

// The particles of one emitter, in the order drawn.
using ParticleArray = std::vector<Particle>;
