// Textures found as the game's engine finds them in its game folders.
#include "core/gamefs/texture_lookup.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <functional>

#include "game_folder.h"
#include "picture_files.h"

namespace {

using vexlume::DecodedImages;
using vexlume::LookUpTexture;
using vexlume::TextureCache;
using vexlume::TextureLookup;
using vexlume::test::BmpOf;
using vexlume::test::Filled;
using vexlume::test::GameFolder;
using vexlume::test::JpegOf;
using vexlume::test::kBlue;
using vexlume::test::kGreen;
using vexlume::test::kRed;
using vexlume::test::PngOf;
using vexlume::test::Rgba;
using vexlume::test::TgaHeader;
using vexlume::test::TgaOf;

// Turns the test's folders into the list the lookup searches, keeping the given order; the rules
// table passes home before installed and mod before base, so a folder earlier in the list is
// searched before those after it.
std::vector<std::string> Folders(std::initializer_list<const GameFolder*> folders) {
    std::vector<std::string> list;
    for (const GameFolder* f : folders) list.push_back(f->Path());
    return list;
}

// The pixel at (1, 1).
Rgba Colour(const TextureLookup& lookup) {
    // The pixels are held row by row, four bytes each, in rows of the lookup's reported width, so
    // (1, 1) starts at (width + 1) * 4: a 2 by 2 picture gives byte 12, a 4 by 4 one byte 20.
    const std::uint8_t* p = lookup.pixels->pixels.data() + (lookup.width + 1) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// One lookup over folders made for it, and what the engine's rule says it
// finds: a colour (red, green or blue from the named place) or a problem.
struct Case {
    // Read only by SCOPED_TRACE, so a failing row says which rule broke.
    const char* rule;  // the engine's rule, in our words
    // Fills the two fresh folders it is given and returns the folders to search, in search order;
    // a case that needs one folder leaves the second empty and unnamed.
    std::function<std::vector<std::string>(GameFolder& a, GameFolder& b)> make;
    const char* texture;
    // Compared only when name is set, each channel within 3 levels, and the alpha not at all.
    Rgba colour;          // when found
    const char* name;     // the name read, when found
    // Matched as a prefix, so a case may give just the start of a longer message.
    const char* problem;  // the start of the problem, when not found
};

TEST(TextureLookup, TheEnginesRulesTable) {
    // Made once and captured by reference by every case's lambda; each case only copies these
    // bytes into its own folders.
    const std::string red = TgaOf(Filled(kRed));
    const std::string green = TgaOf(Filled(kGreen));
    const std::string blue = TgaOf(Filled(kBlue));
    const std::string greenJpeg = JpegOf(Filled(kGreen));
    const Case cases[] = {
        {"the home folder is searched before the installed one (it is added last)",
         [&](GameFolder& home, GameFolder& installed) {
             // The same name with different colours in the two places: the colour read tells which
             // place won.
             home.Loose("textures/fx/a.tga", red);
             installed.Loose("textures/fx/a.tga", green);
             return Folders({&home, &installed});
         },
         "textures/fx/a.tga", kRed, "textures/fx/a.tga", nullptr},
        {"an archive of the home folder beats a loose file of the installed one",
         [&](GameFolder& home, GameFolder& installed) {
             home.Archive("pak9.pk3", {{"textures/fx/a.tga", red}});
             installed.Loose("textures/fx/a.tga", green);
             return Folders({&home, &installed});
         },
         "textures/fx/a.tga", kRed, "textures/fx/a.tga", nullptr},
        {"a mod (fs_game) is searched before its base game",
         [&](GameFolder& mod, GameFolder& base) {
             base.Archive("pak0.pk3", {{"textures/fx/a.tga", green}});
             mod.Archive("zz.pk3", {{"textures/fx/a.tga", blue}});
             return Folders({&mod, &base});
         },
         "textures/fx/a.tga", kBlue, "textures/fx/a.tga", nullptr},
        {"within a folder, loose files come before its archives",
         [&](GameFolder& game, GameFolder&) {
             game.Loose("textures/fx/a.tga", red);
             game.Archive("pak0.pk3", {{"textures/fx/a.tga", green}});
             return Folders({&game});
         },
         "textures/fx/a.tga", kRed, "textures/fx/a.tga", nullptr},
        {"archives from the last in FS_PathCmp order: '_' sorts after the letters",
         [&](GameFolder& game, GameFolder&) {
             // Upper-case folding gives '_' (95) above 'E' (69), so z_custom.pk3 sorts after
             // zeffects.pk3 and, searched from the last name, is read first: blue.
             game.Archive("zeffects.pk3", {{"textures/fx/a.tga", green}});
             game.Archive("z_custom.pk3", {{"textures/fx/a.tga", blue}});
             return Folders({&game});
         },
         "textures/fx/a.tga", kBlue, "textures/fx/a.tga", nullptr},
        {"archive names compare as upper case: PAK1 after pak0",
         [&](GameFolder& game, GameFolder&) {
             // Folded to upper case, PAK1 sorts after PAK0, so its blue copy is searched first
             // whatever the case of the names on disk.
             game.Archive("PAK1.pk3", {{"textures/fx/a.tga", blue}});
             game.Archive("pak0.pk3", {{"textures/fx/a.tga", green}});
             return Folders({&game});
         },
         "textures/fx/a.tga", kBlue, "textures/fx/a.tga", nullptr},
        {"a .pk3dir folder is an archive of loose files, in the same order",
         [&](GameFolder& game, GameFolder&) {
             game.Archive("pak0.pk3", {{"textures/fx/a.tga", green}});
             // ZZ sorts after PAK0, so the folder's loose red copy is met before the archive's
             // green one.
             game.Loose("zz.pk3dir/textures/fx/a.tga", red);
             return Folders({&game});
         },
         "textures/fx/a.tga", kRed, "textures/fx/a.tga", nullptr},
        {"entries match in any case, '\\' as '/'",
         [&](GameFolder& game, GameFolder&) {
             // The entry is stored with upper-case letters and backslashes while the texture asks
             // in lower case with slashes.
             game.Archive("pak0.pk3", {{"Textures\\FX\\A.TGA", green}});
             return Folders({&game});
         },
         "textures/fx/a.tga", kGreen, "textures/fx/a.tga", nullptr},
        {"a leading '/' is dropped",
         [&](GameFolder& game, GameFolder&) {
             game.Archive("pak0.pk3", {{"textures/test/dot.tga", green}});
             return Folders({&game});
         },
         "/textures/test/dot.tga", kGreen, "textures/test/dot.tga", nullptr},
        {"'..' anywhere is refused, even when the file is there",
         [&](GameFolder& game, GameFolder&) {
             // The file really exists, so a refusal here comes from the path check and not from a
             // failed search.
             game.Loose("textures/puff..v2.tga", red);
             return Folders({&game});
         },
         "textures/puff..v2.tga",
         {},
         nullptr,
         "the game refuses paths with \"..\" or \"::\""},
        {"'::' is refused",
         [&](GameFolder& game, GameFolder&) { return Folders({&game}); },
         "textures/test::puff.tga",
         {},
         nullptr,
         "the game refuses paths"},
        {"a path that leaves the game folder is refused",
         [&](GameFolder& game, GameFolder&) { return Folders({&game}); },
         "../outside/dot.tga",
         {},
         nullptr,
         "the game refuses paths"},
        {"a missing .tga is tried as .jpg, before .png",
         [&](GameFolder& game, GameFolder&) {
             // The .tga named is absent; the .jpg is tried before the .png, so the green JPEG wins
             // over the blue PNG sitting in the same archive.
             game.Archive("pak0.pk3", {{"textures/fx/b.png", PngOf(Filled(kBlue))},
                                       {"textures/fx/b.jpg", greenJpeg}});
             return Folders({&game});
         },
         "textures/fx/b.tga", kGreen, "textures/fx/b.jpg", nullptr},
        {"a name is looked for in every place before the next name is tried",
         [&](GameFolder& home, GameFolder& installed) {
             // The home folder holds only the .jpg, the installed one the .tga: finding red shows
             // that b.tga is sought in both places before b.jpg is sought in either.
             home.Loose("textures/fx/b.jpg", greenJpeg);
             installed.Archive("pak0.pk3", {{"textures/fx/b.tga", red}});
             return Folders({&home, &installed});
         },
         "textures/fx/b.tga", kRed, "textures/fx/b.tga", nullptr},
        {"an unknown extension is kept and the loaders' extensions appended",
         [&](GameFolder& game, GameFolder&) {
             // Only c.xyz.tga exists, so the candidate list must append .tga to the whole name
             // rather than replace .xyz.
             game.Archive("pak0.pk3", {{"textures/fx/c.xyz.tga", red}});
             return Folders({&game});
         },
         "textures/fx/c.xyz", kRed, "textures/fx/c.xyz.tga", nullptr},
        {"a named .png that is missing falls back to .tga first",
         [&](GameFolder& game, GameFolder&) {
             // The first fallback for d.png is d.tga, ahead of d.jpg, so the red Targa is read
             // although a green JPEG is present.
             game.Archive("pak0.pk3",
                          {{"textures/fx/d.tga", red}, {"textures/fx/d.jpg", greenJpeg}});
             return Folders({&game});
         },
         "textures/fx/d.png", kRed, "textures/fx/d.tga", nullptr},
        {"type 3 of 24 bits is read as colour",
         [&](GameFolder& game, GameFolder&) {
             std::string pixels;
             // Four pixels of three bytes for the 2 by 2 picture, under a header that gives type 3
             // with 24 bits; the case expects red.
             for (int i = 0; i < 4; ++i) pixels += std::string("\x00\x00\xff", 3);
             game.Loose("textures/fx/e.tga", TgaHeader(3, 2, 2, 24) + pixels);
             return Folders({&game});
         },
         "textures/fx/e.tga", kRed, "textures/fx/e.tga", nullptr},
        {"run-length grey (type 11) stops the map's loading: no fallback",
         [&](GameFolder& game, GameFolder&) {
             // f.jpg is there to prove no fallback happens: the type error ends the search
             // although a readable picture follows.
             game.Loose("textures/fx/f.tga", TgaHeader(11, 2, 2, 8) + std::string("\x83\x4d", 2));
             game.Loose("textures/fx/f.jpg", greenJpeg);
             return Folders({&game});
         },
         "textures/fx/f.tga",
         {},
         nullptr,
         "textures/fx/f.tga: LoadTGA: Only type 2 (RGB), 3 (gray), and 10 (RGB) TGA images "
         "supported (the game stops loading the map here)"},
        {"a run past the image's end is cut off and the picture kept",
         [&](GameFolder& game, GameFolder&) {
             // The one packet's run reaches past the four pixels a 2 by 2 picture holds; the
             // picture is kept and the case expects green at (1, 1).
             game.Loose("textures/fx/g.tga",
                        TgaHeader(10, 2, 2, 24) + std::string("\x87\x00\xff\x00\xff\xff", 6));
             return Folders({&game});
         },
         "textures/fx/g.tga", kGreen, "textures/fx/g.tga", nullptr},
        {"a truncated Targa stops the map's loading",
         [&](GameFolder& game, GameFolder&) {
             // Only the first 40 bytes of the red Targa are kept; since it sits in an archive, the
             // problem names pak0.pk3 after the texture.
             game.Archive("pak0.pk3", {{"textures/fx/h.tga", red.substr(0, 40)}});
             return Folders({&game});
         },
         "textures/fx/h.tga",
         {},
         nullptr,
         "textures/fx/h.tga in pak0.pk3: LoadTGA: file truncated (the game stops loading"},
        {"a bad JPEG is passed over for the next name",
         [&](GameFolder& game, GameFolder&) {
             // The JPEG is unreadable; i.tga and i.jpeg are absent, so the search goes on to i.png
             // and reads blue.
             game.Archive("pak0.pk3", {{"textures/fx/i.jpg", "not a picture"},
                                       {"textures/fx/i.png", PngOf(Filled(kBlue))}});
             return Folders({&game});
         },
         "textures/fx/i.jpg", kBlue, "textures/fx/i.png", nullptr},
        {"a picture whose size the engine refuses as it makes its texture stops the map's "
         "loading: no fallback",
         [&](GameFolder& game, GameFolder&) {
             // A 4097 by 1 picture; k.jpg beside it is never read, since the problem is raised as
             // the texture is made, after the file is read.
             game.Loose("textures/fx/k.tga", TgaOf(Filled(kRed, 4097, 1)));
             game.Loose("textures/fx/k.jpg", greenJpeg);
             return Folders({&game});
         },
         "textures/fx/k.tga",
         {},
         nullptr,
         "textures/fx/k.tga: ResampleTexture: max width (the game stops loading the map here)"},
        {"a picture of such a size that cannot be read is passed over for the next name",
         [&](GameFolder& game, GameFolder&) {
             // The wide PNG loses its last 30 bytes and cannot be read, the .pcx is no picture, so
             // the search passes over both and reaches the 2 by 2 BMP of 24 bits: blue.
             const std::string wide = PngOf(Filled(kRed, 4097, 1));
             game.Archive("pak0.pk3", {{"textures/fx/l.png", wide.substr(0, wide.size() - 30)},
                                       {"textures/fx/l.pcx", "not a picture"},
                                       {"textures/fx/l.bmp", BmpOf(Filled(kBlue, 2, 2), 24)}});
             return Folders({&game});
         },
         "textures/fx/l.png", kBlue, "textures/fx/l.bmp", nullptr},
        {"nothing anywhere",
         [&](GameFolder& a, GameFolder& b) {
             // Both folders are left empty, so nothing can be found anywhere.
             return Folders({&a, &b});
         },
         "textures/fx/j.tga",
         {},
         nullptr,
         "not found in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Two new folders for each case, so no case sees another's files.
        GameFolder a;
        GameFolder b;
        // The lambda both writes the files and decides the search order through the list it
        // returns.
        const std::vector<std::string> folders = c.make(a, b);
        // A case lists the texture as the effect names it; found.name is the name actually read,
        // which may be a fallback or a spelling without the leading slash.
        const TextureLookup found = LookUpTexture(folders, c.texture);
        if (c.name != nullptr) {
            ASSERT_TRUE(found.found) << found.problem;
            ASSERT_NE(found.pixels, nullptr);
            // JPEG is lossy: a level or two off.
            const Rgba got = Colour(found);
            EXPECT_NEAR(got.r, c.colour.r, 3);
            EXPECT_NEAR(got.g, c.colour.g, 3);
            EXPECT_NEAR(got.b, c.colour.b, 3);
            EXPECT_EQ(found.name, c.name);
        } else {
            EXPECT_FALSE(found.found);
            EXPECT_EQ(found.pixels, nullptr);
            // rfind with a start of 0 can only match at the start, so this tests that the problem
            // begins with the expected words.
            EXPECT_EQ(found.problem.rfind(c.problem, 0), 0u) << found.problem;
        }
    }
}

// A texture name is looked up by its bytes as the shader holds them: a
// Latin-1 name, loose or in an archive, is found by its Latin-1 bytes, not
// by the same letters in UTF-8; and only the letters A to Z match in any
// case in an archive, as the engine compares them ("\xc4", Latin-1's
// capital of "\xe4", is another name).
TEST(TextureLookup, ALatin1NameIsFoundByItsBytes) {
    GameFolder game;
    game.Loose("textures/fx/gr\xfcn.tga", TgaOf(Filled(kGreen)));
    game.Archive("pak0.pk3", {{"textures/fx/r\xf6t.tga", TgaOf(Filled(kRed))}});
    const auto folders = Folders({&game});
    struct Row {
        const char* texture;
        const char* found;  // the name read, or null when not found
    };
    // Each row asks once; a null second field means the lookup must fail with the plain not-found
    // problem.
    const Row rows[] = {
        {"textures/fx/gr\xfcn.tga", "textures/fx/gr\xfcn.tga"},
        {"textures/fx/gr\xfcn", "textures/fx/gr\xfcn.tga"},
        {"textures/fx/r\xf6t.tga", "textures/fx/r\xf6t.tga"},
        {"TEXTURES/FX/R\xf6T.TGA", "TEXTURES/FX/R\xf6T.TGA"},
        {"textures/fx/gr\xc3\xbcn.tga", nullptr},
        {"textures/fx/r\xc3\xb6t.tga", nullptr},
        {"textures/fx/r\xd6t.tga", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.texture);
        const TextureLookup lookup = LookUpTexture(folders, row.texture);
        if (row.found == nullptr) {
            EXPECT_FALSE(lookup.found);
            // With a single folder the problem names only that folder, with no " and ".
            EXPECT_EQ(lookup.problem, "not found in " + game.Path());
            continue;
        }
        ASSERT_TRUE(lookup.found) << lookup.problem;
        EXPECT_EQ(lookup.name, row.found);
    }
}

TEST(TextureLookup, WhereItCameFrom) {
    GameFolder home;
    GameFolder installed;
    home.Loose("textures/fx/a.tga", TgaOf(Filled(kRed)));
    installed.Archive("pak1.pk3", {{"textures/fx/b.tga", TgaOf(Filled(kBlue))}});
    const auto folders = Folders({&home, &installed});
    const TextureLookup loose = LookUpTexture(folders, "textures/fx/a.tga");
    // A loose file is described by its full path on disk, an archive by its file name and its
    // folder.
    EXPECT_EQ(loose.Where(), "loose file " + home.Path() + "/textures/fx/a.tga");
    EXPECT_EQ(loose.gameFolder, home.Path());
    const TextureLookup packed = LookUpTexture(folders, "textures/fx/b.tga");
    EXPECT_EQ(packed.Where(), "archive pak1.pk3 of " + installed.Path());
    EXPECT_EQ(packed.archive, "pak1.pk3");
    // When nothing is found, every folder searched is listed, joined by " and ".
    EXPECT_EQ(LookUpTexture(folders, "textures/fx/c.tga").problem,
              "not found in " + home.Path() + " and " + installed.Path());
}

// An archive that is not a zip file is passed over, as the game does, and
// named when nothing is found.
TEST(TextureLookup, AnArchiveThatCannotBeOpenedIsNamed) {
    GameFolder game;
    game.Archive("pak0.pk3", {{"textures/fx/a.tga", TgaOf(Filled(kGreen))}});
    // zzz.pk3 sorts after pak0.pk3, so it is searched first; it is skipped, and the lookup still
    // reaches pak0.pk3.
    game.Loose("zzz.pk3", "this is no zip file at all");
    const auto folders = Folders({&game});
    const TextureLookup found = LookUpTexture(folders, "textures/fx/a.tga");
    ASSERT_TRUE(found.found);
    EXPECT_EQ(found.archive, "pak0.pk3");
    const TextureLookup missing = LookUpTexture(folders, "textures/fx/none.tga");
    EXPECT_FALSE(missing.found);
    // The broken archive shows up only in the problem of a failed lookup, named by its full path.
    EXPECT_NE(missing.problem.find("the archive " + game.Path() + "/zzz.pk3 cannot be opened"),
              std::string::npos)
        << missing.problem;
}

// 1,100 archives under a limit of 1,024 open files: they are opened one at
// a time, so the texture in the first of them (searched last) is found.
TEST(TextureLookup, MoreArchivesThanOpenFiles) {
    GameFolder game;
    game.Archive("a0000.pk3", {{"textures/fx/first.tga", TgaOf(Filled(kGreen))}});
    // a0001 to a1099 hold other textures; a0000 sorts first, so, searched from the last name, it
    // is reached only after all the others.
    for (int i = 1; i < 1100; ++i) {
        char name[16];
        // Names such as "a1099.pk3" take 9 characters and the terminator, within the 16 bytes.
        std::snprintf(name, sizeof name, "a%04d.pk3", i);
        game.Archive(name, {{"textures/other/" + std::to_string(i) + ".tga", "x"}});
    }
    rlimit old{};
    ::getrlimit(RLIMIT_NOFILE, &old);
    rlimit low = old;
    // 1024 is below the 1,100 archives, so the lookup cannot hold them all open at once.
    low.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    // The limit is put back before any assertion, so a failure here does not leave later tests
    // under the low limit.
    const TextureLookup found = LookUpTexture(Folders({&game}), "textures/fx/first.tga");
    ::setrlimit(RLIMIT_NOFILE, &old);
    ASSERT_TRUE(found.found) << found.problem;
    EXPECT_EQ(found.archive, "a0000.pk3");
}

TEST(TextureLookup, NoFolderOrNoTexture) {
    // An empty folder list and an empty texture name each give a problem of their own, not a
    // not-found message.
    EXPECT_EQ(LookUpTexture({}, "textures/fx/a.tga").problem, "no game folder is set");
    GameFolder game;
    EXPECT_EQ(LookUpTexture(Folders({&game}), "").problem, "the effect names no texture");
}

// The game's own data: run-length encoded Targa images in its archives.
TEST(TextureLookup, TheGamesOwnRunLengthTargas) {
    // Reads the installed game at its usual place, so this test needs that data on the machine.
    const std::vector<std::string> openArena = {"/usr/share/games/openarena/baseoa"};
    for (const char* path : {"gfx/damage/blood_spurt.tga", "gfx/damage/burn_med_mrk.tga"}) {
        const TextureLookup found = LookUpTexture(openArena, path);
        ASSERT_TRUE(found.found) << path << ": " << found.problem;
        EXPECT_EQ(found.width, 128);
        EXPECT_EQ(found.height, 128);
        EXPECT_EQ(found.archive, "pak0.pk3");
    }
}

// Two spellings of one file share one decoded picture while it is held.
TEST(TextureLookup, OneDecodedCopyWhateverTheSpelling) {
    GameFolder game;
    game.Archive("pak0.pk3", {{"textures/fx/dot.tga", TgaOf(Filled(kRed))}});
    // Shared by the three lookups; without it, each lookup decodes its own copy.
    DecodedImages shared;
    const auto folders = Folders({&game});
    const TextureLookup a = LookUpTexture(folders, "textures/fx/dot.tga", &shared);
    // Different case and no extension: found through the .tga fallback, and it still reuses the
    // picture decoded for the first spelling.
    const TextureLookup b = LookUpTexture(folders, "Textures/FX/DOT", &shared);
    const TextureLookup c = LookUpTexture(folders, "/textures\\fx\\dot.tga", &shared);
    ASSERT_TRUE(a.found && b.found && c.found);
    EXPECT_EQ(a.pixels, b.pixels);
    EXPECT_EQ(a.pixels, c.pixels);
    // The identity is compared too: the loose spelling with a leading slash and backslashes names
    // the same file.
    EXPECT_EQ(a.identity, c.identity);
}

// The levels the engine's chain makes of a picture with these options.
std::vector<std::vector<std::uint8_t>> LevelsOf(const TextureLookup& lookup) {
    std::vector<std::vector<std::uint8_t>> levels;
    std::string problem;
    // Builds the levels from the reduced pixels held, told how many halvings were already made; a
    // failure is recorded, and the levels made so far are still returned.
    EXPECT_TRUE(vexlume::EngineTextureLevelsOfReduced(
        *lookup.pixels, lookup.width, lookup.height, lookup.halved, lookup.upload,
        [&](int, int w, int h, const std::uint8_t* p) {
            // Each level is copied out as width times height times 4 bytes, so levels can be
            // compared byte for byte.
            levels.emplace_back(p, p + std::size_t(w) * h * 4);
        },
        problem))
        << problem;
    return levels;
}

// A reading that reduces halves the picture as it is read, down to the first
// level drawn: the pixels held are that level's, and the levels made of
// them are those of the whole picture, for every kind of picture.
TEST(TextureLookup, AReadingHalvesThePictureAsItIsRead) {
    GameFolder game;
    const vexlume::test::Picture picture = vexlume::test::Pattern(64, 32);
    game.Loose("textures/fx/a.tga", TgaOf(picture));
    game.Loose("textures/fx/b.tga", TgaOf(picture, true));
    game.Loose("textures/fx/c.png", PngOf(picture));
    game.Loose("textures/fx/d.png", PngOf(picture, true));
    game.Loose("textures/fx/e.jpg", JpegOf(picture));
    game.Loose("textures/fx/f.bmp", BmpOf(picture, 32));
    game.Loose("textures/fx/g.tga", TgaOf(vexlume::test::Pattern(100, 60)));
    vexlume::TextureReading reading;
    // reduce asks for the halving to happen while the picture is read; every other lookup here
    // reads whole pictures.
    reading.reduce = true;
    reading.upload.picmip = 1;
    reading.upload.maxTextureSize = 16;  // 64 by 32, picmip 1: 32 by 16, then 16 by 8
    reading.finestStep = 1.0;            // 8 texels a pixel at the least: levels 0 and 1 unseen
    struct Row {
        const char* texture;
        int halved;
        int heldWidth;
    };
    const Row rows[] = {
        {"textures/fx/a.tga", 4, 4},
        {"textures/fx/b.tga", 4, 4},
        {"textures/fx/c.png", 4, 4},
        {"textures/fx/d.png", 4, 4},
        {"textures/fx/e.jpg", 4, 4},
        {"textures/fx/f.bmp", 4, 4},
        // Resampled from the whole picture: read whole, its first two
        // levels left out all the same.
        {"textures/fx/g.tga", 0, 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.texture);
        // The same texture read whole serves as the reference for the size and the levels.
        const TextureLookup whole = LookUpTexture({game.Path()}, row.texture);
        const TextureLookup read =
            LookUpTexture({game.Path()}, row.texture, nullptr, false, reading);
        ASSERT_TRUE(whole.found && read.found) << whole.problem << read.problem;
        // A reduced reading still reports the whole picture's size; only the held pixels shrink.
        EXPECT_EQ(read.width, whole.width);
        EXPECT_EQ(read.height, whole.height);
        EXPECT_EQ(read.halved, row.halved);
        // Both cut levels are counted as skipped whether the halving happened at read time or not.
        EXPECT_EQ(read.upload.skipLevels, 2);
        EXPECT_EQ(read.pixels->width, row.heldWidth);
        std::vector<std::vector<std::uint8_t>> levels;
        std::string problem;
        ASSERT_TRUE(vexlume::EngineTextureLevels(
            *whole.pixels, read.upload,
            [&](int, int w, int h, const std::uint8_t* p) {
                levels.emplace_back(p, p + std::size_t(w) * h * 4);
            },
            problem));
        // The levels made from the reduced pixels must equal those the engine's chain makes from
        // the whole picture under the same upload options.
        EXPECT_EQ(LevelsOf(read), levels);
    }
}

TEST(TextureCacheTest, ReadsOnceOffTheCallersThreadAndLetsPixelsGo) {
    GameFolder game;
    game.Loose("textures/fx/a.tga", TgaOf(Filled(kRed)));
    const auto folders = Folders({&game});
    TextureCache cache;
    // Get starts the read and returns null at once instead of waiting; WaitForReadings lets it
    // finish.
    EXPECT_EQ(cache.Get(folders, "textures/fx/a.tga"), nullptr);  // being read
    cache.WaitForReadings();
    const auto first = cache.Get(folders, "textures/fx/a.tga");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->found);
    // Changed on disk: the cache keeps what it read until it is cleared.
    game.Loose("textures/fx/a.tga", TgaOf(Filled(kBlue)));
    // The same shared object comes back: the file's new content is not noticed until Clear.
    EXPECT_EQ(cache.Get(folders, "textures/fx/a.tga"), first);
    cache.Clear();
    EXPECT_EQ(cache.Get(folders, "textures/fx/a.tga"), nullptr);
    cache.WaitForReadings();
    // After Clear the file is read anew and the blue written over the red is seen.
    EXPECT_EQ(Colour(*cache.Get(folders, "textures/fx/a.tga")), kBlue);
    // Once on the graphics card the picture goes; asked for again, it is
    // read again.
    std::weak_ptr<const vexlume::RgbaImage> pixels =
        cache.Get(folders, "textures/fx/a.tga")->pixels;
    cache.LetPixelsGo(folders, "textures/fx/a.tga");
    // The weak pointer expires, so the cache held the only owner of those pixels.
    EXPECT_TRUE(pixels.expired());
    // With the pixels gone, the next Get starts a new read and returns null until it finishes.
    EXPECT_EQ(cache.Get(folders, "textures/fx/a.tga"), nullptr);
    cache.WaitForReadings();
    EXPECT_NE(cache.Get(folders, "textures/fx/a.tga")->pixels, nullptr);
}

}  // namespace
