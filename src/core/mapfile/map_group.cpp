/*
 * Puts an effect's group of brushes into a map's text, replacing the one entity that carries the
 * effect's key or appending a new one. It also turns CR LF text into a map's own line ends,
 * copying every other byte unchanged.
 */
#include "core/mapfile/map_group.h"

#include <strings.h>

namespace vexlume {

bool PutGroupInMap(std::string_view text, const MapReading& map, std::string_view effect,
                   std::string_view group, GroupInMap& out, std::string& problem) {
    // Counts every entity carrying the effect's key and keeps the first one, so a single group to
    // replace is told apart from several.
    const MapEntity* earlier = nullptr;
    int found = 0;
    for (const MapEntity& entity : map.entities) {
        const std::string* value = entity.Value(kEffectGroupKey);
        if (value == nullptr || *value != effect) continue;
        if (earlier == nullptr) earlier = &entity;
        ++found;
    }
    if (found > 1) {
        problem = "the map holds " + std::to_string(found) + " groups of the effect \"" +
                  std::string(effect) + "\" (entities with \"" + std::string(kEffectGroupKey) +
                  "\" \"" + std::string(effect) +
                  "\"); delete all but the one to replace, or change their key";
        return false;
    }
    // Only a group of brushes is ours to replace: the key on another
    // entity (the worldspawn, or a group turned into a door) would have the
    // map's own brushes or the map maker's entity replaced by ours.
    if (earlier != nullptr) {
        const std::string* classname = earlier->Value("classname");
        // In any letter case, as the map compiler takes it.
        if (classname == nullptr || ::strcasecmp(classname->c_str(), "func_group") != 0) {
            problem = "the entity carrying \"" + std::string(kEffectGroupKey) + "\" \"" +
                      std::string(effect) + "\" is " +
                      (classname == nullptr ? std::string("of no classname")
                                            : "a \"" + *classname + "\"") +
                      ", not the func_group of the effect's brushes; take the key off it, or "
                      "delete the entity, to have the effect placed";
            return false;
        }
    }
    // out is reset only once every check has passed, so on false it is left as it came.
    out = GroupInMap{};
    if (earlier != nullptr) {
        // The entity's bytes from begin to end, both braces included, give way to the group: in a
        // 1,000-byte map, an entity at 400..600 replaced by a 300-byte group gives 1,100 bytes.
        out.text.reserve(text.size() - (earlier->end - earlier->begin) + group.size());
        out.text.append(text.substr(0, earlier->begin));
        out.text.append(group);
        out.text.append(text.substr(earlier->end));
        out.replaced = true;
        return true;
    }
    out.text.reserve(text.size() + group.size() + 2 * map.lineEnd.size());
    out.text.append(text);
    // A last line without a newline first gets the map's line end, so the group starts on a line
    // of its own; the group is then ended with one too.
    if (!text.empty() && text.back() != '\n') out.text.append(map.lineEnd);
    out.text.append(group);
    out.text.append(map.lineEnd);
    return true;
}

std::string WithLineEnds(std::string_view crlfText, std::string_view lineEnd) {
    if (lineEnd == "\r\n") return std::string(crlfText);
    std::string text;
    text.reserve(crlfText.size());
    for (std::size_t i = 0; i < crlfText.size(); ++i) {
        // Only a CR directly before an LF counts as a line end: "a\r\nb" becomes "a\nb" for "\n",
        // while a lone CR is copied as it stands.
        if (crlfText[i] == '\r' && i + 1 < crlfText.size() && crlfText[i + 1] == '\n') {
            text.append(lineEnd);
            ++i;
        } else {
            text.push_back(crlfText[i]);
        }
    }
    return text;
}

}  // namespace vexlume
