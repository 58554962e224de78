#include "core/model/particle_doc.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "core/model/matrix4.h"
#include "core/model/random_generator.h"
#include "core/platform/tick_count.h"
#include "core/platform/vector_state.h"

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

namespace {

// Every particle takes this many draws of the generator, whatever its
// values: its three turns, the start and end of its three tweens and its
// four emitter values.
constexpr std::uint64_t kDrawsPerParticle = 13;

// How generation is split: particles in a stretch of the sequence that one
// thread draws at a time, and the smallest effect split at all. Tests force
// the split on the smallest effects (VEXLUME_SPLIT_GENERATION=1: stretches
// of three particles, from two particles on) to show that it changes no bit.
struct GenerationSplit {
    std::size_t block = 4096;
    std::size_t from = 8192;
};

const GenerationSplit& Split() {
    static const GenerationSplit split = [] {
        GenerationSplit s;
        const char* forced = std::getenv("VEXLUME_SPLIT_GENERATION");
        if (forced != nullptr && std::string(forced) == "1") {
            s.block = 3;
            s.from = 2;
        }
        return s;
    }();
    return split;
}

}  // namespace

// One particle from its thirteen draws, in their one order.
void CParticleDoc::DrawParticle(RandomSequence& random, UnitZTurner& turner,
                                CParticle& particle) const {
    const float alpha = SpreadOf(m_vRotationBase.x, m_vRotationSpread.x, random.Next());
    const float beta = SpreadOf(m_vRotationBase.y, m_vRotationSpread.y, random.Next());
    const float gamma = SpreadOf(m_vRotationBase.z, m_vRotationSpread.z, random.Next());
    particle.m_vMove =
        turner.Turned(DegreesToRadians(alpha), DegreesToRadians(beta), DegreesToRadians(gamma));

    for (int k = TWEEN_OPACITY; k <= TWEEN_STRETCH; ++k) {
        particle.m_fTweenStart[k] =
            SpreadOf(m_fTweenStart[k], m_fTweenStartSpread[k], random.Next());
        particle.m_fTweenEnd[k] = SpreadOf(m_fTweenEnd[k], m_fTweenEndSpread[k], random.Next());
    }
    for (int j = EMIT_ROTATION; j <= EMIT_SPAWNTIME; ++j) {
        particle.m_fValue[j] = SpreadOf(m_fBase[j], m_fSpread[j], random.Next());
        // The move becomes the displacement over one life.
        if (j == EMIT_SPEED || j == EMIT_LIFE)
            particle.m_vMove = particle.m_vMove * particle.m_fValue[j];
    }
    // A life that is not positive (or not a number) would divide by zero
    // in the timing; the move keeps the factor of the drawn life.
    if (!(particle.m_fValue[EMIT_LIFE] > 0.0f)) particle.m_fValue[EMIT_LIFE] = 0.001f;
}

std::size_t CParticleDoc::ExportedParticleCount() const {
    if (m_bCountOnly) return m_nParticles > 0 ? static_cast<std::size_t>(m_nParticles) : 0;
    return m_particles.size();
}

void CParticleDoc::DrawParticles() {
    // The threads below start with this one's registers.
    vexlume::ClearUpperVectorState();
    ++m_nParticleVersion;
    m_particles.clear();
    if (m_nParticles <= 0) return;
    const auto count = static_cast<std::size_t>(m_nParticles);
    const std::uint32_t start = RandomGenerator::State();
    // The generator stands where the particles' draws end, as if drawn here.
    auto finish = [&](std::size_t drawn) {
        RandomGenerator::Seed(RandomSequence::Jump(start, kDrawsPerParticle * drawn));
    };
    if (m_bCountOnly) {
        finish(count);
        return;
    }
    // Drawn aside: whatever looks at the effect while it is drawn (a frame
    // of the preview during the progress of a long open) sees no particle
    // rather than half-made ones.
    CParticleArray drawn(count);
    const std::size_t blockSize = Split().block;
    auto drawBlock = [this, &drawn, start, count, blockSize](std::size_t block) {
        const std::size_t first = block * blockSize;
        const std::size_t last = std::min(count, first + blockSize);
        RandomSequence random{RandomSequence::Jump(start, kDrawsPerParticle * first)};
        UnitZTurner turner;
        for (std::size_t n = first; n < last; ++n) {
            auto particle = std::make_unique<CParticle>(this);
            DrawParticle(random, turner, *particle);
            drawn[n] = std::move(particle);
        }
        return last;
    };
    const std::size_t blocks = (count + blockSize - 1) / blockSize;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers =
        count >= Split().from ? std::min<std::size_t>({std::max(cores, 2u) - 1, blocks - 1, 7}) : 0;

    // Blocks go to whichever thread is free; this one reports the progress
    // and hears a cancel.
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stop{false};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto work = [&] {
        try {
            for (std::size_t b = next++; b < blocks && !stop; b = next++) {
                done += drawBlock(b) - b * blockSize;
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(failureMutex);
            if (!failure) failure = std::current_exception();
            stop = true;
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    try {
        for (std::size_t h = 0; h < helpers; ++h) threads.emplace_back(work);
    } catch (...) {
        // No thread to be had: this one draws them all.
    }
    bool cancelled = false;
    constexpr std::size_t kReportEvery = 16384;
    std::size_t reported = 0;
    try {
        for (std::size_t b = next++; b < blocks && !stop; b = next++) {
            done += drawBlock(b) - b * blockSize;
            // Told every 16,384 particles, as a large open goes on; a small
            // effect is over before it would be worth a word.
            const std::size_t now = done;
            if (m_pGenerationProgress != nullptr && now / kReportEvery > reported / kReportEvery) {
                reported = now;
                if (!m_pGenerationProgress->Report(now, count)) {
                    cancelled = true;
                    stop = true;
                }
            }
        }
    } catch (...) {
        std::lock_guard<std::mutex> lock(failureMutex);
        if (!failure) failure = std::current_exception();
        stop = true;
    }
    for (std::thread& t : threads) t.join();
    if (failure || cancelled) {
        // What was drawn stays, in its order; the gaps go.
        drawn.erase(std::remove(drawn.begin(), drawn.end(), nullptr), drawn.end());
        m_particles = std::move(drawn);
        finish(m_particles.size());
        if (failure) std::rethrow_exception(failure);
        throw vexlume::Cancelled{};
    }
    m_particles = std::move(drawn);
    finish(count);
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
