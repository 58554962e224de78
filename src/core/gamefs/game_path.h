#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Paths inside the game's data as its engine reads them. Everything here
// follows the engine's file system and image loader: a path may not leave
// the game folder, names inside archives match in any letter case with "\"
// and ":" read as "/", archives and their folders sort by that same
// comparison, and an image named with one extension is also looked for
// under the others, in the renderer's order.
namespace vexlume {

// The path the engine looks up for `texture`: one leading "/" or "\" is
// dropped (paths inside the game have none), and any ".." or "::" anywhere
// is refused, as the engine refuses them, with the reason in `problem`.
std::optional<std::string> GameQPath(std::string_view texture, std::string& problem);

// The engine's comparison of two paths: letters compared as upper case,
// "\" and ":" as "/", byte by byte. Negative, zero or positive.
int GamePathCompare(std::string_view a, std::string_view b);
bool GameNamesEqual(std::string_view a, std::string_view b);
// The form in which names are kept for matching: lower case, with "/"
// for "\" and ":". Two names match when these forms are equal.
std::string GameNameKey(std::string_view name);

// The names the renderer tries for an image, in its order: the name as
// given when its extension is one it reads (tga, jpg, jpeg, png, pcx,
// bmp), then the name without that extension with each of the others in
// the order tga, jpg, jpeg, png, pcx, bmp. A name without an extension, or
// with one it does not read, keeps it and has each of the six appended.
std::vector<std::string> ImageNameCandidates(std::string_view qpath);

// The image kind the renderer reads a name with, by its extension (any
// letter case): "tga", "jpg", "png", "pcx", "bmp" ("jpeg" is "jpg"), or
// empty for none.
std::string ImageKind(std::string_view name);

}  // namespace vexlume
