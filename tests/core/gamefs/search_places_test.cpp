#include "core/gamefs/search_places.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_support.h"

namespace {

using vexlume::SearchPlace;
using vexlume::test::TempDir;
namespace fs = std::filesystem;

void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

std::vector<std::string> Names(const std::vector<SearchPlace>& places, const fs::path& root) {
    std::vector<std::string> names;
    for (const SearchPlace& p : places)
        names.push_back(fs::path(p.path).lexically_relative(root).string() +
                        (p.kind == SearchPlace::Kind::Archive ? " (archive)" : ""));
    return names;
}

// FS_AddGameDirectory adds a game folder's .pk3 files and .pk3dir folders
// in FS_PathCmp order, each at the head of the search path, then the
// folder itself: loose files first, then the archives from the last name
// in that order to the first.
TEST(SearchPlaces, LooseFirstThenArchivesFromTheLast) {
    TempDir dir;
    const fs::path game = dir.path() / "baseoa";
    for (const char* name : {"pak0.pk3", "zeffects.pk3", "z_custom.pk3", "PAK1.PK3", "notes.txt"})
        Touch(game / name);
    fs::create_directories(game / "mine.pk3dir");
    fs::create_directories(game / "textures");
    const auto places = vexlume::SearchPlaces({game.string(), (dir.path() / "missing").string()});
    EXPECT_EQ(Names(places, dir.path()),
              (std::vector<std::string>{
                  "baseoa", "baseoa/z_custom.pk3 (archive)", "baseoa/zeffects.pk3 (archive)",
                  "baseoa/PAK1.PK3 (archive)", "baseoa/pak0.pk3 (archive)", "baseoa/mine.pk3dir"}));
    for (const SearchPlace& p : places) EXPECT_EQ(p.gameFolder, game.string());
}

// The home folder's game folder is added after the installed one, so it is
// searched first; a mod (fs_game) is searched before its base game.
TEST(SearchPlaces, GameFoldersToSearch) {
    TempDir dir;
    const std::string home = (dir.path() / "home").string();
    // Nothing in the home folder: the installed data alone.
    EXPECT_EQ(vexlume::GameFoldersToSearch("", home),
              std::vector<std::string>{"/usr/share/games/openarena/baseoa"});

    fs::create_directories(dir.path() / "home/.openarena/baseoa");
    Touch(dir.path() / "home/.openarena/baseoa/q3config.cfg");
    Touch(dir.path() / "home/.openarena/mymod/zz.pk3");
    // The installed data lives in /usr/share/games/openarena on the test
    // machine: the home folder with only a config is searched first, then it.
    const auto usual = vexlume::GameFoldersToSearch("", home);
    ASSERT_EQ(usual.size(), 2u);
    EXPECT_EQ(usual[0], home + "/.openarena/baseoa");
    EXPECT_EQ(usual[1], "/usr/share/games/openarena/baseoa");

    // A chosen base folder wins, then the same game's other place.
    EXPECT_EQ(vexlume::GameFoldersToSearch("/usr/share/games/openarena/baseoa", home),
              (std::vector<std::string>{"/usr/share/games/openarena/baseoa",
                                        home + "/.openarena/baseoa"}));
    // A mod, then its base game in both places.
    EXPECT_EQ(vexlume::GameFoldersToSearch(home + "/.openarena/mymod", home),
              (std::vector<std::string>{home + "/.openarena/mymod", home + "/.openarena/baseoa",
                                        "/usr/share/games/openarena/baseoa"}));
    // A folder of its own beside a base game folder: that base game follows.
    Touch(dir.path() / "games/baseq3/pak0.pk3");
    Touch(dir.path() / "games/mymod/x.pk3");
    const auto mod = vexlume::GameFoldersToSearch((dir.path() / "games/mymod").string(), home);
    ASSERT_GE(mod.size(), 2u);
    EXPECT_EQ(mod[0], (dir.path() / "games/mymod").string());
    EXPECT_EQ(mod[1], (dir.path() / "games/baseq3").string());
}

TEST(SearchPlaces, WhatAFolderHolds) {
    TempDir dir;
    std::string what;
    EXPECT_FALSE(vexlume::HoldsGameData((dir.path() / "none").string(), &what));
    EXPECT_FALSE(vexlume::HoldsGameData(dir.path().string(), &what));
    EXPECT_EQ(what, "no game data");
    Touch(dir.path() / "a.pk3");
    Touch(dir.path() / "b.PK3");
    fs::create_directories(dir.path() / "textures");
    fs::create_directories(dir.path() / "scripts");
    EXPECT_TRUE(vexlume::HoldsGameData(dir.path().string(), &what));
    EXPECT_EQ(what, "2 archives, scripts/, textures/");
}

}  // namespace
