#include "desktop/properties/field_help.h"

#include <QWidget>
#include <cstring>

#include "core/fields/field_table.h"

namespace field_help {

QString Sheet(const char* control, int entry, const vexlume::Emitter& emitter) {
    // The sheet's controls that choose what the others show, or compose.
    if (std::strcmp(control, "axisList") == 0)
        return "The axis whose turn of the emitter's direction the two fields beside it set. "
               "Particles leave along the up axis (z) turned by these.";
    if (std::strcmp(control, "tweenList") == 0)
        return "The value whose start and end (and shape over the life) the fields beside it "
               "set: opacity, brightness or stretch.";
    if (std::strcmp(control, "referenceEdit") == 0)
        return "The name of the first particle's shader as the map refers to it: made of the "
               "two fields above.";
    for (const vexlume::FieldInfo& field : vexlume::Fields()) {
        if (std::strcmp(field.sheetControl, control) != 0) continue;
        if (field.sheetEntry >= 0 && entry >= 0 && field.sheetEntry != entry) continue;
        return QString::fromStdString(vexlume::FieldHelp(field, emitter));
    }
    return {};
}

QString Field(const char* id, const vexlume::Emitter& emitter) {
    const int index = vexlume::FieldIndex(id);
    if (index < 0) return {};
    return QString::fromStdString(
        vexlume::FieldHelp(vexlume::Fields()[static_cast<std::size_t>(index)], emitter));
}

void Show(QWidget* field, const QString& text) {
    field->setToolTip(text.isEmpty() ? QString() : "<p>" + text.toHtmlEscaped() + "</p>");
}

}  // namespace field_help
