#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// EffectField: the effect's strings that go into the game's files, named
// with the emitter's other fields.
#include "core/model/emitter_fields.h"

namespace vexlume {

struct NameProblem {
    EffectField field;
    std::string message;  // names the field and what is wrong, for the user
};

// What is wrong with one field's text for the game, or nothing.
std::optional<std::string> CheckField(EffectField field, std::string_view text);

// The longest shader name the exports write, textures/<map folder>/<effect
// name>_<count>, is cut by the game at 63 characters; what is wrong, or
// nothing.
std::optional<std::string> CheckShaderNames(std::string_view mapFolder, std::string_view effectName,
                                            std::int64_t count);

// A text as part of a shader name: every character a shader name cannot
// hold (blanks and control characters, quotes, braces, slashes, dots,
// backslashes, stars) becomes "_", and so does every character outside
// plain ASCII (the game reads its bytes as blanks), one "_" for each. A
// layer's name goes into its shaders' names so.
std::string InShaderName(std::string_view text);

}  // namespace vexlume
