/*
 * Works out where the engine looks for a file, which game folders to search, and whether a folder
 * holds game data. SearchPlaces takes each game folder in the given order, collects its .pk3 files
 * and .pk3dir folders, sorts them with GamePathCompare and lists them last name first, after the
 * folder itself. GameFoldersToSearch picks a game from KnownGames, using HoldsGameData to prefer
 * folders with content, and drops a folder already added under another spelling by comparing
 * Normalised forms.
 */
#include "core/gamefs/search_places.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/gamefs/game_path.h"

namespace vexlume {

namespace fs = std::filesystem;

namespace {

bool EndsWithNoCase(const std::string& name, const char* tail) {
    const std::size_t n = std::char_traits<char>::length(tail);
    // The name must be longer than the tail, so an entry named just ".pk3" does not count.
    return name.size() > n && ::strcasecmp(name.c_str() + name.size() - n, tail) == 0;
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    // The error_code form does not throw: a path whose kind cannot be read counts as no folder.
    return !path.empty() && fs::is_directory(path, ec);
}

std::string Joined(const std::string& folder, const std::string& name) {
    // With an empty home the joined path stays relative, e.g. ".q3a/baseq3".
    return (fs::path(folder) / name).string();
}

// The same folder, written alike, to leave out repeats.
std::string Normalised(const std::string& folder) {
    std::error_code ec;
    // Symbolic links and ".." are resolved where the path exists; when that fails the path is only
    // tidied by its text.
    fs::path p = fs::weakly_canonical(fs::path(folder), ec);
    if (ec) p = fs::path(folder).lexically_normal();
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

std::vector<SearchPlace> SearchPlaces(const std::vector<std::string>& gameFolders,
                                      std::vector<std::string>* problems) {
    std::vector<SearchPlace> places;
    for (const std::string& folder : gameFolders) {
        // A missing game folder is passed over without a problem being recorded.
        if (!IsFolder(folder)) continue;
        struct Entry {
            std::string name;
            bool archive;
        };
        std::vector<Entry> entries;
        std::error_code ec;
        // Listing stops at the first error, but the entries found before it are still used.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            std::error_code kindError;
            // An entry whose kind cannot be read is neither a folder nor a regular file here, so
            // it is passed over.
            const bool isDir = it->is_directory(kindError);
            if (isDir && EndsWithNoCase(name, ".pk3dir")) entries.push_back({name, false});
            // Only a file is an archive: a pipe named .pk3 would keep its
            // reader waiting for ever.
            else if (!isDir && it->is_regular_file(kindError) && EndsWithNoCase(name, ".pk3"))
                entries.push_back({name, true});
        }
        // The folder is still added with whatever was listed before the error.
        if (ec && problems != nullptr)
            problems->push_back("the game folder " + folder + " cannot be listed: " + ec.message());
        // The engine sorts archives and .pk3dir folders by its own
        // comparison and adds each in turn before the others, so the
        // last in that order is searched first; loose files come before
        // all of them.
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return GamePathCompare(a.name, b.name) < 0;
        });
        places.push_back({SearchPlace::Kind::Folder, folder, folder});
        // Entries pak0.pk3, pak1.pk3 and zz.pk3dir give the places: the game folder, zz.pk3dir,
        // pak1.pk3, pak0.pk3.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            places.push_back({it->archive ? SearchPlace::Kind::Archive : SearchPlace::Kind::Folder,
                              Joined(folder, it->name), folder});
    }
    return places;
}

const std::vector<KnownGame>& KnownGames() {
    // A function-local static, built once on the first call; the language makes that first build
    // safe across threads.
    static const std::vector<KnownGame> games = {
        {"Quake III Arena", "baseq3", ".q3a", "/usr/share/games/quake3"},
        {"OpenArena", "baseoa", ".openarena", "/usr/share/games/openarena"},
    };
    return games;
}

