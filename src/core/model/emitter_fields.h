#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/emitter.h"

// Every parameter of an emitter as a field of its own: where it lives in the
// emitter and in the effect file's trailer, its name and unit, its range and
// step, and the help that explains it. The one place these are said: the
// emitter's equality, the trailer's fields, the Properties sheet's and the
// Effect panel's fields, their checks, their tooltips and the help all read
// this table. A new field is a member of the emitter and a row here.
namespace vexlume {

// The effect's strings that go into the game's files.
enum class EffectField { MapFolder, EffectName, Texture, EditorImage, Blend };

enum class FieldKind {
    Number,  // a float, as the sheet shows and reads it
    Count,   // a whole number: the particles, the frames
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
    AreaShape& (*area)(Emitter&) = nullptr;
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
    // In the effect file's trailer (0: in the file's first part): the tag
    // of the trailer field that holds it, where in that field's bytes it
    // starts (a float takes 4 bytes, a colour 3, anything else one), what
    // the reader says of a field whose bytes are wrong, and of a number
    // there that is none.
    std::uint16_t trailerTag = 0;
    // A number read from the trailer must lie within the range too.
    bool trailerRanged = false;
    int trailerAt = 0;
    const char* trailerGarbled = "";
    const char* trailerNoNumber = "";
    // A text in the trailer (a field of its own): whether its bytes are one
    // the editor could have written.
    bool (*trailerText)(std::string_view) = nullptr;
};

const std::vector<FieldInfo>& Fields();
// The field with this id, or -1.
int FieldIndex(const std::string& id);
const FieldInfo& Field(const std::string& id);  // throws std::out_of_range for an unknown id

// The same value in both, a float bit for bit.
bool SameFieldValue(const FieldInfo& field, const Emitter& a, const Emitter& b);
// The value a new emitter has (a float compared as a number: -0 is 0).
bool FieldAtStart(const FieldInfo& field, const Emitter& emitter);

}  // namespace vexlume
