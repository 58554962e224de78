/*
 * Turns a sheet control or a field id into the field table's help for one emitter, and sets such
 * text as a widget's tooltip.
 */
#include "desktop/properties/field_help.h"

#include <QWidget>

#include "core/fields/field_table.h"
#include "desktop/properties/sheet_pages.h"

namespace field_help {

QString Sheet(const char* control, int entry, const vexlume::Emitter& emitter) {
    // The sheet's controls that choose what the others show, or compose.
    if (const char* own = sheet_pages::OwnHelp(control)) return QString::fromUtf8(own);
    // A negative entry counts as entry 0; a control without a field gives a negative index and so
    // an empty help.
    const int field = sheet_pages::FieldOf(control, entry < 0 ? 0 : entry);
    if (field < 0) return {};
    return QString::fromStdString(
        vexlume::FieldHelp(vexlume::Fields()[static_cast<std::size_t>(field)], emitter));
}

QString Field(const char* id, const vexlume::Emitter& emitter) {
    const int index = vexlume::FieldIndex(id);
    if (index < 0) return {};
    return QString::fromStdString(
        vexlume::FieldHelp(vexlume::Fields()[static_cast<std::size_t>(index)], emitter));
}

void Show(QWidget* field, const QString& text) {
    // Escaping shows markup characters in the help literally; an empty text clears the tooltip.
    field->setToolTip(text.isEmpty() ? QString() : "<p>" + text.toHtmlEscaped() + "</p>");
}

}  // namespace field_help
