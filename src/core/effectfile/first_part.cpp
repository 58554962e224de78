#include "core/effectfile/first_part.h"

#include <cmath>

#include <type_traits>

#include "core/io/archive_exception.h"

namespace vexlume {

namespace {

// One list of the fields for both directions: the file's order is not the
// order the emitter declares them in (the strings come blend first, each
// tween gives its end pair before its start pair, the turns come last).
template <typename E, typename Visit>
void VisitFirstPart(E& e, Visit&& visit) {
    visit(e.particleCount);
    visit(e.blend);
    visit(e.editorImage);
    visit(e.effectName);
    visit(e.texture);
    visit(e.mapDir);
    for (int k = TweenOpacity; k <= TweenStretch; ++k) {
        visit(e.tweenEnd[k]);
        visit(e.tweenEndSpread[k]);
        visit(e.tweenStart[k]);
        visit(e.tweenStartSpread[k]);
    }
    for (int j = EmitRotation; j <= EmitSpawnTime; ++j) {
        visit(e.base[j]);
        visit(e.spread[j]);
    }
    for (auto* v : {&e.rotationBase, &e.rotationSpread}) {
        visit(v->x);
        visit(v->y);
        visit(v->z);
    }
}

}  // namespace

void WriteFirstPart(Archive& archive, const Emitter& emitter) {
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

void ReadFirstPart(Archive& archive, Emitter& emitter) {
    VisitFirstPart(emitter, [&](auto& field) {
        archive >> field;
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::int32_t>) {
            if (field > kMaxStoredParticles) throw ArchiveException(ArchiveException::BadIndex);
        }
    });
}

}  // namespace vexlume
