/*
 * Checks RecentFileList through its public calls. Add keeps the newest path first, moves a
 * repeated path to the front instead of listing it twice, and keeps at most four. Remove ignores
 * an index past the end. WriteList and ReadList carry the entries through the settings store, and
 * DisplayName shortens a path to at most thirty characters.
 */
#include "desktop/settings/recent_file_list.h"

#include <gtest/gtest.h>

namespace {

TEST(RecentFileList, MostRecentFirstWithoutDuplicatesAndAtMostFour) {
    RecentFileList list;
    // Six adds with "/b.vxl" twice: the second one moves it to the front, and "/e.vxl" then pushes
    // the oldest, "/a.vxl", out.
    for (const char* path : {"/a.vxl", "/b.vxl", "/c.vxl", "/d.vxl", "/b.vxl", "/e.vxl"})
        list.Add(path);
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/e.vxl", "/b.vxl", "/d.vxl", "/c.vxl"}));
    list.Remove(1);
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/e.vxl", "/d.vxl", "/c.vxl"}));
    list.Remove(7);  // out of range: nothing happens
    EXPECT_EQ(list.Entries().size(), 3u);
}

TEST(RecentFileList, SurvivesTheSettingsStore) {
    RecentFileList list;
    list.Add("/maps/one.vxl");
    list.Add("/maps/two words.vxl");
    list.WriteList();
    RecentFileList again;
    again.ReadList();
    EXPECT_EQ(again.Entries(), (std::vector<std::string>{"/maps/two words.vxl", "/maps/one.vxl"}));
    // Writing an empty list replaces the stored one, so reading into the same object again leaves
    // it empty.
    RecentFileList().WriteList();
    again.ReadList();
    EXPECT_TRUE(again.Entries().empty());
}

TEST(RecentFileList, DisplayNamesFitThirtyCharacters) {
    const struct {
        const char* path;
        const char* currentDir;
        const char* shown;
    } cases[] = {
        {"/home/ann/maps/fire.vxl", "/home/ann/maps", "fire.vxl"},
        {"/home/ann/fire.vxl", "/tmp", "/home/ann/fire.vxl"},
        {"/home/ann/quake/baseq3/maps/effects/fire.vxl", "/tmp", "/home/.../effects/fire.vxl"},
        {"/home/ann/quake/baseq3/maps/effects/a_very_long_effect_name.vxl", "/tmp",
         "a_very_long_effect_name.vxl"},
        {"/x/an_effect_name_far_longer_than_thirty.vxl", "/tmp", "an_effect_name_far_longer_than"},
    };
    // The cases cover a file in the current folder, shown by name alone; a short path shown whole;
    // a long path with its middle folders cut to "..."; and a long name kept whole or cut at
    // thirty.
    for (const auto& c : cases) {
        const std::string shown = RecentFileList::DisplayName(c.path, c.currentDir);
        EXPECT_EQ(shown, c.shown) << c.path;
        EXPECT_LE(shown.size(), 30u);
    }
}

// Thirty characters, not thirty bytes: a name in Greek letters (two bytes
// each) is cut after its thirtieth letter, never inside one.
TEST(RecentFileList, DisplayNamesCountCharacters) {
    std::string greek;
    for (int i = 0; i < 40; ++i) greek += "\u03b1";  // alpha, two bytes in UTF-8
    const std::string shown = RecentFileList::DisplayName("/x/" + greek + ".vxl", "/tmp");
    std::string thirty;
    for (int i = 0; i < 30; ++i) thirty += "\u03b1";
    EXPECT_EQ(shown, thirty);
    // A short path of wide characters is shown whole.
    const std::string path = "/m/\u00e9t\u00e9/feu.vxl";
    EXPECT_EQ(RecentFileList::DisplayName(path, "/tmp"), path);
    EXPECT_EQ(RecentFileList::DisplayName("/\u00e9/" + greek + ".vxl", "/\u00e9"), thirty);
}

}  // namespace
