#pragma once

#include <optional>
#include <string>

#include "core/io/file_system.h"

namespace vexlume {

// The map compiler reads only the shader scripts that scripts/shaderlist.txt
// names; a script it does not name is silently left out, and with it every
// particle of the effect. After a shader export into a folder named
// "scripts" that holds such a list, the script's name is added to it.
struct ShaderListUpdate {
    enum Outcome { NoList, AlreadyListed, Added, Failed } outcome = NoList;
    std::string listPath;  // the list, when there is one
    // For Failed: why it could not be updated; for NoList: why there is none.
    std::string message;
};

// The map compiler reads the list as words, split at blanks, with "//" and
// "/*" starting comments and quotation marks quoting, and looks for
// scripts/WORD.shader. The script must be named NAME.shader (in that letter
// case), NAME one such word and a path the game reads; what is wrong with
// it, or nothing.
std::optional<std::string> CheckShaderListName(const std::string& shaderPath);

// Adds the base name of the exported script (without ".shader") to the list
// beside it, once, keeping the list's line ends; the list is replaced safely.
// A name CheckShaderListName refuses is not added (Failed, with its reason),
// nor is a list that is a symbolic link leading out of the scripts folder
// written through.
ShaderListUpdate AddToShaderList(const std::string& shaderPath,
                                 FileSystem& fileSystem = RealFileSystem());

}  // namespace vexlume
