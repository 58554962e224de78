#include "core/model/emitter.h"

#include <algorithm>

#include "core/model/emitter_fields.h"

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

// Every field of the table, so that a new field is compared and stored
// once it has its row.
bool Emitter::operator==(const Emitter& o) const {
    return std::ranges::all_of(
        Fields(), [&](const FieldInfo& field) { return SameFieldValue(field, *this, o); });
}

bool Emitter::UsesAdditions() const {
    return std::ranges::any_of(Fields(), [&](const FieldInfo& field) {
        return field.trailerTag != 0 && !FieldAtStart(field, *this);
    });
}

}  // namespace vexlume
