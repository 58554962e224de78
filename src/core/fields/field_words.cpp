/*
 * Turns the emitter's fields, as the Fields() table describes them, into sheet text and back. Each
 * function looks a field up by its index and dispatches on its kind; Text and Blend share one
 * string accessor. FieldProblem is the gate for SetFieldText, which assumes its text passed and
 * otherwise stores a fallback. FieldHelp builds the tooltip from the field's unit, range and help
 * words and, for opacities, the emitter's blend.
 */
#include "core/fields/field_table.h"

#include <string_view>

#include "core/colour/layer_colour.h"
#include "core/engine/game_blend.h"
#include "core/fields/number_text.h"
#include "core/flipbook/flipbook.h"

namespace vexlume {

namespace {

// Only an ASCII first letter is upper-cased, so "seconds" becomes "Seconds"; an empty text, or one
// already capitalised, comes back unchanged.
std::string Capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

}  // namespace

std::string FieldText(const Emitter& emitter, int field) {
    // at() throws std::out_of_range for an index outside the table rather than reading past it.
    const FieldInfo& info = Fields().at(static_cast<std::size_t>(field));
    // The accessors reach into the emitter; reading through them changes nothing.
    Emitter& e = const_cast<Emitter&>(emitter);
    switch (info.kind) {
        case FieldKind::Number:
            return FormatGeneral6(double{info.number(e)});
        case FieldKind::Count:
            return std::to_string(info.count(e));
        case FieldKind::Shape:
            // Shapes and areas show as their enumerators' numbers, the same numbers FieldProblem
            // checks against firstChoice and lastChoice.
            return std::to_string(static_cast<int>(info.shape(e)));
        case FieldKind::Area:
            return std::to_string(static_cast<int>(info.area(e)));
        case FieldKind::Colour:
            return ColourText(info.colour(e));
        case FieldKind::Text:
        case FieldKind::Blend:
            break;
    }
    return info.text(e);
}

std::optional<std::string> RangeProblem(const FieldInfo& field, double value) {
    // A field without a range takes any value. The bounds are inclusive, so a value equal to low
    // or high passes.
    if (!field.ranged || (value >= field.low && value <= field.high)) return std::nullopt;
    if (field.kind == FieldKind::Count)
        return IntegerBetweenMessage(static_cast<long>(field.low), static_cast<long>(field.high));
    return NumberBetweenMessage(field.low, field.high);
}

std::optional<std::string> GameTextProblem(const FieldInfo& field, const std::string& text) {
    // A list of frames: each name the game's, and no more than it shows.
    if (std::string_view(field.id) == "frameList") return FrameListProblem(text);
    return CheckField(field.gameField, text);
}

std::optional<std::string> FieldProblem(const Emitter& emitter, int field, const std::string& text,
                                        const std::string& layerPart) {
    const FieldInfo& info = Fields().at(static_cast<std::size_t>(field));
    auto names = [&](const std::string& mapFolder, const std::string& effectName,
                     std::int64_t count) {
        // layerPart lengthens the effect name the way a later layer's shader names carry it.
        return CheckShaderNames(mapFolder, effectName + layerPart, count);
    };
    switch (info.kind) {
        case FieldKind::Number: {
            const std::optional<float> value = ParseFloatField(text);
            if (!value) return std::string(kEnterNumber);
            return RangeProblem(info, *value);
        }
        case FieldKind::Count: {
            const std::optional<int> value = ParseIntField(text);
            if (!value) return std::string(kEnterInteger);
            // A count out of range is refused on that ground alone; only an in-range count reaches
            // the shader-name check.
            if (auto problem = RangeProblem(info, *value)) return problem;
            return names(emitter.mapDir, emitter.effectName, *value);
        }
        case FieldKind::Shape:
        case FieldKind::Area: {
            const std::optional<int> value = ParseIntField(text);
            // Both bounds are inclusive, and an unparsable text gets the same refusal as a number
            // outside the list.
            if (!value || *value < info.firstChoice || *value > info.lastChoice)
                return std::string("Please choose a shape from the list.");
            return std::nullopt;
        }
        case FieldKind::Colour:
            if (!ParseColour(text)) return std::string(kEnterColour);
            return std::nullopt;
        case FieldKind::Text:
        case FieldKind::Blend:
            break;
    }
    // For Text and Blend the game's own reading is checked first; the names check runs only for a
    // text the game takes.
    if (auto problem = GameTextProblem(info, text)) return problem;
    // The folder or effect name being edited replaces the emitter's value, while the other two
    // inputs stay as the emitter holds them.
    if (info.gameField == EffectField::MapFolder)
        return names(text, emitter.effectName, emitter.particleCount);
    if (info.gameField == EffectField::EffectName)
        return names(emitter.mapDir, text, emitter.particleCount);
    return std::nullopt;
}

void SetFieldText(Emitter& emitter, int field, const std::string& text) {
    const FieldInfo& info = Fields().at(static_cast<std::size_t>(field));
    switch (info.kind) {
        case FieldKind::Number:
            // The fallbacks (0, 1, shape 0, white) apply only to text that FieldProblem would
            // refuse.
            info.number(emitter) = ParseFloatField(text).value_or(0.0f);
            return;
        case FieldKind::Count:
            info.count(emitter) = ParseIntField(text).value_or(1);
            return;
        case FieldKind::Shape:
            info.shape(emitter) = static_cast<TweenShape>(ParseIntField(text).value_or(0));
            return;
        case FieldKind::Area:
            info.area(emitter) = static_cast<AreaShape>(ParseIntField(text).value_or(0));
            return;
        case FieldKind::Colour:
            info.colour(emitter) = ParseColour(text).value_or(kWhite);
            return;
        case FieldKind::Text:
        case FieldKind::Blend:
            break;
    }
    info.text(emitter) = text;
}

void CopyField(const Emitter& from, Emitter& to, int field) {
    const FieldInfo& info = Fields().at(static_cast<std::size_t>(field));
    // Read through the accessor only.
    Emitter& source = const_cast<Emitter&>(from);
    // Each kind copies its own typed value, so a number keeps its exact float instead of going
    // through FieldText and back.
    switch (info.kind) {
        case FieldKind::Number:
            info.number(to) = info.number(source);
            return;
        case FieldKind::Count:
            info.count(to) = info.count(source);
            return;
        case FieldKind::Shape:
            info.shape(to) = info.shape(source);
            return;
        case FieldKind::Area:
            info.area(to) = info.area(source);
            return;
        case FieldKind::Colour:
            info.colour(to) = info.colour(source);
            return;
        case FieldKind::Text:
        case FieldKind::Blend:
            info.text(to) = info.text(source);
            return;
    }
}

std::string FieldHelp(const FieldInfo& field, const Emitter& emitter) {
    std::string help;
    if (*field.unitName != '\0') {
        // Example: unit "seconds", range 0 to 60 and help "the particle's life" give "Seconds, 0
        // to 60: the particle's life."
        help = Capitalised(field.unitName);
        if (field.ranged)
            help += ", " + FormatGeneral6(field.low) + " to " + FormatGeneral6(field.high);
        help += ": " + std::string(field.help) + ".";
    } else if (field.kind == FieldKind::Number) {
        help = Capitalised(field.help) + ".";
    } else {
        // Other kinds keep their help unchanged when it already ends in a full stop; otherwise it
        // is capitalised and given one.
        help = field.help;
        if (!help.empty() && help.back() != '.') help = Capitalised(help) + ".";
    }
    // The opacity counts only where the blend weighs by the alpha.
    const std::string id = field.id;
    // rfind at position 0 is a prefix test, so every Number field whose id begins with "opacity"
    // can get the note.
    if (id.rfind("opacity", 0) == 0 && field.kind == FieldKind::Number &&
        !WeighsByAlpha(BlendAsTheGameReads(emitter.blend)))
        help += " With the blend " + emitter.blend +
                " the game ignores it: fade with the brightness instead.";
    return help;
}

}  // namespace vexlume
