// Files read in turn through one reader, which keeps the archive it read
// last open: every file still comes from the archive as it is on disk.
#include "core/gamefs/game_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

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

// An archive copied over by another of the same size, its time kept (as
// cp -p or rsync -t do), is still a new archive: its index and its open
// handle are not reused.
TEST(GameFileReader, AnArchiveReplacedKeepingItsSizeAndTimeIsReadAnew) {
    GameFolder game;
    game.Archive("pak0.pk3", {{"a.txt", "old a"}, {"b.txt", "old b"}});
    const std::string path = game.Path() + "/pak0.pk3";
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const GameFiles files({game.Path()});
    GameFileReader reader(files);
    EXPECT_EQ(ReadThrough(reader, files, "a.txt"), "old a");

    GameFolder other;
    other.Archive("pak0.pk3", {{"b.txt", "new b"}, {"a.txt", "new a"}});
    const std::string replacement = vexlume::test::ReadBytes(other.Path() + "/pak0.pk3");
    ASSERT_EQ(replacement.size(), static_cast<std::size_t>(before.st_size));
    game.Loose("pak0.pk3", replacement);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    EXPECT_EQ(ReadThrough(reader, files, "a.txt"), "new a");
    EXPECT_EQ(ReadThrough(reader, files, "b.txt"), "new b");
    GameFileReader fresh(files);
    EXPECT_EQ(ReadThrough(fresh, files, "a.txt"), "new a");
}

// The archive's bytes with one field changed in its entry's local header
// (`local` bytes in) and central directory record (`central` bytes in): a
// little-endian number of four bytes. An archive of one entry.
std::string WithField(std::string zip, std::size_t local, std::size_t central,
                      std::uint32_t value) {
    const std::size_t localAt = zip.find("PK\x03\x04");
    const std::size_t centralAt = zip.find("PK\x01\x02");
    for (const std::size_t at : {localAt + local, centralAt + central})
        for (int i = 0; i < 4; ++i)
            zip[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
    return zip;
}

// An entry packed the usual way is unpacked whole; one whose packed bytes
// are damaged, or which unpacks to more than its archive says, is read as
// the engine reads it: refused, or the bytes up to the size the archive
// gives. The check sum is not compared, as the engine does not.
TEST(GameFileReader, PackedEntriesAreReadAsTheEngineReadsThem) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + " of a packed file\n";
    GameFolder made;
    made.Archive("pak0.pk3", {{"a.txt", text}});
    const std::string whole = vexlume::test::ReadBytes(made.Path() + "/pak0.pk3");
    ASSERT_LT(whole.size(), text.size());  // packed
    // Offsets: the check sum at 14 and 16, the unpacked size at 22 and 24;
    // the packed bytes follow the local header (30 bytes, the name and the
    // extra field, whose lengths it gives at 26 and 28).
    const auto little16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(whole[at])) |
               static_cast<std::size_t>(static_cast<unsigned char>(whole[at + 1])) << 8;
    };
    const std::size_t packed = 30 + little16(26) + little16(28);
    std::string damaged = whole;
    for (std::size_t i = packed + 20; i < packed + 60; ++i) damaged[i] = '\x55';
    struct Case {
        const char* name;
        std::string archive;
        std::string read;
    };
    const Case cases[] = {
        {"whole", whole, text},
        {"a wrong check sum", WithField(whole, 14, 16, 0x12345678), text},
        {"a shorter size", WithField(whole, 22, 24, 100), text.substr(0, 100)},
        {"damaged packed bytes", damaged, "(refused: it cannot be unpacked)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder game;
        game.Loose("pak0.pk3", c.archive);
        const GameFiles files({game.Path()});
        GameFileReader reader(files);
        EXPECT_EQ(ReadThrough(reader, files, "a.txt"), c.read);
    }
}

}  // namespace
