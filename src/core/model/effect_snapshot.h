#pragma once

#include <string>
#include <vector>

#include "core/model/particle.h"
#include "core/model/vector3.h"
#include "core/trailer/effect_extras.h"

class CParticleDoc;

// Everything of an effect that an edit changes: the emitter's parameters and
// the particles drawn from them. Restoring one brings back exactly what the
// user saw, particles included, without drawing new ones.
struct EffectSnapshot {
    CVector3 rotationBase;
    CVector3 rotationSpread;
    int nParticles = 0;
    float base[4] = {};
    float spread[4] = {};
    float tweenStart[3] = {};
    float tweenStartSpread[3] = {};
    float tweenEnd[3] = {};
    float tweenEndSpread[3] = {};
    std::string mapDir;
    std::string blend;
    std::string texture;
    std::string effectName;
    std::string editorImage;
    vexlume::EffectExtras extras;
    std::vector<CParticle> particles;
};

EffectSnapshot TakeSnapshot(const CParticleDoc& doc);
// Puts the snapshot back into the document and tells its views; the clock
// and the modified flag are left alone.
void RestoreSnapshot(CParticleDoc& doc, const EffectSnapshot& snapshot);
