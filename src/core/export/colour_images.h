#pragma once

#include <string>
#include <vector>

#include "core/io/file_system.h"
#include "core/io/progress.h"
#include "core/model/effect.h"
#include "core/writers/export_writers.h"

// The shader script together with the images its coloured layers read
// (core/colour/layer_colour.h): tinted copies of each texture, made from
// the picture the game folders hold and written where the game finds them.
namespace vexlume {

// The game folder a script's images go to: the folder above the script's
// when the script is in a folder named scripts (any letter case), as the
// game keeps them; else the script's own folder.
std::string ImageFolderFor(const std::string& shaderPath);

struct ColourImagesWritten {
    // The copies' paths as the game names them (textures/MAP/EFFECT_c1.tga),
    // in the layers' order: the files to ship with the map.
    std::vector<std::string> images;
    // Those whose file was written; the others held the same bytes already
    // and were left as they were.
    std::vector<std::string> written;
    std::string folder;  // the game folder they are in (ImageFolderFor)
};

// Writes the script as ExportShader does and every tinted copy its
// layers read, all or none: the old files stay until every new one is
// whole (a FileGroup). A copy whose file already holds its bytes is not
// written again. Throws UnreadableNameError, before writing anything, for
// what ExportShader refuses, and when a coloured layer's texture is not in
// `gameFolders` (its copies cannot be made) or a copy's name is longer
// than the game reads; and what the writes throw.
ColourImagesWritten ExportShaderWithImages(const Effect& effect, const std::string& path,
                                           bool bWorkaround, FileSystem& fileSystem,
                                           const std::vector<std::string>& gameFolders,
                                           Progress* progress = nullptr, bool noPicmip = false,
                                           LayerChoice layers = {});

}  // namespace vexlume