bool HoldsGameData(const std::string& folder, std::string* what) {
    if (!IsFolder(folder)) return false;
    int archives = 0;
    std::vector<std::string> loose;
    std::error_code ec;
    // Unlike SearchPlaces, any entry that is not a folder counts as an archive here, and a listing
    // error only ends the count, with no report.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code kindError;
        const bool isDir = it->is_directory(kindError);
        if (!isDir && EndsWithNoCase(name, ".pk3")) ++archives;
        if (isDir &&
            (EndsWithNoCase(name, ".pk3dir") || ::strcasecmp(name.c_str(), "textures") == 0 ||
             ::strcasecmp(name.c_str(), "gfx") == 0 || ::strcasecmp(name.c_str(), "scripts") == 0 ||
             ::strcasecmp(name.c_str(), "sprites") == 0))
            loose.push_back(name + "/");
    }
    // Byte order keeps the words stable, e.g. "2 archives, gfx/, textures/".
    std::sort(loose.begin(), loose.end());
    if (what != nullptr) {
        std::string text;
        if (archives > 0)
            text = std::to_string(archives) + (archives == 1 ? " archive" : " archives");
        for (const std::string& name : loose) text += (text.empty() ? "" : ", ") + name;
        *what = text.empty() ? "no game data" : text;
    }
    return archives > 0 || !loose.empty();
}

std::vector<std::string> GameFoldersToSearch(const std::string& chosen, const std::string& home) {
    std::vector<std::string> folders;
    // Repeats are found by their normalised form, and the first spelling given is the one kept.
    auto add = [&](const std::string& folder) {
        if (!IsFolder(folder)) return;
        const std::string key = Normalised(folder);
        for (const std::string& f : folders)
            if (Normalised(f) == key) return;
        folders.push_back(folder);
    };
    auto usual = [&](const KnownGame& game) {
        // The player's folder under home comes first, as the engine reads it over the installed
        // one.
        return std::vector<std::string>{Joined(Joined(home, game.homeFolder), game.baseName),
                                        Joined(game.installFolder, game.baseName)};
    };
    if (chosen.empty()) {
        // Two passes over the known games: the first game with data in either usual folder wins;
        // only when none has data does the first game whose folder merely exists win.
        const KnownGame* pick = nullptr;
        for (const KnownGame& game : KnownGames()) {
            for (const std::string& folder : usual(game))
                if (pick == nullptr && HoldsGameData(folder)) pick = &game;
        }
        for (const KnownGame& game : KnownGames()) {
            for (const std::string& folder : usual(game))
                if (pick == nullptr && IsFolder(folder)) pick = &game;
        }
        if (pick != nullptr)
            for (const std::string& folder : usual(*pick)) add(folder);
        return folders;
    }
    // The chosen folder goes first, or not at all when it does not exist.
    add(chosen);
    const fs::path path = fs::path(Normalised(chosen));
    const std::string name = path.filename().string();
    const std::string parent = path.parent_path().string();
    for (const KnownGame& game : KnownGames()) {
        // The folder's own name is compared in any letter case, so a base folder spelled in
        // capitals still selects its game.
        if (::strcasecmp(name.c_str(), game.baseName) == 0) {
            for (const std::string& folder : usual(game)) add(folder);
            return folders;
        }
    }
    // A mod: kept in a known game's usual place, its folder of the same name
    // in the other place follows, as the engine reads both; its base game
    // is that game, or else the known one beside it, or else the first
    // known game that is there at all.
    const KnownGame* base = nullptr;
    for (const KnownGame& game : KnownGames()) {
        const std::string homeRoot = Normalised(Joined(home, game.homeFolder));
        const std::string installRoot = Normalised(game.installFolder);
        const std::string root = Normalised(parent);
        // The mod's parent must be exactly a known game's home or installed root, after
        // normalising; only the first such game becomes the base.
        if (base != nullptr || (root != homeRoot && root != installRoot)) continue;
        base = &game;
        add(Joined(Joined(home, game.homeFolder), name));
        add(Joined(game.installFolder, name));
    }
    for (const KnownGame& game : KnownGames())
        if (base == nullptr && IsFolder(Joined(parent, game.baseName))) base = &game;
    for (const KnownGame& game : KnownGames()) {
        for (const std::string& folder : usual(game))
            if (base == nullptr && IsFolder(folder)) base = &game;
    }
    if (base != nullptr) {
        // For a mod in the installed root the order becomes: the mod, its copy under home, the
        // base folder beside it, then the home base folder; the installed base folder, already
        // added, is dropped as a repeat.
        add(Joined(parent, base->baseName));
        for (const std::string& folder : usual(*base)) add(folder);
    }
    return folders;
}

}  // namespace vexlume
