#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/trailer/effect_extras.h"

class CParticleDoc;

// Every parameter of an effect as one field of its own, with the rules the
// Properties sheet applies to it: for an editor that changes one value at a
// time and shows each value as text.
namespace vexlume {

enum class FieldKind {
    Number,  // a float, as the sheet shows and reads it
    Count,   // the number of particles
    Text,    // a string the game reads
    Blend,   // the blend's words
    Shape,   // a shape over the life
};

struct EffectFieldInfo {
    const char* id;       // also the control's object name
    const char* label;    // as the user reads it, and the undo step's name
    const char* section;  // "Emitter", "Graphic" or "Shader"
    FieldKind kind;
    bool ranged = false;  // the sheet limits it to low..high
    double low = 0.0;
    double high = 0.0;
    double step = 1.0;      // of a spin box
    bool fraction = false;  // a value meant from 0 to 1, shown with a slider too
    const char* unit = "";  // " °" (degrees), " u/s" (units a second), " s", ...
    // Which particles a change of the field changes: it draws them anew.
    bool drawsParticles = true;
};

const std::vector<EffectFieldInfo>& EffectFields();
// The index of the field with this id, or -1.
int FieldIndex(const std::string& id);

// The field's value as the sheet shows it ("40", "0.5", a string, the
// shape's index as a number).
std::string FieldText(const CParticleDoc& doc, int field);
// Why the sheet would refuse this text for the field, in its own words; or
// nothing when it takes it. The shader names' length is checked with the
// other fields' values as the document holds them.
std::optional<std::string> FieldProblem(const CParticleDoc& doc, int field,
                                        const std::string& text);
// Puts a text that FieldProblem takes into the document (without drawing
// particles).
void SetFieldText(CParticleDoc& doc, int field, const std::string& text);

}  // namespace vexlume
