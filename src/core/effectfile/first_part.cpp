#include "core/effectfile/first_part.h"

#include <cmath>

#include <type_traits>

#include "core/platform/archive_exception.h"

namespace vexlume {

namespace {

// One list of the fields for both directions: the file's order is not the
// order the emitter declares them in (the strings come blend first, each
// tween gives its end pair before its start pair, the turns come last).
template <typename E, typename Visit>
void VisitFirstPart(E& e, Visit&& visit) {
    visit(e.m_nParticles);
    visit(e.m_strBlend);
    visit(e.m_strEditorImage);
    visit(e.m_strEffectName);
    visit(e.m_strTexture);
    visit(e.m_strMapDir);
    for (int k = TWEEN_OPACITY; k <= TWEEN_STRETCH; ++k) {
        visit(e.m_fTweenEnd[k]);
        visit(e.m_fTweenEndSpread[k]);
        visit(e.m_fTweenStart[k]);
        visit(e.m_fTweenStartSpread[k]);
    }
    for (int j = EMIT_ROTATION; j <= EMIT_SPAWNTIME; ++j) {
        visit(e.m_fBase[j]);
        visit(e.m_fSpread[j]);
    }
    for (auto* v : {&e.m_vRotationBase, &e.m_vRotationSpread}) {
        visit(v->x);
        visit(v->y);
        visit(v->z);
    }
}

}  // namespace

void WriteFirstPart(CArchive& archive, const Emitter& emitter) {
    VisitFirstPart(emitter, [&](const auto& field) { archive << field; });
}

bool FirstPartFinite(const Emitter& emitter) {
    bool finite = true;
    VisitFirstPart(emitter, [&](const auto& field) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, float>)
            finite = finite && std::isfinite(field);
    });
    return finite;
}

void ReadFirstPart(CArchive& archive, Emitter& emitter) {
    VisitFirstPart(emitter, [&](auto& field) {
        archive >> field;
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::int32_t>) {
            if (field > kMaxStoredParticles) throw CArchiveException(CArchiveException::badIndex);
        }
    });
}

}  // namespace vexlume
