// Files read in turn through one reader, which keeps the archive it read
// last open: every file still comes from the archive as it is on disk.
#include "core/gamefs/game_files.h"

#include <gtest/gtest.h>

#include "game_folder.h"

namespace {

using vexlume::GameFileReader;
using vexlume::GameFiles;
using vexlume::test::GameFolder;

std::string ReadThrough(GameFileReader& reader, const GameFiles& files, const std::string& name) {
    const auto location = files.Locate(name);
    if (!location) return "(not found)";
    vexlume::Bytes bytes;
    std::string problem;
    if (!reader.Read(*location, bytes, problem, 1 << 20)) return "(refused: " + problem + ")";
    return {bytes.begin(), bytes.end()};
}

// Runs from one archive, a switch to another and to a loose file, and back.
TEST(GameFileReader, ReadsEachFileFromItsOwnPlace) {
    GameFolder game;
    game.Archive("pak0.pk3", {{"a.txt", "first a"}, {"b.txt", "first b"}, {"c.txt", "first c"}});
    game.Archive("pak1.pk3", {{"d.txt", "second d"}});
    game.Loose("e.txt", "loose e");
    const GameFiles files({game.Path()});
    GameFileReader reader(files);
    const std::pair<const char*, const char*> reads[] = {
        {"a.txt", "first a"}, {"c.txt", "first c"}, {"d.txt", "second d"},
        {"b.txt", "first b"}, {"e.txt", "loose e"}, {"a.txt", "first a"},
    };
    for (const auto& [name, expected] : reads)
        EXPECT_EQ(ReadThrough(reader, files, name), expected);
}

// An archive rewritten between two reads is read as it is now, and a
// damaged one is refused, then read again once it is whole.
TEST(GameFileReader, AnArchiveChangedOnDiskIsOpenedAnew) {
    GameFolder game;
    game.Archive("pak0.pk3", {{"a.txt", "old a"}, {"b.txt", "old b"}});
    const GameFiles files({game.Path()});
    GameFileReader reader(files);
    EXPECT_EQ(ReadThrough(reader, files, "a.txt"), "old a");

    game.Archive("pak0.pk3", {{"a.txt", "a, rewritten longer"}, {"b.txt", "b, rewritten"}});
    EXPECT_EQ(ReadThrough(reader, files, "b.txt"), "b, rewritten");
    EXPECT_EQ(ReadThrough(reader, files, "a.txt"), "a, rewritten longer");

    const auto location = files.Locate("a.txt");
    ASSERT_TRUE(location);
    game.Loose("pak0.pk3", "not an archive any more");
    vexlume::Bytes bytes;
    std::string problem;
    EXPECT_FALSE(reader.Read(*location, bytes, problem, 1 << 20));
    EXPECT_EQ(problem.rfind("its archive cannot be opened: ", 0), 0u) << problem;

    game.Archive("pak0.pk3", {{"a.txt", "whole again"}});
    EXPECT_EQ(ReadThrough(reader, files, "a.txt"), "whole again");
}

}  // namespace
