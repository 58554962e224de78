/*
 * Builds one table of the effect's editable fields and maps each field id to the member of the
 * particle document that the field reads and writes, so the Properties sheet can show, check and
 * set any parameter by index. MakeFields fills the table once, on the first call of EffectFields,
 * and FieldIndex turns an id into an index in that table. FieldText, FieldProblem and SetFieldText
 * take that index and branch on the field's kind. They reach the document through NumberOf,
 * ShapeOf or StringOf, each of which compares the id against fixed names. Text and blend fields
 * also go through StringOf so the caller learns which EffectField rule CheckField applies.
 */
#include "core/panel/effect_fields.h"

#include <cstdlib>

#include "core/export/game_names.h"
#include "core/model/particle_doc.h"
#include "core/properties/number_text.h"

namespace vexlume {

namespace {

// A numeric field with no limits: ranged stays false and drawsParticles keeps its default of true.
EffectFieldInfo Number(const char* id, const char* label, const char* section, double step,
                       const char* unit) {
    EffectFieldInfo f{id, label, section, FieldKind::Number};
    f.step = step;
    f.unit = unit;
    return f;
}

// The field counts as a fraction exactly when its range is 0 to 1. For example, spawnTime (0..1)
// gets the slider, while life (0..60) does not.
EffectFieldInfo Ranged(const char* id, const char* label, const char* section, double low,
                       double high, double step, const char* unit) {
    EffectFieldInfo f = Number(id, label, section, step, unit);
    f.ranged = true;
    f.low = low;
    f.high = high;
    f.fraction = low == 0.0 && high == 1.0;
    return f;
}

// Always in the Graphic section, with step 0.01 and no unit. It is not ranged, so FieldProblem
// does not refuse values outside 0..1 for it.
EffectFieldInfo Fraction(const char* id, const char* label) {
    EffectFieldInfo f = Number(id, label, "Graphic", 0.01, "");
    f.fraction = true;
    return f;
}

// String fields, the only ones that set drawsParticles to false.
EffectFieldInfo Word(const char* id, const char* label, const char* section, FieldKind kind) {
    EffectFieldInfo f{id, label, section, kind};
    f.drawsParticles = false;
    return f;
}

std::vector<EffectFieldInfo> MakeFields() {
    std::vector<EffectFieldInfo> f;
    const char* e = "Emitter";
    f.push_back(Ranged("axisBaseX", "Turn about X", e, 0, 360, 1, " °"));
    f.push_back(Ranged("axisSpreadX", "Spread about X", e, 0, 360, 1, " °"));
    f.push_back(Ranged("axisBaseY", "Turn about Y", e, 0, 360, 1, " °"));
    f.push_back(Ranged("axisSpreadY", "Spread about Y", e, 0, 360, 1, " °"));
    f.push_back(Ranged("axisBaseZ", "Turn about Z", e, 0, 360, 1, " °"));
    f.push_back(Ranged("axisSpreadZ", "Spread about Z", e, 0, 360, 1, " °"));
    f.push_back(Number("speed", "Speed", e, 1, " u/s"));
    f.push_back(Number("speedSpread", "Speed Spread", e, 1, " u/s"));
    f.push_back(Ranged("life", "Life", e, 0, 60, 0.1, " s"));
    f.push_back(Number("lifeSpread", "Life Spread", e, 0.1, " s"));
    f.push_back(Ranged("spawnTime", "Spawn Time", e, 0, 1, 0.01, " of life"));
    f.push_back(Ranged("spawnTimeSpread", "Spawn Time Spread", e, 0, 1, 0.01, " of life"));
    // Aggregate initialisation in member order gives ranged true, low 1 and high 1000.
    // FieldProblem checks a count against these bounds before it checks the shader names.
    EffectFieldInfo count{"particles", "Number of Particles", e, FieldKind::Count, true, 1, 1000};
    f.push_back(count);
    f.push_back(Ranged("rise", "Rise", e, -65536, 65536, 1, " u"));
    // FieldProblem accepts only 1 and 2 for this shape, unlike the tween shapes.
    EffectFieldInfo riseShape{"riseShape", "Rise Shape", e, FieldKind::Shape};
    f.push_back(riseShape);
    const char* g = "Graphic";
    f.push_back(Word("texture", "Texture", g, FieldKind::Text));
    f.push_back(Word("blend", "Blend Mode", g, FieldKind::Blend));
    f.push_back(Number("rotation", "Rotation", g, 1, " °/s"));
    f.push_back(Number("rotationSpread", "Rotation Spread", g, 1, " °/s"));
    // Each row holds the ids for Start, StartSpread, End and EndSpread, then the shape id, then
    // the word the labels are built from.
    const char* tweens[3][6] = {{"opacityStart", "opacityStartSpread", "opacityEnd",
                                 "opacityEndSpread", "opacityShape", "Opacity"},
                                {"brightnessStart", "brightnessStartSpread", "brightnessEnd",
                                 "brightnessEndSpread", "brightnessShape", "Brightness"},
                                {"stretchStart", "stretchStartSpread", "stretchEnd",
                                 "stretchEndSpread", "stretchShape", "Stretch"}};
    // The fields keep c_str pointers into these strings, so the strings must outlive the returned
    // vector.
    static std::vector<std::string> labels;  // the tweens' labels live as long as the table
    // Reserving 15 matches the 3 × 5 labels pushed below, so the vector never reallocates and
    // moves strings whose pointers earlier fields already hold.
    labels.reserve(15);
    for (int k = 0; k < 3; ++k) {
        const std::string name = tweens[k][5];
        const char* suffixes[5] = {" Start", " Start Spread", " End", " End Spread", " Shape"};
        for (int i = 0; i < 5; ++i) labels.push_back(name + suffixes[i]);
        // The index of this row's first label; for example, 5 for Brightness.
        const std::size_t at = labels.size() - 5;
        for (int i = 0; i < 4; ++i) {
            // Even i are the values (Start, End); odd i are their spreads.
            const bool value = i % 2 == 0;
            // Opacity and brightness values become fraction fields. Their spreads and all four
            // stretch numbers are plain numbers with step 0.01; for example, k = 2, i = 0 makes
            // "stretchStart" a Number.
            EffectFieldInfo field = k < 2 && value
                                        ? Fraction(tweens[k][i], labels[at + i].c_str())
                                        : Number(tweens[k][i], labels[at + i].c_str(), g, 0.01, "");
            f.push_back(field);
        }
        EffectFieldInfo shape{tweens[k][4], labels[at + 4].c_str(), g, FieldKind::Shape};
        f.push_back(shape);
    }
    const char* s = "Shader";
    f.push_back(Word("mapFolder", "Map Texture Folder", s, FieldKind::Text));
    f.push_back(Word("effectName", "Effect Name", s, FieldKind::Text));
    f.push_back(Word("editorImage", "Editor Image", s, FieldKind::Text));
    return f;
}

// Where each field lives in the document.
template <typename Doc>
auto* NumberOf(Doc& doc, const std::string& id) {
    using Result = decltype(&doc.m_fBase[0]);
    // The cast on the first return fixes the deduced return type. Every later return must yield
    // the same pointer type, which is why the final null is cast to it too.
    if (id == "axisBaseX") return static_cast<Result>(&doc.m_vRotationBase.x);
    if (id == "axisBaseY") return &doc.m_vRotationBase.y;
    if (id == "axisBaseZ") return &doc.m_vRotationBase.z;
    if (id == "axisSpreadX") return &doc.m_vRotationSpread.x;
    if (id == "axisSpreadY") return &doc.m_vRotationSpread.y;
    if (id == "axisSpreadZ") return &doc.m_vRotationSpread.z;
    if (id == "speed") return &doc.m_fBase[EMIT_SPEED];
    if (id == "speedSpread") return &doc.m_fSpread[EMIT_SPEED];
    if (id == "life") return &doc.m_fBase[EMIT_LIFE];
    if (id == "lifeSpread") return &doc.m_fSpread[EMIT_LIFE];
    if (id == "spawnTime") return &doc.m_fBase[EMIT_SPAWNTIME];
    if (id == "spawnTimeSpread") return &doc.m_fSpread[EMIT_SPAWNTIME];
    if (id == "rise") return &doc.m_extras.rise;
    if (id == "rotation") return &doc.m_fBase[EMIT_ROTATION];
    if (id == "rotationSpread") return &doc.m_fSpread[EMIT_ROTATION];
    // The order opacity, brightness, stretch is the index k into the m_fTween arrays.
    const char* tweens[3] = {"opacity", "brightness", "stretch"};
    for (int k = 0; k < 3; ++k) {
        const std::string t = tweens[k];
        if (id == t + "Start") return &doc.m_fTweenStart[k];
        if (id == t + "StartSpread") return &doc.m_fTweenStartSpread[k];
        if (id == t + "End") return &doc.m_fTweenEnd[k];
        if (id == t + "EndSpread") return &doc.m_fTweenEndSpread[k];
    }
    // Null for any other id; FieldText and SetFieldText call this only for Number fields and
    // dereference the result.
    return static_cast<Result>(nullptr);
}

template <typename Doc>
auto* ShapeOf(Doc& doc, const std::string& id) {
    using Result = decltype(&doc.m_extras.riseShape);
    // As in NumberOf, the first return's cast fixes the result type for every branch.
    if (id == "riseShape") return static_cast<Result>(&doc.m_extras.riseShape);
    if (id == "opacityShape") return &doc.m_extras.tweenShape[TWEEN_OPACITY];
    if (id == "brightnessShape") return &doc.m_extras.tweenShape[TWEEN_BRIGHTNESS];
    if (id == "stretchShape") return &doc.m_extras.tweenShape[TWEEN_STRETCH];
    return static_cast<Result>(nullptr);
}

template <typename Doc>
auto* StringOf(Doc& doc, const std::string& id, EffectField& game) {
    using Result = decltype(&doc.m_strTexture);
    // Besides the member's address, `game` reports which EffectField the string is, so CheckField
    // knows the rule to apply.
    if (id == "texture") {
        game = EffectField::Texture;
        return static_cast<Result>(&doc.m_strTexture);
    }
    if (id == "blend") {
        game = EffectField::Blend;
        return &doc.m_strBlend;
    }
    if (id == "mapFolder") {
        game = EffectField::MapFolder;
        return &doc.m_strMapDir;
    }
    if (id == "effectName") {
        game = EffectField::EffectName;
        return &doc.m_strEffectName;
    }
    if (id == "editorImage") {
        game = EffectField::EditorImage;
        return &doc.m_strEditorImage;
    }
    return static_cast<Result>(nullptr);
}

}  // namespace

// The table is built on the first call only, and the language guarantees that initialisation
// happens once.
const std::vector<EffectFieldInfo>& EffectFields() {
    static const std::vector<EffectFieldInfo> fields = MakeFields();
    return fields;
}

int FieldIndex(const std::string& id) {
    const std::vector<EffectFieldInfo>& fields = EffectFields();
    // A linear scan comparing the text of each field's id; the first match wins.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (id == fields[i].id) return static_cast<int>(i);
    return -1;
}

std::string FieldText(const CParticleDoc& doc, int field) {
    // `at` throws std::out_of_range for an index outside the table, including the -1 from
    // FieldIndex, which converts to a huge size_t.
    const EffectFieldInfo& info = EffectFields().at(static_cast<std::size_t>(field));
    const CParticleDoc& d = doc;
    switch (info.kind) {
        case FieldKind::Number:
            // The float is widened to double before it is formatted.
            return FormatGeneral6(double{*NumberOf(d, info.id)});
        case FieldKind::Count:
            return std::to_string(doc.m_nParticles);
        case FieldKind::Shape:
            // A shape is shown as its enum's integer value.
            return std::to_string(static_cast<int>(*ShapeOf(d, info.id)));
        case FieldKind::Text:
        case FieldKind::Blend:
            break;
    }
    // `game` is needed only to satisfy StringOf's signature; its value is ignored here.
    EffectField game{};
    return *StringOf(d, info.id, game);
}

std::optional<std::string> FieldProblem(const CParticleDoc& doc, int field,
                                        const std::string& text) {
    const EffectFieldInfo& info = EffectFields().at(static_cast<std::size_t>(field));
    const std::string id = info.id;
    switch (info.kind) {
        case FieldKind::Number: {
            // Text that does not parse gets kEnterNumber. Only ranged fields are bounds-checked:
            // life 75 is refused against 0..60, while speed takes any number.
            const std::optional<float> value = ParseFloatField(text);
            if (!value) return std::string(kEnterNumber);
            if (info.ranged && (*value < info.low || *value > info.high))
                return NumberBetweenMessage(info.low, info.high);
            return std::nullopt;
        }
        case FieldKind::Count: {
            const std::optional<int> value = ParseIntField(text);
            if (!value) return std::string(kEnterInteger);
            if (*value < info.low || *value > info.high)
                return IntegerBetweenMessage(static_cast<long>(info.low),
                                             static_cast<long>(info.high));
            // A count inside 1..1000 must still fit the shader names together with the document's
            // map folder and effect name.
            return CheckShaderNames(doc.m_strMapDir, doc.m_strEffectName, *value);
        }
        case FieldKind::Shape: {
            const std::optional<int> value = ParseIntField(text);
            const bool rise = id == "riseShape";
            // A rise shape accepts 1 or 2, a tween shape 0 up to kTweenShapeCount − 1. Text that
            // does not parse fails the same test.
            if (!value || *value < (rise ? 1 : 0) || *value >= (rise ? 3 : kTweenShapeCount))
                return std::string("Please choose a shape from the list.");
            return std::nullopt;
        }
        case FieldKind::Text:
        case FieldKind::Blend:
            break;
    }
    EffectField game{};
    // Called only to set `game`; the returned pointer is not used.
    StringOf(doc, id, game);
    if (auto problem = CheckField(game, text)) return problem;
    // The new text stands in for the field being edited, while the other name and the particle
    // count come from the document.
    if (id == "mapFolder")
        return CheckShaderNames(text, doc.m_strEffectName,
                                static_cast<std::int64_t>(doc.m_nParticles));
    if (id == "effectName")
        return CheckShaderNames(doc.m_strMapDir, text, static_cast<std::int64_t>(doc.m_nParticles));
    return std::nullopt;
}

void SetFieldText(CParticleDoc& doc, int field, const std::string& text) {
    const EffectFieldInfo& info = EffectFields().at(static_cast<std::size_t>(field));
    switch (info.kind) {
        case FieldKind::Number:
            *NumberOf(doc, info.id) = ParseFloatField(text).value_or(0.0f);
            return;
        case FieldKind::Count:
            doc.m_nParticles = ParseIntField(text).value_or(1);
            return;
        case FieldKind::Shape:
            *ShapeOf(doc, info.id) = static_cast<TweenShape>(ParseIntField(text).value_or(0));
            return;
        case FieldKind::Text:
        case FieldKind::Blend:
            break;
    }
    // `game` is discarded; only the string's address matters here.
    EffectField game{};
    *StringOf(doc, info.id, game) = text;
}

}  // namespace vexlume
