// Textures found as the game finds them in a game folder.
#include "desktop/preview/game_textures.h"

#include <gtest/gtest.h>

#include "desktop/preview/game_folder_fixture.h"

namespace {

using vexlume::test::Encoded;
using vexlume::test::Filled;
using vexlume::test::GameFolder;
using vexlume::test::TgaOf;

QRgb Colour(const TextureLookup& lookup) { return lookup.image.pixel(1, 1) & 0xFFFFFF; }

TEST(TextureLookup, LooseFileOverArchive) {
    GameFolder game;
    game.Loose("textures/fx/a.tga", TgaOf(Filled(Qt::red)));
    game.Archive("pak0.pk3", {{"textures/fx/a.tga", TgaOf(Filled(Qt::green))}});
    const TextureLookup found = LookUpTexture(game.Path(), "textures/fx/a.tga");
    ASSERT_TRUE(found.found) << found.problem.toStdString();
    EXPECT_EQ(Colour(found), 0xFF0000u);
    EXPECT_EQ(found.Where(), "loose file " + game.Path() + "/textures/fx/a.tga");
}

// Archives are searched from the last name in sort order to the first.
TEST(TextureLookup, LaterArchiveOverEarlier) {
    GameFolder game;
    game.Archive("pak0.pk3", {{"textures/fx/a.tga", TgaOf(Filled(Qt::green))}});
    game.Archive("pak1.pk3", {{"textures/fx/a.tga", TgaOf(Filled(Qt::blue))}});
    game.Archive("Mine.pk3", {{"textures/fx/a.tga", TgaOf(Filled(Qt::yellow))}});
    const TextureLookup found = LookUpTexture(game.Path(), "textures/fx/a.tga");
    ASSERT_TRUE(found.found);
    EXPECT_EQ(Colour(found), 0x0000FFu);
    EXPECT_EQ(found.archive, "pak1.pk3");
    EXPECT_EQ(found.Where(), "archive pak1.pk3");
}

// The engine tries the other extensions when the named file is missing or
// cannot be read: .png, then .jpg.
TEST(TextureLookup, OtherExtensionsWhenTheTargaFails) {
    const struct {
        const char* name;
        std::map<std::string, QByteArray> entries;
        QRgb colour;
        const char* readName;
    } cases[] = {
        {"jpg only",
         {{"textures/fx/b.jpg", Encoded(Filled(Qt::white), "jpg")}},
         0xFFFFFF,
         "textures/fx/b.jpg"},
        {"png before jpg",
         {{"textures/fx/b.jpg", Encoded(Filled(Qt::white), "jpg")},
          {"textures/fx/b.png", Encoded(Filled(Qt::blue), "png")}},
         0x0000FF,
         "textures/fx/b.png"},
        {"truncated targa, then jpg",
         {{"textures/fx/b.tga", TgaOf(Filled(Qt::red)).left(40)},
          {"textures/fx/b.jpg", Encoded(Filled(Qt::white), "jpg")}},
         0xFFFFFF,
         "textures/fx/b.jpg"},
        {"names in any letter case",
         {{"Textures/FX/B.TGA", TgaOf(Filled(Qt::green), true)}},
         0x00FF00,
         "textures/fx/b.tga"},
    };
    for (const auto& c : cases) {
        GameFolder game;
        game.Archive("pak0.pk3", c.entries);
        const TextureLookup found = LookUpTexture(game.Path(), "textures/fx/b.tga");
        ASSERT_TRUE(found.found) << c.name << ": " << found.problem.toStdString();
        EXPECT_NEAR(qRed(found.image.pixel(1, 1)), qRed(c.colour), 3) << c.name;
        EXPECT_NEAR(qGreen(found.image.pixel(1, 1)), qGreen(c.colour), 3) << c.name;
        EXPECT_NEAR(qBlue(found.image.pixel(1, 1)), qBlue(c.colour), 3) << c.name;
        EXPECT_EQ(found.name, c.readName) << c.name;
    }
}

// Whatever is wrong, the lookup ends with a reason and no image.
TEST(TextureLookup, BadFilesGiveAReasonNeverACrash) {
    QByteArray zeroSize = TgaOf(Filled(Qt::red, 1));
    zeroSize[12] = 0;
    const struct {
        const char* name;
        std::map<std::string, QByteArray> entries;
        const char* problem;
    } cases[] = {
        {"nothing", {}, "not found in "},
        {"truncated targa",
         {{"textures/fx/c.tga", TgaOf(Filled(Qt::red)).left(60)}},
         "textures/fx/c.tga in pak0.pk3: the file is truncated"},
        {"zero size",
         {{"textures/fx/c.tga", zeroSize}},
         "textures/fx/c.tga in pak0.pk3: the image has no pixels"},
        {"not an image",
         {{"textures/fx/c.jpg", QByteArray("not a picture")}},
         "textures/fx/c.jpg in pak0.pk3: the image cannot be read"},
    };
    for (const auto& c : cases) {
        GameFolder game;
        game.Archive("pak0.pk3", c.entries);
        const TextureLookup found = LookUpTexture(game.Path(), "textures/fx/c.tga");
        EXPECT_FALSE(found.found) << c.name;
        EXPECT_TRUE(found.image.isNull()) << c.name;
        EXPECT_TRUE(found.problem.startsWith(c.problem))
            << c.name << ": " << found.problem.toStdString();
    }
}

// An archive that is not a zip file is passed over, as the game does.
TEST(TextureLookup, AnArchiveThatIsNotAZipIsPassedOver) {
    GameFolder game;
    game.Archive("pak0.pk3", {{"textures/fx/a.tga", TgaOf(Filled(Qt::green))}});
    game.Loose("zzz.pk3", QByteArray("this is no zip file at all"));
    const TextureLookup found = LookUpTexture(game.Path(), "textures/fx/a.tga");
    ASSERT_TRUE(found.found);
    EXPECT_EQ(found.archive, "pak0.pk3");
}

TEST(TextureLookup, NoFolderOrNoTexture) {
    EXPECT_EQ(LookUpTexture("", "textures/fx/a.tga").problem, "no game folder is set");
    EXPECT_EQ(LookUpTexture("/no/such/folder", "textures/fx/a.tga").problem,
              "the game folder /no/such/folder does not exist");
    GameFolder game;
    EXPECT_EQ(LookUpTexture(game.Path(), "").problem, "the effect names no texture");
}

// The game's own data: run-length encoded Targa images in its archives.
TEST(TextureLookup, TheGamesOwnRunLengthTargas) {
    const QString openArena = "/usr/share/games/openarena/baseoa";
    const struct {
        const char* path;
        int size;
    } cases[] = {{"gfx/damage/blood_spurt.tga", 128}, {"gfx/damage/burn_med_mrk.tga", 128}};
    for (const auto& c : cases) {
        const TextureLookup found = LookUpTexture(openArena, c.path);
        ASSERT_TRUE(found.found) << c.path << ": " << found.problem.toStdString();
        EXPECT_EQ(found.image.width(), c.size);
        EXPECT_EQ(found.image.height(), c.size);
        EXPECT_EQ(found.archive, "pak0.pk3");
    }
}

TEST(TextureCacheTest, ReadsOnceOffTheCallersThread) {
    GameFolder game;
    game.Loose("textures/fx/a.tga", TgaOf(Filled(Qt::red)));
    TextureCache cache;
    EXPECT_EQ(cache.Get(game.Path(), "textures/fx/a.tga"), nullptr);  // being read
    cache.WaitForReadings();
    const auto first = cache.Get(game.Path(), "textures/fx/a.tga");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->found);
    // Changed on disk: the cache keeps what it read until it is cleared.
    game.Loose("textures/fx/a.tga", TgaOf(Filled(Qt::blue)));
    EXPECT_EQ(cache.Get(game.Path(), "textures/fx/a.tga"), first);
    cache.Clear();
    EXPECT_EQ(cache.Get(game.Path(), "textures/fx/a.tga"), nullptr);
    cache.WaitForReadings();
    EXPECT_EQ(Colour(*cache.Get(game.Path(), "textures/fx/a.tga")), 0x0000FFu);
}

}  // namespace
