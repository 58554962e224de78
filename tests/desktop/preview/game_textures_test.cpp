// Textures found as the game's engine finds them in its game folders.
#include "desktop/preview/game_textures.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <functional>

#include "desktop/preview/game_folder_fixture.h"

namespace {

using vexlume::test::Encoded;
using vexlume::test::Filled;
using vexlume::test::GameFolder;
using vexlume::test::TgaOf;

// Turns fixture folders into the path list the lookup searches, keeping the order given; the first
// folder is searched first, so the home folder or the mod goes before the installed folder or the
// base game.
std::vector<std::string> Folders(std::initializer_list<const GameFolder*> folders) {
    std::vector<std::string> list;
    for (const GameFolder* f : folders) list.push_back(f->Path().toStdString());
    return list;
}

// Reads the pixel at column 1, row 1, which starts (width + 1) * 4 bytes in, because the decoded
// pixels are four bytes each. For an 8×8 image that is byte 36. It returns 0xRRGGBB without alpha,
// and the image must be at least 2×2.
QRgb Colour(const TextureLookup& lookup) {
    const std::uint8_t* p = lookup.pixels->pixels.data() + (lookup.width + 1) * 4;
    return (p[0] << 16) | (p[1] << 8) | p[2];
}

// A Targa header of the given type and pixel size over raw data, bottom row
// first.
QByteArray RawTga(int type, int width, int height, int bits, const QByteArray& data) {
    // Only the low byte of width and height is written, so both must be below 256. Byte 17 is left
    // at zero, which puts the origin at the bottom left with no alpha bits, and the data is
    // appended unchecked, so a case can hand the loader malformed pixels on purpose.
    QByteArray bytes(18, '\0');
    bytes[2] = static_cast<char>(type);
    bytes[12] = static_cast<char>(width);
    bytes[14] = static_cast<char>(height);
    bytes[16] = static_cast<char>(bits);
    return bytes + data;
}

// One lookup over folders made for it, and what the engine's rule says it
// finds: a colour (red, green or blue from the named place) or a problem.
struct Case {
    // Printed with every failed check so the failing case can be told apart from the others in the
    // table.
    const char* rule;  // the engine's rule, in our words
    // Fills two fresh, empty folders and returns the search list; cases that need one folder
    // ignore the second, which then plays no part in the search.
    std::function<std::vector<std::string>(GameFolder& a, GameFolder& b)> make;
    const char* texture;
    // Checked only when `name` is set, and allowed to be 3 levels off per channel.
    QRgb colour;          // when found
    const char* name;     // the name read, when found
    // Matched with startsWith, so a case only gives the opening of the message.
    const char* problem;  // the start of the problem, when not found
};

// Each row states one rule of the engine's search and the result it implies, so adding a rule
// means adding a row; every row runs against its own new pair of folders.
TEST(TextureLookup, TheEnginesRulesTable) {
    // Encoded once and captured by reference in every case's lambda, so they must outlive the
    // table.
    const QByteArray red = TgaOf(Filled(Qt::red));
    const QByteArray green = TgaOf(Filled(Qt::green));
    const QByteArray blue = TgaOf(Filled(Qt::blue));
    const Case cases[] = {
        {"the home folder is searched before the installed one (it is added last)",
         [&](GameFolder& home, GameFolder& installed) {
             // Both folders hold the same name; red can only come from the home folder, which is
             // listed first.
             home.Loose("textures/fx/a.tga", red);
             installed.Loose("textures/fx/a.tga", green);
             return Folders({&home, &installed});
         },
         "textures/fx/a.tga", 0xFF0000, "textures/fx/a.tga", nullptr},
        {"an archive of the home folder beats a loose file of the installed one",
         [&](GameFolder& home, GameFolder& installed) {
             // The archive sits in the earlier folder, so folder order outranks the
             // loose-before-archive rule below.
             home.Archive("pak9.pk3", {{"textures/fx/a.tga", red}});
             installed.Loose("textures/fx/a.tga", green);
             return Folders({&home, &installed});
         },
         "textures/fx/a.tga", 0xFF0000, "textures/fx/a.tga", nullptr},
        {"a mod (fs_game) is searched before its base game",
         [&](GameFolder& mod, GameFolder& base) {
             // The mod is listed first, so its blue archive wins even though its name, zz, would
             // sort after pak0.
             base.Archive("pak0.pk3", {{"textures/fx/a.tga", green}});
             mod.Archive("zz.pk3", {{"textures/fx/a.tga", blue}});
             return Folders({&mod, &base});
         },
         "textures/fx/a.tga", 0x0000FF, "textures/fx/a.tga", nullptr},
        {"within a folder, loose files come before its archives",
         [&](GameFolder& game, GameFolder&) {
             // Both are in one folder, so red proves loose files win within a folder.
             game.Loose("textures/fx/a.tga", red);
             game.Archive("pak0.pk3", {{"textures/fx/a.tga", green}});
             return Folders({&game});
         },
         "textures/fx/a.tga", 0xFF0000, "textures/fx/a.tga", nullptr},
        {"archives from the last in FS_PathCmp order: '_' sorts after the letters",
         [&](GameFolder& game, GameFolder&) {
             // The archive that sorts later is searched first. With '_' after the letters,
             // z_custom follows zeffects and its blue wins.
             game.Archive("zeffects.pk3", {{"textures/fx/a.tga", green}});
             game.Archive("z_custom.pk3", {{"textures/fx/a.tga", blue}});
             return Folders({&game});
         },
         "textures/fx/a.tga", 0x0000FF, "textures/fx/a.tga", nullptr},
        {"archive names compare as upper case: PAK1 after pak0",
         [&](GameFolder& game, GameFolder&) {
             // A plain byte comparison would put 'P' before 'p'. Upper-casing both names puts PAK1
             // after PAK0, so blue wins.
             game.Archive("PAK1.pk3", {{"textures/fx/a.tga", blue}});
             game.Archive("pak0.pk3", {{"textures/fx/a.tga", green}});
             return Folders({&game});
         },
         "textures/fx/a.tga", 0x0000FF, "textures/fx/a.tga", nullptr},
        {"a .pk3dir folder is an archive of loose files, in the same order",
         [&](GameFolder& game, GameFolder&) {
             // zz.pk3dir sorts after pak0.pk3, so its loose red is found first, just like an
             // archive with that name.
             game.Archive("pak0.pk3", {{"textures/fx/a.tga", green}});
             game.Loose("zz.pk3dir/textures/fx/a.tga", red);
             return Folders({&game});
         },
         "textures/fx/a.tga", 0xFF0000, "textures/fx/a.tga", nullptr},
        {"entries match in any case, '\\' as '/'",
         [&](GameFolder& game, GameFolder&) {
             // The entry is stored in upper case with backslashes, and a request in lower case
             // with slashes still finds it. found.name reports the requested spelling.
             game.Archive("pak0.pk3", {{"Textures\\FX\\A.TGA", green}});
             return Folders({&game});
         },
         "textures/fx/a.tga", 0x00FF00, "textures/fx/a.tga", nullptr},
        {"a leading '/' is dropped",
         [&](GameFolder& game, GameFolder&) {
             // The entry is stored without the slash, and the reported name drops it too.
             game.Archive("pak0.pk3", {{"textures/test/dot.tga", green}});
             return Folders({&game});
         },
         "/textures/test/dot.tga", 0x00FF00, "textures/test/dot.tga", nullptr},
        {"'..' anywhere is refused, even when the file is there",
         [&](GameFolder& game, GameFolder&) {
             // The file exists, so the failure can only come from the path check and not from a
             // missed search.
             game.Loose("textures/puff..v2.tga", red);
             return Folders({&game});
         },
         "textures/puff..v2.tga", 0, nullptr, "the game refuses paths with \"..\" or \"::\""},
        {"'::' is refused", [&](GameFolder& game, GameFolder&) { return Folders({&game}); },
         "textures/test::puff.tga", 0, nullptr, "the game refuses paths"},
        {"a path that leaves the game folder is refused",
         [&](GameFolder& game, GameFolder&) { return Folders({&game}); }, "../outside/dot.tga", 0,
         nullptr, "the game refuses paths"},
        {"a missing .tga is tried as .jpg, before .png",
         [&](GameFolder& game, GameFolder&) {
             // .png and .jpg are both present while .tga is missing, so green shows .jpg is tried
             // before .png.
             game.Archive("pak0.pk3", {{"textures/fx/b.png", Encoded(Filled(Qt::blue), "png")},
                                       {"textures/fx/b.jpg", Encoded(Filled(Qt::green), "jpg")}});
             return Folders({&game});
         },
         "textures/fx/b.tga", 0x00FF00, "textures/fx/b.jpg", nullptr},
        {"a name is looked for in every place before the next name is tried",
         [&](GameFolder& home, GameFolder& installed) {
             // The .jpg sits in the first-searched folder, yet red from the later folder's .tga
             // wins. Every folder is searched for one name before the next extension is tried.
             home.Loose("textures/fx/b.jpg", Encoded(Filled(Qt::green), "jpg"));
             installed.Archive("pak0.pk3", {{"textures/fx/b.tga", red}});
             return Folders({&home, &installed});
         },
         "textures/fx/b.tga", 0xFF0000, "textures/fx/b.tga", nullptr},
        {"an unknown extension is kept and the loaders' extensions appended",
         [&](GameFolder& game, GameFolder&) {
             // ".xyz" is not an image extension, so the whole name is kept and ".tga" is added
             // after it.
             game.Archive("pak0.pk3", {{"textures/fx/c.xyz.tga", red}});
             return Folders({&game});
         },
         "textures/fx/c.xyz", 0xFF0000, "textures/fx/c.xyz.tga", nullptr},
        {"a named .png that is missing falls back to .tga first",
         [&](GameFolder& game, GameFolder&) {
             // .tga and .jpg both exist; red shows .tga comes first even when the requested name
             // ends in .png.
             game.Archive("pak0.pk3", {{"textures/fx/d.tga", red},
                                       {"textures/fx/d.jpg", Encoded(Filled(Qt::green), "jpg")}});
             return Folders({&game});
         },
         "textures/fx/d.png", 0xFF0000, "textures/fx/d.tga", nullptr},
        {"type 3 of 24 bits is read as colour",
         [&](GameFolder& game, GameFolder&) {
             // Twelve bytes make four 3-byte pixels for 2×2. Targa stores blue, green, red, so ff
             // in the third byte reads as red.
             game.Loose("textures/fx/e.tga",
                        RawTga(3, 2, 2, 24, QByteArray("\x00\x00\xff", 3).repeated(4)));
             return Folders({&game});
         },
         "textures/fx/e.tga", 0xFF0000, "textures/fx/e.tga", nullptr},
        {"run-length grey (type 11) stops the map's loading: no fallback",
         [&](GameFolder& game, GameFolder&) {
             // A .jpg with the same name is present, so the expected error rather than green shows
             // a bad Targa type ends the lookup instead of falling back.
             game.Loose("textures/fx/f.tga", RawTga(11, 2, 2, 8, QByteArray("\x83\x4d", 2)));
             game.Loose("textures/fx/f.jpg", Encoded(Filled(Qt::green), "jpg"));
             return Folders({&game});
         },
         "textures/fx/f.tga", 0, nullptr,
         "textures/fx/f.tga: LoadTGA: Only type 2 (RGB), 3 (gray), and 10 (RGB) TGA images "
         "supported (the game stops loading the map here)"},
        {"a run past the image's end is cut off and the picture kept",
         [&](GameFolder& game, GameFolder&) {
             // The expected green shows the pixels decoded from the over-long run are kept rather
             // than rejected.
             game.Loose("textures/fx/g.tga",
                        RawTga(10, 2, 2, 24, QByteArray("\x87\x00\xff\x00\xff\xff", 6)));
             return Folders({&game});
         },
         "textures/fx/g.tga", 0x00FF00, "textures/fx/g.tga", nullptr},
        {"a truncated Targa stops the map's loading",
         [&](GameFolder& game, GameFolder&) {
             // The 8×8 Targa from TgaOf has 18 header bytes and 256 pixel bytes. Cutting it to 40
             // leaves 22 pixel bytes, and the problem names the archive it came from.
             game.Archive("pak0.pk3", {{"textures/fx/h.tga", red.left(40)}});
             return Folders({&game});
         },
         "textures/fx/h.tga", 0, nullptr,
         "textures/fx/h.tga in pak0.pk3: LoadTGA: file truncated (the game stops loading"},
        {"a bad JPEG is passed over for the next name",
         [&](GameFolder& game, GameFolder&) {
             // Unlike a broken Targa, an unreadable JPEG does not stop the lookup; the .png found
             // next supplies blue.
             game.Archive("pak0.pk3", {{"textures/fx/i.jpg", QByteArray("not a picture")},
                                       {"textures/fx/i.png", Encoded(Filled(Qt::blue), "png")}});
             return Folders({&game});
         },
         "textures/fx/i.jpg", 0x0000FF, "textures/fx/i.png", nullptr},
        {"nothing anywhere",
         [&](GameFolder& a, GameFolder& b) {
             // Both folders stay empty, and the message begins with the folder list.
             return Folders({&a, &b});
         },
         "textures/fx/j.tga", 0, nullptr, "not found in "},
    };
    // The folders are created again for each case so that no files carry over between rows.
    for (const Case& c : cases) {
        GameFolder a;
        GameFolder b;
        const std::vector<std::string> folders = c.make(a, b);
        const TextureLookup found = LookUpTexture(folders, c.texture);
        if (c.name != nullptr) {
            // Stops the whole table at the first case that is not found, printing the lookup's own
            // problem.
            ASSERT_TRUE(found.found) << c.rule << ": " << found.problem.toStdString();
            // JPEG is lossy: a level or two off.
            const QRgb got = Colour(found);
            // The tolerance of 3 covers JPEG rounding; lossless cases match exactly anyway.
            EXPECT_NEAR(qRed(got), qRed(c.colour), 3) << c.rule;
            EXPECT_NEAR(qGreen(got), qGreen(c.colour), 3) << c.rule;
            EXPECT_NEAR(qBlue(got), qBlue(c.colour), 3) << c.rule;
            EXPECT_EQ(found.name, c.name) << c.rule;
        } else {
            EXPECT_FALSE(found.found) << c.rule;
            // A failed lookup carries no pixels, whatever was partly read.
            EXPECT_EQ(found.pixels, nullptr) << c.rule;
            EXPECT_TRUE(found.problem.startsWith(c.problem))
                << c.rule << ": " << found.problem.toStdString();
        }
    }
}

// Where() gives the full path of a loose file, but for an archive it gives the archive's name and
// its folder. gameFolder and archive hold the same facts as separate fields.
TEST(TextureLookup, WhereItCameFrom) {
    GameFolder home;
    GameFolder installed;
    home.Loose("textures/fx/a.tga", TgaOf(Filled(Qt::red)));
    installed.Archive("pak1.pk3", {{"textures/fx/b.tga", TgaOf(Filled(Qt::blue))}});
    const auto folders = Folders({&home, &installed});
    const TextureLookup loose = LookUpTexture(folders, "textures/fx/a.tga");
    EXPECT_EQ(loose.Where(), "loose file " + home.Path() + "/textures/fx/a.tga");
    EXPECT_EQ(loose.gameFolder, home.Path());
    const TextureLookup packed = LookUpTexture(folders, "textures/fx/b.tga");
    EXPECT_EQ(packed.Where(), "archive pak1.pk3 of " + installed.Path());
    EXPECT_EQ(packed.archive, "pak1.pk3");
    // With nothing found, the searched folders are listed in search order, joined by " and ".
    EXPECT_EQ(LookUpTexture(folders, "textures/fx/c.tga").problem,
              "not found in " + home.Path() + " and " + installed.Path());
}

// An archive that is not a zip file is passed over, as the game does, and
// named when nothing is found.
TEST(TextureLookup, AnArchiveThatCannotBeOpenedIsNamed) {
    // zzz.pk3 sorts after pak0.pk3, so it is tried first. Its failure to open must not hide the
    // green in pak0.pk3, and it shows up only in the not-found message.
    GameFolder game;
    game.Archive("pak0.pk3", {{"textures/fx/a.tga", TgaOf(Filled(Qt::green))}});
    game.Loose("zzz.pk3", QByteArray("this is no zip file at all"));
    const auto folders = Folders({&game});
    const TextureLookup found = LookUpTexture(folders, "textures/fx/a.tga");
    ASSERT_TRUE(found.found);
    EXPECT_EQ(found.archive, "pak0.pk3");
    const TextureLookup missing = LookUpTexture(folders, "textures/fx/none.tga");
    EXPECT_FALSE(missing.found);
    EXPECT_TRUE(
        missing.problem.contains("the archive " + game.Path() + "/zzz.pk3 cannot be opened"))
        << missing.problem.toStdString();
}

// 1,100 archives under a limit of 1,024 open files: they are opened one at
// a time, so the texture in the first of them (searched last) is found.
TEST(TextureLookup, MoreArchivesThanOpenFiles) {
    // a0000 sorts first among the 1,100 names, so it is searched last, after 1,099 others. Keeping
    // every archive open would pass the limit before reaching it.
    GameFolder game;
    game.Archive("a0000.pk3", {{"textures/fx/first.tga", TgaOf(Filled(Qt::green))}});
    for (int i = 1; i < 1100; ++i)
        game.Archive(QString("a%1.pk3").arg(i, 4, 10, QChar('0')),
                     {{QString("textures/other/%1.tga").arg(i).toStdString(), QByteArray("x")}});
    // The old limit is saved so the process can get it back.
    rlimit old{};
    ::getrlimit(RLIMIT_NOFILE, &old);
    rlimit low = old;
    // Only the soft limit is lowered; the assertion fails if the hard limit is below 1,024.
    low.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    // The limit is restored before any assertion, because a failing ASSERT returns at once and
    // would leave the process limited for later tests.
    const TextureLookup found = LookUpTexture(Folders({&game}), "textures/fx/first.tga");
    ::setrlimit(RLIMIT_NOFILE, &old);
    ASSERT_TRUE(found.found) << found.problem.toStdString();
    EXPECT_EQ(found.archive, "a0000.pk3");
}

// An empty folder list and an empty texture name each give a fixed message of their own, not the
// not-found text.
TEST(TextureLookup, NoFolderOrNoTexture) {
    EXPECT_EQ(LookUpTexture({}, "textures/fx/a.tga").problem, "no game folder is set");
    GameFolder game;
    EXPECT_EQ(LookUpTexture(Folders({&game}), "").problem, "the effect names no texture");
}

// The game's own data: run-length encoded Targa images in its archives.
TEST(TextureLookup, TheGamesOwnRunLengthTargas) {
    // Relies on the game's data being installed at this path and fails when it is missing. Both
    // files are 128×128 run-length Targas from its pak0.pk3.
    const std::vector<std::string> openArena = {"/usr/share/games/openarena/baseoa"};
    for (const char* path : {"gfx/damage/blood_spurt.tga", "gfx/damage/burn_med_mrk.tga"}) {
        const TextureLookup found = LookUpTexture(openArena, path);
        ASSERT_TRUE(found.found) << path << ": " << found.problem.toStdString();
        EXPECT_EQ(found.width, 128);
        EXPECT_EQ(found.height, 128);
        EXPECT_EQ(found.archive, "pak0.pk3");
    }
}

// Two spellings of one file share one decoded picture while it is held.
TEST(TextureLookup, OneDecodedCopyWhateverTheSpelling) {
    // With a shared DecodedImages, the name with its case changed, the name without its extension,
    // and the name with a leading slash and backslashes all come back as one decoded object.
    GameFolder game;
    game.Archive("pak0.pk3", {{"textures/fx/dot.tga", TgaOf(Filled(Qt::red))}});
    DecodedImages shared;
    const auto folders = Folders({&game});
    const TextureLookup a = LookUpTexture(folders, "textures/fx/dot.tga", &shared);
    const TextureLookup b = LookUpTexture(folders, "Textures/FX/DOT", &shared);
    const TextureLookup c = LookUpTexture(folders, "/textures\\fx\\dot.tga", &shared);
    ASSERT_TRUE(a.found && b.found && c.found);
    // These compare pointers, so they pass only if no second decode was made.
    EXPECT_EQ(a.pixels, b.pixels);
    EXPECT_EQ(a.pixels, c.pixels);
    EXPECT_EQ(a.identity, c.identity);
}

// Get starts a read on another thread and returns null until it is done. WaitForReadings blocks
// until the reads end, and later Gets return the stored result.
TEST(TextureCacheTest, ReadsOnceOffTheCallersThreadAndLetsPixelsGo) {
    GameFolder game;
    game.Loose("textures/fx/a.tga", TgaOf(Filled(Qt::red)));
    const auto folders = Folders({&game});
    TextureCache cache;
    EXPECT_EQ(cache.Get(folders, "textures/fx/a.tga"), nullptr);  // being read
    cache.WaitForReadings();
    const auto first = cache.Get(folders, "textures/fx/a.tga");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->found);
    // Changed on disk: the cache keeps what it read until it is cleared.
    game.Loose("textures/fx/a.tga", TgaOf(Filled(Qt::blue)));
    EXPECT_EQ(cache.Get(folders, "textures/fx/a.tga"), first);
    // After Clear the entry is read again from the changed file, and blue shows the new contents.
    cache.Clear();
    EXPECT_EQ(cache.Get(folders, "textures/fx/a.tga"), nullptr);
    cache.WaitForReadings();
    EXPECT_EQ(Colour(*cache.Get(folders, "textures/fx/a.tga")), 0x0000FFu);
    // Once on the graphics card the picture goes; asked for again, it is
    // read again.
    std::weak_ptr<const vexlume::RgbaImage> pixels =
        cache.Get(folders, "textures/fx/a.tga")->pixels;
    // expired shows that nothing but the cache held the pixels. The next Get starts a new read,
    // and the pixels come back.
    cache.LetPixelsGo(folders, "textures/fx/a.tga");
    EXPECT_TRUE(pixels.expired());
    EXPECT_EQ(cache.Get(folders, "textures/fx/a.tga"), nullptr);
    cache.WaitForReadings();
    EXPECT_NE(cache.Get(folders, "textures/fx/a.tga")->pixels, nullptr);
}

}  // namespace
