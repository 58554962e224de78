#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/gamemath/game_particle.h"
#include "core/model/particle.h"
#include "core/model/random_generator.h"
#include "core/model/vector3.h"
#include "core/platform/document.h"
#include "core/platform/progress.h"

class UnitZTurner;
#include "core/platform/tick_count.h"
#include "core/trailer/effect_extras.h"

// Indices of m_fBase, m_fSpread and a particle's m_fValue.
enum { EMIT_ROTATION = 0, EMIT_SPEED = 1, EMIT_LIFE = 2, EMIT_SPAWNTIME = 3 };
// Indices of the tween arrays.
enum { TWEEN_OPACITY = 0, TWEEN_BRIGHTNESS = 1, TWEEN_STRETCH = 2 };

using CParticleArray = std::vector<std::unique_ptr<CParticle>>;

// An effect file never holds more particles than this; a larger stored count
// is a corrupt file, not an effect.
inline constexpr std::int32_t kMaxStoredParticles = 1000000;

// The effect: the emitter's parameters, the particles drawn from them and
// the clock of the preview.
class CParticleDoc : public CDocument {
public:
    // The clock reads the real tick counter unless another source is given.
    explicit CParticleDoc(vexlume::TickSource tickSource = vexlume::GetTickCount32);
    ~CParticleDoc() override = default;

    void DeleteContents() override;
    void Serialize(CArchive& archive) override;

    // Replaces all particles by a new set drawn from the parameters. With a
    // progress set, a large set reports as it grows and may be stopped
    // (vexlume::Cancelled; the particles are then incomplete).
    void GenerateParticles();
    // Draws a new set of particles with the same parameters, from where the
    // generator stands now; that becomes the effect's arrangement (kept, if
    // the effect keeps one).
    void NewArrangement();
    // Draws the particles of the current arrangement again, whether or not
    // the effect keeps it: a change of one parameter then changes only what
    // that parameter does.
    void RegenerateArrangement();
    void SetGenerationProgress(vexlume::Progress* progress) { m_pGenerationProgress = progress; }
    // Advances the clock by the real time passed since the last call.
    void UpdateTime();
    // The same at another speed (2 runs the clock twice as fast); at 1 it
    // is UpdateTime exactly.
    void UpdateTime(float speed);
    // Forgets the time passed since the last update, as when the clock was
    // held: the next update counts from now.
    void RestartTickCount() { m_dwLastTick = m_tickSource(); }

    // Edit > Properties: runs the Properties sheet over the main window and
    // applies its values on OK. ApplyProperties copies the three pages'
    // values back, draws new particles, updates the views and marks the
    // document modified. The sheet is the desktop's: it installs the
    // handler that does both; without one they do nothing.
    class PropertiesHandler {
    public:
        virtual ~PropertiesHandler() = default;
        virtual void OnEditProperties(CParticleDoc& doc) = 0;
        virtual bool ApplyProperties(CParticleDoc& doc) = 0;
    };
    void SetPropertiesHandler(PropertiesHandler* handler) { m_pPropertiesHandler = handler; }
    void OnEditProperties();
    bool ApplyProperties();

    // The two exports; both throw CFileException on failure, and
    // vexlume::UnreadableNameError (writing nothing) when a string they
    // write is one the game cannot read.
    void ExportShader(const std::string& strPath, bool bWorkaround) const;
    void ExportPrefab(const std::string& strPath) const;

    // Particles counted, not drawn: generations leave m_particles empty and
    // the generator where drawing them would have left it. For a document
    // that only writes its prefab, which needs their number alone; the
    // shader script, which needs every particle, refuses such a document.
    bool m_bCountOnly = false;
    // The particles the prefab writes: those drawn, or in a count-only
    // document the number the effect asks for.
    std::size_t ExportedParticleCount() const;

    float m_fTime = 0.0f;
    CParticleArray m_particles;
    CVector3 m_vRotationBase{0.0f, 0.0f, 0.0f};
    CVector3 m_vRotationSpread{0.0f, 0.0f, 0.0f};
    std::int32_t m_nParticles = 0;
    std::uint32_t m_dwLastTick;
    float m_fBase[4] = {};
    float m_fSpread[4] = {};
    float m_fTweenStart[3] = {};
    float m_fTweenStartSpread[3] = {};
    float m_fTweenEnd[3] = {};
    float m_fTweenEndSpread[3] = {};
    std::string m_strMapDir;
    std::string m_strBlend;
    std::string m_strTexture;
    std::string m_strEffectName;
    std::string m_strEditorImage;
    // Beyond the file's first part: the kept arrangement, the shapes, the
    // rise and the export options (core/trailer/effect_extras.h). The
    // arrangement is the generator's state at the start of the last
    // generation, whether kept or not.
    vexlume::EffectExtras m_extras;
    // The particles' shaders as the game reads them (for the Game View),
    // made again only when the particles or the additions change.
    const std::vector<vexlume::GameParticle>& GameParticles() const;
    // Says that particles were changed other than by a generation.
    void ParticlesChanged() { ++m_nParticleVersion; }

    // What the last open has to tell the user (a damaged trailer left out);
    // empty when nothing.
    std::string m_strOpenNote;

private:
    // The particles from the generator's state on, split among the cores for
    // a large effect: each particle is drawn from its own stretch of the one
    // sequence, so the result is the same bit for bit however it is split.
    void DrawParticles();
    void DrawParticle(RandomSequence& random, UnitZTurner& turner, CParticle& particle) const;

    std::uint64_t m_nParticleVersion = 0;
    struct GameParticleCache {
        std::vector<vexlume::GameParticle> particles;
        std::uint64_t version = ~std::uint64_t{0};
        vexlume::EffectExtras extras;
        const CParticle* first = nullptr;
    };
    mutable GameParticleCache m_gameCache;

    vexlume::TickSource m_tickSource;
    PropertiesHandler* m_pPropertiesHandler = nullptr;
    vexlume::Progress* m_pGenerationProgress = nullptr;
};
