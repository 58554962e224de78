#include "core/gamecheck/editor_limits.h"

#include <algorithm>
#include <string>

#include "core/fields/field_table.h"
#include "core/fields/number_text.h"
#include "core/writers/export_checks.h"

namespace vexlume {

namespace {

std::string OfLayer(const Effect& effect, std::size_t layer, const std::string& text) {
    if (effect.layers.size() == 1) return text;
    return "Layer \"" + effect.layers[layer].name + "\": " + text;
}

bool Said(const std::vector<Finding>& findings, const std::string& text) {
    return std::ranges::any_of(findings, [&](const Finding& f) { return f.text == text; });
}

// A number field's value outside the editor's range (or no number): the
// editor would not have taken it, and a file holds it only by damage or by
// hand. 1e30 units of area put brushes where no map reaches.
void ValuesPastRanges(const Effect& effect, std::vector<Finding>& findings) {
    for (std::size_t i = 0; i < effect.layers.size(); ++i) {
        if (effect.layers[i].hidden) continue;
        Emitter emitter = effect.layers[i].emitter;
        for (const FieldInfo& field : Fields()) {
            if (field.kind != FieldKind::Number || !field.ranged) continue;
            const float value = field.number(emitter);
            if (value >= field.low && value <= field.high) continue;
            findings.push_back(
                {Finding::Level::Error,
                 OfLayer(effect, i,
                         std::string(field.label) + " is " + FormatGeneral6(value) +
                             ", outside the editor's range of " + FormatGeneral6(field.low) +
                             " to " + FormatGeneral6(field.high) +
                             ": the exports would write it as it is. Set it in the editor.")});
        }
    }
}

void LayerNamesOutsideAscii(const Effect& effect, std::vector<Finding>& findings) {
    for (std::size_t i = 1; i < effect.layers.size(); ++i) {
        const Layer& layer = effect.layers[i];
        if (layer.hidden) continue;
        if (std::ranges::none_of(layer.name,
                                 [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            continue;
        findings.push_back(
            {Finding::Level::Note,
             OfLayer(effect, i,
                     "the layer's shaders are named with \"" + LayerNamePart(effect, i).substr(1) +
                         "\": the game reads only plain ASCII in a shader's "
                         "name, so each other character is written as \"_\".")});
    }
}

}  // namespace

void CheckEditorLimits(const Effect& effect, std::vector<Finding>& findings) {
    // The exports stop at their first refusal: each is asked for its own.
    for (const auto& problem : {CheckLayersApart(effect), CheckShaderExport(effect)}) {
        if (problem && !Said(findings, problem->message))
            findings.push_back({Finding::Level::Error, problem->message});
    }
    ValuesPastRanges(effect, findings);
    LayerNamesOutsideAscii(effect, findings);
}

}  // namespace vexlume
