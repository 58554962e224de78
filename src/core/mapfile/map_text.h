#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/mapfile/particle_brush.h"

namespace vexlume {

// One entity of a map as it stands in the map's text: from its "{" to just
// past its "}", and its keys and values in order.
struct MapEntity {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::vector<std::pair<std::string, std::string>> keys;

    // The value of `key` (the first such key), or null.
    const std::string* Value(std::string_view key) const;
};

// What a map's text holds, as far as placing brushes into it needs: its
// entities, the format of its brushes (none while it has no brush: patches
// alone say nothing), and its line ends (those of its first line; CR LF
// for a text of one line).
struct MapReading {
    std::vector<MapEntity> entities;
    std::optional<BrushFormat> format;
    std::string lineEnd = "\r\n";
};

// Reads a map's text as the map compiler does: entities of keys and
// values in double quotes, brushes in brush primitives or in the axial
// form, patches, comments ("//" to the line's end, "/* */"). Anything else
// is a fault: false, with `problem` saying where and what ("line 12: the
// entity begun on line 3 is never closed"). So are a text with no entity,
// brushes of both formats in one map (the compiler refuses it), and
// brushes in a form of another game (Doom 3's brushDef3, the Valve 220
// texture axes), which the compiler does not read.
bool ReadMapText(std::string_view text, MapReading& map, std::string& problem);

}  // namespace vexlume
