#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/engine/game_names.h"
#include "core/model/effect.h"
#include "core/writers/export_writers.h"

namespace vexlume {

// The stem of the shader names of a layer, "textures/<map folder>/<effect
// name>_" for the first layer and "textures/<map folder>/<effect
// name>_<layer>_" for the others: the layer's name with every character
// that a shader name cannot hold (blanks and the like, dots, slashes)
// written as "_". Without "textures/" for the prefab's faces.
std::string ShaderStem(const Effect& effect, std::size_t layer, bool withTextures = true);

// What follows the effect name in a layer's shader names: nothing for the
// first layer, "_<layer>" for the others (the layer's name as ShaderStem
// writes it).
std::string LayerNamePart(const Effect& effect, std::size_t layer);

// The first problem of the texts each export writes for the layers it
// writes: the shader script every field, the prefab only the shader names;
// two layers whose shaders would have the same names (the game ignores
// their letter case) are one too, and so is a choice of no layer at all
// (every layer hidden). `countOnly` as for WritePrefab.
std::optional<NameProblem> CheckShaderExport(const Effect& effect, LayerChoice layers = {});
std::optional<NameProblem> CheckPrefabExport(const Effect& effect, LayerChoice layers = {},
                                             bool countOnly = false);

// Two of the chosen layers whose shaders would have the same names to the
// game (which ignores their letter case), or nothing.
std::optional<NameProblem> CheckLayersApart(const Effect& effect, LayerChoice layers = {});

// Raised by an export whose effect holds text the game cannot read; the
// export has written nothing.
class UnreadableNameError {
public:
    explicit UnreadableNameError(NameProblem problem) : m_problem(std::move(problem)) {}
    const NameProblem& Problem() const { return m_problem; }
    const std::string& Message() const { return m_problem.message; }

private:
    NameProblem m_problem;
};

}  // namespace vexlume
