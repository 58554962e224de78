#pragma once

#include <QString>

class QWidget;

// The tooltips of the Properties sheet: each field's unit and range, and
// for the fields the game treats in its own way, what it does with them.
namespace field_help {

// The Emitter page's fields, by object name ("speedEdit"); empty for none.
QString Emitter(const char* field);
// The Graphic page's fields other than the tween's four.
QString Graphic(const char* field);
// The Shader page's fields.
QString ShaderFile(const char* field);
// The tween's start, end and their spreads: `tween` by index (opacity,
// brightness, stretch), with a word on the blend where the game ignores
// the value.
QString Tween(int tween, const char* field, const QString& blend);

// Sets a field's tooltip to a help text, as a paragraph that wraps.
void Show(QWidget* field, const QString& text);

}  // namespace field_help
