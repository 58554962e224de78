#pragma once

#include <QString>

class QWidget;
namespace vexlume {
struct Emitter;
}

// The tooltips of the Properties sheet and the Effect panel: each field's
// help from the field table (its unit, range and what the game does with
// it), and the few controls of the sheet that are not fields.
namespace field_help {

// The help of the sheet's control named `control` ("lifeEdit") while it
// shows list entry `entry` (the axis or the tween; -1 for the others), for
// an emitter as the page holds it: its field's, or its page's own words for
// a control that is no field; empty for none.
QString Sheet(const char* control, int entry, const vexlume::Emitter& emitter);
// The help of the field table's field `id`.
QString Field(const char* id, const vexlume::Emitter& emitter);

// Sets a field's tooltip to a help text, as a paragraph that wraps.
void Show(QWidget* field, const QString& text);

}  // namespace field_help
