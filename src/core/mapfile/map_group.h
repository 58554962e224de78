#pragma once

#include <string>
#include <string_view>

#include "core/mapfile/map_text.h"

namespace vexlume {

// The key our groups of brushes carry, whose value names the effect that
// wrote them ("<map folder>/<effect name>"): a later placing of the same
// effect finds its group by it.
inline constexpr std::string_view kEffectGroupKey = "vexlume_effect";

// A map's text with a group of brushes put in: in place of the entity whose
// kEffectGroupKey has the value `effect`, or, if there is none, after the
// last entity (on a line of its own). `group` is the entity's text from its
// "{" to its "}" with the map's line ends. Every other byte stays as it was.
struct GroupInMap {
    std::string text;
    bool replaced = false;  // an earlier group of the effect was replaced
};
// False, with `problem` said, when several entities carry the effect's key
// (which of them to replace is the map maker's choice), or when the one
// that carries it is not a func_group.
bool PutGroupInMap(std::string_view text, const MapReading& map, std::string_view effect,
                   std::string_view group, GroupInMap& out, std::string& problem);

// Text written with CR LF line ends, in the line ends given.
std::string WithLineEnds(std::string_view crlfText, std::string_view lineEnd);

}  // namespace vexlume
