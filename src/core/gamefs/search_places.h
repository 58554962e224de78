#pragma once

#include <string>
#include <vector>

// Where the engine looks for a file of the game, in its order. A game
// folder (baseq3, baseoa or a mod's folder) is searched as the engine adds
// it: its loose files first, then its .pk3 archives and .pk3dir folders
// from the last name in the engine's sort order to the first. Game folders
// are searched in the order given.
namespace vexlume {

struct SearchPlace {
    enum class Kind { Folder, Archive };
    Kind kind = Kind::Folder;
    std::string path;        // the folder (a game folder or a .pk3dir) or the archive file
    std::string gameFolder;  // the game folder it belongs to
};

// The places of the given game folders, first searched first. Folders that
// do not exist are left out; `problems` hears of a folder that cannot be
// listed.
std::vector<SearchPlace> SearchPlaces(const std::vector<std::string>& gameFolders,
                                      std::vector<std::string>* problems = nullptr);

// The games the editor knows, each with its base folder's name and the
// folders it is kept in: the player's own (under the home folder) and the
// installed one. The engine reads the player's own over the installed one.
struct KnownGame {
    const char* title;
    const char* baseName;       // baseq3, baseoa
    const char* homeFolder;     // below the home folder: .q3a, .openarena
    const char* installFolder;  // /usr/share/games/quake3, ...
};
const std::vector<KnownGame>& KnownGames();

// The game folders to search, first searched first.
//  - Nothing chosen: the game whose folders hold game data (archives, or a
//    textures, gfx or scripts folder), the first such of the known games
//    (or else the first whose folders exist), its folder in the home
//    folder first, then the installed one.
//  - A folder chosen: that folder first. For a base game's folder, the
//    same game's folder in the other usual place follows; for a mod's
//    folder, its base game's folders follow (the one beside it, then the
//    player's own and the installed one).
// Folders that do not exist are left out.
std::vector<std::string> GameFoldersToSearch(const std::string& chosen, const std::string& home);

// Whether a folder holds anything of a game: a .pk3 archive or a textures,
// gfx, scripts or sprites folder; `what` hears what it holds, in words.
bool HoldsGameData(const std::string& folder, std::string* what = nullptr);

}  // namespace vexlume
