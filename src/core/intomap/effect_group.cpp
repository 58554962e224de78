/*
 * Builds an effect's group as map text: the effect is first checked as a prefab export would be,
 * then the func_group header with the group key and the effect's name is written, and then the
 * prefab brushes, all through one TextOutput into a single string.
 */
#include "core/intomap/effect_group.h"

#include "core/mapfile/map_group.h"
#include "core/writers/export_checks.h"
#include "core/writers/text_output.h"

namespace vexlume {

std::string EffectGroupName(const Effect& effect) {
    std::string stem = ShaderStem(effect, 0, false);
    stem.pop_back();  // the "_" the particles' numbers follow
    return stem;
}

std::string EffectGroupText(const Effect& effect, const BrushPlacement& placement,
                            LayerChoice layers, bool countOnly) {
    // A name the game cannot read stops the work before any text is made.
    if (auto problem = CheckPrefabExport(effect, layers, countOnly))
        throw UnreadableNameError(*problem);
    std::string text;
    StringSink sink(text);
    TextOutput out(sink);
    out.Raw("{\r\n\"classname\" \"func_group\"\r\n\"");
    out.Raw(kEffectGroupKey);
    out.Raw("\" \"");
    out.Text(EffectGroupName(effect));
    out.Raw("\"\r\n");
    WritePrefabBrushes(effect, out, nullptr, countOnly, layers, placement);
    out.Raw("}");
    // Until Flush runs, `text` may not yet hold everything written to `out`.
    out.Flush();
    return text;
}

}  // namespace vexlume
