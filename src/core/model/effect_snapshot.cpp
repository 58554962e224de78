/*
 * Copies an effect document's emitter parameters and its particles into an EffectSnapshot and
 * back, field by field. The two functions copy the same fields, so a field added to the snapshot
 * must be copied in both, or a restore leaves it as it was.
 */
#include "core/model/effect_snapshot.h"

#include <algorithm>
#include <memory>

#include "core/model/particle_doc.h"

EffectSnapshot TakeSnapshot(const CParticleDoc& doc) {
    EffectSnapshot s;
    s.rotationBase = doc.m_vRotationBase;
    s.rotationSpread = doc.m_vRotationSpread;
    s.nParticles = doc.m_nParticles;
    std::copy(std::begin(doc.m_fBase), std::end(doc.m_fBase), s.base);
    std::copy(std::begin(doc.m_fSpread), std::end(doc.m_fSpread), s.spread);
    std::copy(std::begin(doc.m_fTweenStart), std::end(doc.m_fTweenStart), s.tweenStart);
    std::copy(std::begin(doc.m_fTweenStartSpread), std::end(doc.m_fTweenStartSpread),
              s.tweenStartSpread);
    std::copy(std::begin(doc.m_fTweenEnd), std::end(doc.m_fTweenEnd), s.tweenEnd);
    std::copy(std::begin(doc.m_fTweenEndSpread), std::end(doc.m_fTweenEndSpread), s.tweenEndSpread);
    s.mapDir = doc.m_strMapDir;
    s.blend = doc.m_strBlend;
    s.texture = doc.m_strTexture;
    s.effectName = doc.m_strEffectName;
    s.editorImage = doc.m_strEditorImage;
    s.extras = doc.m_extras;
    s.particles.reserve(doc.m_particles.size());
    // The document holds each particle through a pointer; the snapshot holds each particle itself,
    // so later edits to the document leave the snapshot as it was.
    for (const auto& p : doc.m_particles) s.particles.push_back(*p);
    return s;
}

void RestoreSnapshot(CParticleDoc& doc, const EffectSnapshot& s) {
    doc.m_vRotationBase = s.rotationBase;
    doc.m_vRotationSpread = s.rotationSpread;
    doc.m_nParticles = s.nParticles;
    std::copy(std::begin(s.base), std::end(s.base), doc.m_fBase);
    std::copy(std::begin(s.spread), std::end(s.spread), doc.m_fSpread);
    std::copy(std::begin(s.tweenStart), std::end(s.tweenStart), doc.m_fTweenStart);
    std::copy(std::begin(s.tweenStartSpread), std::end(s.tweenStartSpread),
              doc.m_fTweenStartSpread);
    std::copy(std::begin(s.tweenEnd), std::end(s.tweenEnd), doc.m_fTweenEnd);
    std::copy(std::begin(s.tweenEndSpread), std::end(s.tweenEndSpread), doc.m_fTweenEndSpread);
    doc.m_strMapDir = s.mapDir;
    doc.m_strBlend = s.blend;
    doc.m_strTexture = s.texture;
    doc.m_strEffectName = s.effectName;
    doc.m_strEditorImage = s.editorImage;
    doc.m_extras = s.extras;
    // The old particles go first. Each restored particle is a fresh copy owned by the document, so
    // one snapshot can be restored any number of times.
    doc.m_particles.clear();
    doc.m_particles.reserve(s.particles.size());
    for (const CParticle& p : s.particles) {
        auto particle = std::make_unique<CParticle>(p);
        // A copy keeps the document pointer of the particle it was taken from, so it is pointed at
        // this document.
        particle->m_pDoc = &doc;
        doc.m_particles.push_back(std::move(particle));
    }
    // Views are told only after every field and particle is in place.
    doc.UpdateAllViews();
}
