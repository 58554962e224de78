#include "core/model/particle_doc.h"

#include "core/model/matrix4.h"
#include "core/model/random_generator.h"
#include "core/platform/tick_count.h"

CParticleDoc::CParticleDoc(vexlume::TickSource tickSource)
    : m_dwLastTick(tickSource()), m_tickSource(std::move(tickSource)) {}

void CParticleDoc::DeleteContents() {
    CDocument::DeleteContents();
    m_vRotationBase = CVector3(0.0f, 0.0f, 0.0f);
    m_vRotationSpread = CVector3(10.0f, 0.0f, 180.0f);
    m_nParticles = 10;
    const float base[4] = {0.0f, 40.0f, 2.0f, 0.5f};
    const float spread[4] = {0.0f, 0.0f, 0.0f, 0.5f};
    for (int i = 0; i < 4; ++i) {
        m_fBase[i] = base[i];
        m_fSpread[i] = spread[i];
    }
    for (int k = 0; k < 3; ++k) {
        m_fTweenStart[k] = 1.0f;
        m_fTweenStartSpread[k] = 0.0f;
        m_fTweenEnd[k] = 1.0f;
        m_fTweenEndSpread[k] = 0.0f;
    }
    m_strMapDir = "mymap";
    m_strBlend = "blend";
    m_strTexture = "textures/sfx/fan.tga";
    m_strEffectName = "myeffect";
    m_strEditorImage = "textures/vexlume/editor.tga";
    m_extras = vexlume::EffectExtras{};
    m_strOpenNote.clear();
    GenerateParticles();
}

// A kept arrangement draws the same particles every time, without moving
// the generator: the generations that keep none go on with its sequence as
// if the kept one had not happened.
void CParticleDoc::GenerateParticles() {
    if (!m_extras.keepArrangement) {
        m_extras.arrangement = RandomGenerator::State();
        DrawParticles();
        return;
    }
    RegenerateArrangement();
}

void CParticleDoc::NewArrangement() {
    m_extras.arrangement = RandomGenerator::State();
    DrawParticles();
}

void CParticleDoc::RegenerateArrangement() {
    const std::uint32_t saved = RandomGenerator::State();
    RandomGenerator::Seed(m_extras.arrangement);
    try {
        DrawParticles();
    } catch (...) {
        RandomGenerator::Seed(saved);
        throw;
    }
    RandomGenerator::Seed(saved);
}

void CParticleDoc::DrawParticles() {
    ++m_nParticleVersion;
    m_particles.clear();
    if (m_nParticles <= 0) return;
    m_particles.reserve(static_cast<std::size_t>(m_nParticles));
    for (std::int32_t n = 0; n < m_nParticles; ++n) {
        auto particle = std::make_unique<CParticle>(this);

        const float alpha = RandomSpread(m_vRotationBase.x, m_vRotationSpread.x);
        const float beta = RandomSpread(m_vRotationBase.y, m_vRotationSpread.y);
        const float gamma = RandomSpread(m_vRotationBase.z, m_vRotationSpread.z);
        particle->m_vMove =
            RotatedUnitZ(DegreesToRadians(alpha), DegreesToRadians(beta), DegreesToRadians(gamma));

        for (int k = TWEEN_OPACITY; k <= TWEEN_STRETCH; ++k) {
            particle->m_fTweenStart[k] = RandomSpread(m_fTweenStart[k], m_fTweenStartSpread[k]);
            particle->m_fTweenEnd[k] = RandomSpread(m_fTweenEnd[k], m_fTweenEndSpread[k]);
        }
        for (int j = EMIT_ROTATION; j <= EMIT_SPAWNTIME; ++j) {
            particle->m_fValue[j] = RandomSpread(m_fBase[j], m_fSpread[j]);
            // The move becomes the displacement over one life.
            if (j == EMIT_SPEED || j == EMIT_LIFE)
                particle->m_vMove = particle->m_vMove * particle->m_fValue[j];
        }
        // A life that is not positive (or not a number) would divide by zero
        // in the timing; the move keeps the factor of the drawn life.
        if (!(particle->m_fValue[EMIT_LIFE] > 0.0f)) particle->m_fValue[EMIT_LIFE] = 0.001f;

        m_particles.push_back(std::move(particle));
        if (m_pGenerationProgress != nullptr && (n & 16383) == 16383 &&
            !m_pGenerationProgress->Report(static_cast<std::size_t>(n) + 1,
                                           static_cast<std::size_t>(m_nParticles)))
            throw vexlume::Cancelled{};
    }
}

void CParticleDoc::UpdateTime() {
    const std::uint32_t now = m_tickSource();
    std::int32_t delta = static_cast<std::int32_t>(now - m_dwLastTick);
    if (delta < 0) delta = 0;  // the counter went backwards
    m_dwLastTick = now;
    m_fTime = static_cast<float>(double{m_fTime} + delta * double{0.001f});
}

void CParticleDoc::UpdateTime(float speed) {
    if (speed == 1.0f) {
        UpdateTime();
        return;
    }
    const std::uint32_t now = m_tickSource();
    std::int32_t delta = static_cast<std::int32_t>(now - m_dwLastTick);
    if (delta < 0) delta = 0;
    m_dwLastTick = now;
    m_fTime = static_cast<float>(double{m_fTime} + delta * double{0.001f} * double{speed});
}

void CParticleDoc::OnEditProperties() {
    if (m_pPropertiesHandler != nullptr) m_pPropertiesHandler->OnEditProperties(*this);
}

bool CParticleDoc::ApplyProperties() {
    return m_pPropertiesHandler != nullptr && m_pPropertiesHandler->ApplyProperties(*this);
}

const std::vector<vexlume::GameParticle>& CParticleDoc::GameParticles() const {
    GameParticleCache& cache = m_gameCache;
    const CParticle* first = m_particles.empty() ? nullptr : m_particles.front().get();
    if (cache.version != m_nParticleVersion || cache.particles.size() != m_particles.size() ||
        cache.first != first || !(cache.extras == m_extras)) {
        cache.particles.clear();
        cache.particles.reserve(m_particles.size());
        for (const auto& particle : m_particles)
            cache.particles.push_back(vexlume::GameParticleOf(*particle));
        cache.version = m_nParticleVersion;
        cache.extras = m_extras;
        cache.first = first;
    }
    return cache.particles;
}
