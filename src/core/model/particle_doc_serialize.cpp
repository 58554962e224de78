/*
 * Writes and reads an effect file in one fixed order: a four-byte tag, a version, the particle
 * count, five strings, the tween and emitter parameters, the two rotation vectors, then an
 * optional trailer of extras. Loading checks the tag, version and count first, keeps the extras
 * only from a trailer that reads whole, and then draws the particles again, because particles are
 * never stored.
 */
#include "core/model/particle_doc.h"
#include "core/platform/archive.h"
#include "core/platform/archive_exception.h"
#include "core/trailer/effect_extras.h"

namespace {
const char kMagic[4] = {'V', 'X', 'L', 'M'};
constexpr std::int32_t kVersion = 2;
}  // namespace

void CParticleDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteBytes(kMagic, 4);
        ar << kVersion << m_nParticles;
        ar << m_strBlend << m_strEditorImage << m_strEffectName << m_strTexture << m_strMapDir;
        for (int k = TWEEN_OPACITY; k <= TWEEN_STRETCH; ++k)
            ar << m_fTweenEnd[k] << m_fTweenEndSpread[k] << m_fTweenStart[k]
               << m_fTweenStartSpread[k];
        for (int j = EMIT_ROTATION; j <= EMIT_SPAWNTIME; ++j) ar << m_fBase[j] << m_fSpread[j];
        ar << m_vRotationBase.x << m_vRotationBase.y << m_vRotationBase.z;
        ar << m_vRotationSpread.x << m_vRotationSpread.y << m_vRotationSpread.z;
        // What goes beyond the first part, only when any of it is in use.
        const std::string trailer = vexlume::EncodeTrailer(m_extras);
        // An empty trailer writes nothing, so a file without extras ends right after the rotation
        // spread.
        if (!trailer.empty()) ar.WriteBytes(trailer.data(), trailer.size());
        return;
    }

    char magic[4];
    ar.ReadBytes(magic, 4);
    for (int i = 0; i < 4; ++i)
        if (magic[i] != kMagic[i]) throw CArchiveException(CArchiveException::badIndex);
    std::int32_t version;
    ar >> version;
    // Any other version fails here rather than misreading the fields that follow.
    if (version != kVersion) throw CArchiveException(CArchiveException::badSchema);
    ar >> m_nParticles;
    if (m_nParticles > kMaxStoredParticles) throw CArchiveException(CArchiveException::badIndex);
    ar >> m_strBlend >> m_strEditorImage >> m_strEffectName >> m_strTexture >> m_strMapDir;
    for (int k = TWEEN_OPACITY; k <= TWEEN_STRETCH; ++k)
        ar >> m_fTweenEnd[k] >> m_fTweenEndSpread[k] >> m_fTweenStart[k] >> m_fTweenStartSpread[k];
    for (int j = EMIT_ROTATION; j <= EMIT_SPAWNTIME; ++j) ar >> m_fBase[j] >> m_fSpread[j];
    ar >> m_vRotationBase.x >> m_vRotationBase.y >> m_vRotationBase.z;
    ar >> m_vRotationSpread.x >> m_vRotationSpread.y >> m_vRotationSpread.z;
    // A damaged trailer costs the effect its additions, never the effect.
    const vexlume::TrailerRead trailer = vexlume::ReadTrailer(ar.Source());
    // Any other outcome leaves m_extras as it stood before this read.
    if (trailer.kind == vexlume::TrailerRead::Read) m_extras = trailer.extras;
    if (trailer.kind == vexlume::TrailerRead::Damaged)
        m_strOpenNote =
            "The effect's additions (kept arrangement, shapes, rise, export options) "
            "were left out: " +
            trailer.problem + ".";
    // A kept arrangement then yields the same particles as when the file was saved.
    GenerateParticles();
}
