#pragma once

#include <string>

#include "core/platform/file_system.h"

namespace vexlume {

// The map compiler reads only the shader scripts that scripts/shaderlist.txt
// names; a script it does not name is silently left out, and with it every
// particle of the effect. After a shader export into a folder named
// "scripts" that holds such a list, the script's name is added to it.
struct ShaderListUpdate {
    enum Outcome { NoList, AlreadyListed, Added, Failed } outcome = NoList;
    std::string listPath;  // the list, when there is one
    std::string message;   // for Failed: why it could not be updated
};

// Adds the base name of the exported script (without ".shader") to the list
// beside it, once, keeping the list's line ends; the list is replaced safely.
ShaderListUpdate AddToShaderList(const std::string& shaderPath,
                                 FileSystem& fileSystem = RealFileSystem());

}  // namespace vexlume
