/*
 * Names the tween and area shapes for display and compares emitters: equality field by field, with
 * floats compared by their bits, and whether an emitter differs from a new one in any field the
 * trailer holds.
 */
#include "core/model/emitter.h"

#include <bit>
#include <cstring>

namespace vexlume {

const char* TweenShapeName(TweenShape shape) {
    switch (shape) {
        case TweenShape::Line:
            return "Line";
        case TweenShape::InAndOut:
            return "In and out";
        case TweenShape::SmoothInAndOut:
            return "Smooth in and out";
        case TweenShape::Step:
            return "Step";
    }
    // Reached only for a value outside the enumerators, which is named as the first shape.
    return "Line";
}

const char* AreaShapeName(AreaShape shape) {
    switch (shape) {
        case AreaShape::Point:
            return "Point";
        case AreaShape::Box:
            return "Box";
        case AreaShape::Disc:
            return "Disc";
        case AreaShape::Ring:
            return "Ring";
        case AreaShape::Sphere:
            return "Sphere";
        case AreaShape::SphereSurface:
            return "Sphere surface";
    }
    return "Point";
}

namespace {

// This compares bit patterns rather than using ==, so 0.0f and -0.0f differ and a NaN equals a NaN
// of the same bits.
bool Same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

template <std::size_t N>
bool Same(const float (&a)[N], const float (&b)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (!Same(a[i], b[i])) return false;
    return true;
}

bool Same(const CVector3& a, const CVector3& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}

}  // namespace

// tweenShape is an array of one-byte enumerators, compared byte for byte; the strings compare by
// content.
bool Emitter::operator==(const Emitter& o) const {
    return Same(m_vRotationBase, o.m_vRotationBase) &&
           Same(m_vRotationSpread, o.m_vRotationSpread) && m_nParticles == o.m_nParticles &&
           Same(m_fBase, o.m_fBase) && Same(m_fSpread, o.m_fSpread) &&
           Same(m_fTweenStart, o.m_fTweenStart) &&
           Same(m_fTweenStartSpread, o.m_fTweenStartSpread) && Same(m_fTweenEnd, o.m_fTweenEnd) &&
           Same(m_fTweenEndSpread, o.m_fTweenEndSpread) && m_strMapDir == o.m_strMapDir &&
           m_strBlend == o.m_strBlend && m_strTexture == o.m_strTexture &&
           m_strEffectName == o.m_strEffectName && m_strEditorImage == o.m_strEditorImage &&
           std::memcmp(tweenShape, o.tweenShape, sizeof tweenShape) == 0 && Same(rise, o.rise) &&
           riseShape == o.riseShape && area == o.area && Same(areaSize, o.areaSize) &&
           colourStart == o.colourStart && colourEnd == o.colourEnd &&
           colourShape == o.colourShape && frames == o.frames && Same(frameRate, o.frameRate) &&
           startFrame == o.startFrame && Same(streak, o.streak) && frameList == o.frameList;
}

// Each test is against a default in emitter.h: Line shapes, an In and out rise, a Point area,
// white, 1 frame at 10 a second from frame 1. A changed default must change here too. Floats use
// plain comparison, so a rise of -0.0 counts as none, and a NaN in any tested float counts as
// used.
bool Emitter::UsesAdditions() const {
    for (TweenShape shape : tweenShape)
        if (shape != TweenShape::Line) return true;
    return rise != 0.0f || riseShape != TweenShape::InAndOut || area != AreaShape::Point ||
           areaSize[0] != 0.0f || areaSize[1] != 0.0f || areaSize[2] != 0.0f ||
           colourStart != kWhite || colourEnd != kWhite || colourShape != TweenShape::Line ||
           frames != 1 || frameRate != 10.0f || startFrame != 1 || streak != 0.0f ||
           !frameList.empty();
}

}  // namespace vexlume
