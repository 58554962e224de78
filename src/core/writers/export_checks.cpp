/*
 * Checks an effect's layers before export and returns the first problem found, as a NameProblem
 * naming the field to change, or nullopt when there is none. Both export checks first require at
 * least one included layer. They then check each included layer's map folder, effect name and the
 * shader names its particle count would produce. Finally they require that no two included layers
 * share a shader stem, ignoring case. The shader export also checks each layer's texture, editor
 * image and blend. Messages name the layer only when the effect has more than one.
 */
#include "core/writers/export_checks.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>

namespace vexlume {

namespace {

// The effect name as the layer's shaders carry it.
std::string EffectNameOf(const Effect& effect, std::size_t layer) {
    // Layer 0 keeps the bare effect name; every other layer adds "_" and its name as InShaderName
    // renders it.
    return effect.layers[layer].emitter.effectName + LayerNamePart(effect, layer);
}

std::string Lowered(std::string text) {
    // Each byte is cast to unsigned char first, because tolower requires an argument that is EOF
    // or representable as unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string InLayer(const Effect& effect, std::size_t layer, const std::string& message) {
    // An effect with a single layer reports its messages without the layer prefix.
    if (effect.layers.size() == 1) return message;
    return "Layer \"" + effect.layers[layer].name + "\": " + message;
}

std::optional<NameProblem> CheckNames(const Effect& effect, std::size_t layer, std::int64_t count) {
    const Emitter& e = effect.layers[layer].emitter;
    auto problem = [&](EffectField field, const std::string& message) {
        return NameProblem{field, InLayer(effect, layer, message)};
    };
    // The checks run in this order and stop at the first failure, so a map folder problem hides
    // any effect name problem.
    if (auto m = CheckField(EffectField::MapFolder, e.mapDir))
        return problem(EffectField::MapFolder, *m);
    if (auto m = CheckField(EffectField::EffectName, e.effectName))
        return problem(EffectField::EffectName, *m);
    // A problem with the generated shader names is reported against the EffectName field, with the
    // layer's particle count deciding how many names are checked.
    if (auto m = CheckShaderNames(e.mapDir, EffectNameOf(effect, layer), count))
        return problem(EffectField::EffectName, *m);
    return std::nullopt;
}

// An export of no layer at all: a script of its header alone would replace
// the old one and take every particle out of the map without a word.
std::optional<NameProblem> CheckSomethingWritten(const Effect& effect, LayerChoice layers) {
    // Returns at the first included layer; the problem is reported only when Includes rejects
    // every layer, an empty effect included.
    for (std::size_t i = 0; i < effect.layers.size(); ++i)
        if (layers.Includes(effect, i)) return std::nullopt;
    return NameProblem{EffectField::EffectName,
                       "Every layer of the effect is hidden, so the export would hold none of "
                       "it: show a layer first."};
}

}  // namespace

// Two layers whose shader names would be the same to the game.
std::optional<NameProblem> CheckLayersApart(const Effect& effect, LayerChoice layers) {
    // Maps each lowered stem to the first layer that produced it. When emplace finds the stem
    // already there, at points to the earlier layer, so the message names the earlier layer first.
    // For example, stems "fx/spark_" and "FX/Spark_" collide.
    std::map<std::string, std::size_t> stems;
    for (std::size_t i = 0; i < effect.layers.size(); ++i) {
        if (!layers.Includes(effect, i)) continue;
        const auto [at, added] = stems.emplace(Lowered(ShaderStem(effect, i)), i);
        if (!added)
            return NameProblem{EffectField::EffectName,
                               "Layers \"" + effect.layers[at->second].name + "\" and \"" +
                                   effect.layers[i].name +
                                   "\" would give their shaders the same names: the game would "
                                   "draw one layer's shaders for both. Rename one of them."};
    }
    return std::nullopt;
}

namespace {

std::int64_t CountOf(const Layer& layer, bool countOnly) {
    // With countOnly, the emitter's configured particle count is used, with a negative count
    // raised to 0; otherwise the count of particles actually generated is used.
    if (countOnly) return std::max<std::int64_t>(layer.emitter.particleCount, 0);
    return static_cast<std::int64_t>(layer.particles.size());
}

}  // namespace

std::string LayerNamePart(const Effect& effect, std::size_t layer) {
    return layer == 0 ? std::string() : "_" + InShaderName(effect.layers[layer].name);
}

std::string ShaderStem(const Effect& effect, std::size_t layer, bool withTextures) {
    const Emitter& e = effect.layers[layer].emitter;
    // Every stem ends in "_", and it starts with "textures/" only when withTextures is set.
    return (withTextures ? "textures/" : "") + e.mapDir + "/" + EffectNameOf(effect, layer) + "_";
}

std::optional<NameProblem> CheckPrefabExport(const Effect& effect, LayerChoice layers,
                                             bool countOnly) {
    // The prefab export passes countOnly through, while the shader export below always counts the
    // generated particles.
    if (auto problem = CheckSomethingWritten(effect, layers)) return problem;
    for (std::size_t i = 0; i < effect.layers.size(); ++i) {
        if (!layers.Includes(effect, i)) continue;
        if (auto problem = CheckNames(effect, i, CountOf(effect.layers[i], countOnly)))
            return problem;
    }
    return CheckLayersApart(effect, layers);
}

std::optional<NameProblem> CheckShaderExport(const Effect& effect, LayerChoice layers) {
    if (auto problem = CheckSomethingWritten(effect, layers)) return problem;
    for (std::size_t i = 0; i < effect.layers.size(); ++i) {
        if (!layers.Includes(effect, i)) continue;
        if (auto problem = CheckNames(effect, i, CountOf(effect.layers[i], false))) return problem;
        const Emitter& e = effect.layers[i].emitter;
        // The three fields are checked in this order, and the list holds pointers into the
        // emitter, so the strings are not copied.
        for (const auto& [field, text] : {std::pair{EffectField::Texture, &e.texture},
                                          std::pair{EffectField::EditorImage, &e.editorImage},
                                          std::pair{EffectField::Blend, &e.blend}})
            if (auto m = CheckField(field, *text))
                return NameProblem{field, InLayer(effect, i, *m)};
    }
    return CheckLayersApart(effect, layers);
}

}  // namespace vexlume
