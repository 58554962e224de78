#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/game_names.h"
#include "core/model/emitter.h"

// Every parameter of an emitter as a field of its own: where it lives, its
// name and unit, its range and step, the words that refuse a value and the
// help that explains it. The one place these are said: the Properties
// sheet's checks, the Effect panel's fields, their tooltips and the help
// all come from here.
namespace vexlume {

enum class FieldKind {
    Number,  // a float, as the sheet shows and reads it
    Count,   // the number of particles
    Text,    // a string the game reads
    Blend,   // the blend's words
    Shape,   // a shape over the life
    Area,    // the shape of the emission area
    Colour,  // red, green and blue bytes: "255 128 0" or #FF8000
};

struct FieldInfo {
    const char* id;       // also the panel's control name: "life"
    const char* label;    // as the user reads it, and the undo step's name: "Life"
    const char* section;  // "Emitter", "Graphic" or "Shader"
    FieldKind kind;
    // Where it lives in an emitter: the one that fits the kind.
    float& (*number)(Emitter&) = nullptr;
    std::int32_t& (*count)(Emitter&) = nullptr;
    std::string& (*text)(Emitter&) = nullptr;
    TweenShape& (*shape)(Emitter&) = nullptr;
    Rgb& (*colour)(Emitter&) = nullptr;
    // The range the sheet holds it to, both ends included.
    bool ranged = false;
    double low = 0.0;
    double high = 0.0;
    double step = 1.0;          // of a spin box
    bool fraction = false;      // a value meant from 0 to 1, shown with a slider too
    const char* unit = "";      // after the value: " s", " °", " u/s"
    const char* unitName = "";  // in words, for the help: "seconds"
    const char* help = "";      // what it does, as the tooltip says it
    // Which of the game's texts it is (for Text and Blend).
    EffectField gameField = EffectField::Texture;
    // A change of the field draws the particles anew (with their
    // arrangement); a name the shaders carry draws nothing.
    bool drawsParticles = true;
    // The first and last shape offered (Shape and Area).
    int firstChoice = 0;
    int lastChoice = 0;
    // In the Properties sheet: the page's control that holds it, and for a
    // value shown per axis or per tween, the list entry (its item data).
    const char* sheetControl = "";
    int sheetEntry = -1;
};

const std::vector<FieldInfo>& Fields();
// The field with this id, or -1.
int FieldIndex(const std::string& id);
const FieldInfo& Field(const std::string& id);  // throws std::out_of_range for an unknown id

// The field's value as the sheet shows it ("40", "0.5", a string, a
// shape's number).
std::string FieldText(const Emitter& emitter, int field);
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
