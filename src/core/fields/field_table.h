#pragma once

#include <optional>
#include <string>

#include "core/engine/game_names.h"
#include "core/model/emitter_fields.h"

// What the fields of the emitter's table (core/model/emitter_fields.h) say
// to the user: their values as text, the refusals of a text, the help.
namespace vexlume {

// The field's value as the sheet shows it ("40", "0.5", a string, a
// shape's number).
std::string FieldText(const Emitter& emitter, int field);
// What the game would make of a text field's text (Text and Blend), or
// nothing when it reads it.
std::optional<std::string> GameTextProblem(const FieldInfo& field, const std::string& text);
// Why the sheet would refuse this text for the field, in its own words;
// or nothing when it takes it. The shader names' length is checked with
// the other fields' values as the emitter holds them, and `layerPart`
// added to the effect name for a layer after the first.
std::optional<std::string> FieldProblem(const Emitter& emitter, int field, const std::string& text,
                                        const std::string& layerPart = std::string());
// Puts a text that FieldProblem takes into the emitter.
void SetFieldText(Emitter& emitter, int field, const std::string& text);
// The field's value of `from` put into `to`, exactly.
void CopyField(const Emitter& from, Emitter& to, int field);

// The field's help as its tooltip shows it: what it does, its unit and
// range; for the opacity, whether the emitter's blend heeds it.
std::string FieldHelp(const FieldInfo& field, const Emitter& emitter);

// The range refusal of the sheet: "Please enter a number between 0 and 60."
// for a ranged number, "Please enter an integer between 1 and 1000." for
// the count; nothing when the value is within the range.
std::optional<std::string> RangeProblem(const FieldInfo& field, double value);

// The refusal of a colour that is not one.
inline constexpr const char* kEnterColour =
    "Please enter a colour as three numbers from 0 to 255 (red, green, blue) or as #RRGGBB.";

}  // namespace vexlume
