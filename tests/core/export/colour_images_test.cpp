// The tinted copies a coloured effect's shaders read, written with the
// script: where the game finds them, once for any number of particles,
// left alone when unchanged, and never half-written.
#include "core/export/colour_images.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "core/colour/tinted_image.h"
#include "core/document/particle_doc.h"
#include "core/writers/export_checks.h"
#include "faulty_file_system.h"
#include "test_support.h"

namespace {

using namespace vexlume::test;

class ColourImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A game folder holding a 2 by 1 picture of the texture's name.
        std::filesystem::create_directories(dir.path() / "game/textures/fx");
        vexlume::RgbaImage picture;
        picture.width = 2;
        picture.height = 1;
        picture.pixels = {200, 100, 50, 255, 255, 255, 255, 0};
        vexlume::TintedCopy asItIs;  // white, alpha kept: the picture's own bytes
        WriteBytes(dir / "game/textures/fx/puff.tga", *vexlume::TintedCopyFile(picture, asItIs));
        std::filesystem::create_directories(dir.path() / "game/scripts");
        doc.OnNewDocument();
        vexlume::Effect effect = doc.GetEffect();
        vexlume::Emitter& e = effect.layers[0].emitter;
        e.texture = "textures/fx/puff.tga";
        e.blend = "add";
        e.particleCount = 50;
        e.colourStart = vexlume::Rgb{255, 128, 0};
        e.colourEnd = vexlume::Rgb{0, 0, 255};
        doc.SetEffect(std::move(effect));
        doc.RegenerateArrangement(0);
    }
    vexlume::ColourImagesWritten Export(vexlume::FileSystem& fs = vexlume::RealFileSystem()) {
        return vexlume::ExportShaderWithImages(doc.GetEffect(), dir / "game/scripts/fire.shader",
                                               false, fs, {dir / "game"});
    }
    TempDir dir;
    EffectDocument doc;
};

TEST_F(ColourImagesTest, WrittenOnceBesideTheScriptsWithTheirBytes) {
    const vexlume::ColourImagesWritten written = Export();
    const std::vector<std::string> names = {"textures/mymap/myeffect_c1.tga",
                                            "textures/mymap/myeffect_c2.tga"};
    EXPECT_EQ(written.images, names);
    EXPECT_EQ(written.written, names);
    EXPECT_EQ(written.folder, dir / "game");
    // (200, 100, 50) and (255, 255, 255) by (255, 128, 0), alpha made 255
    // for the added blend; the rows are one, its pixels blue, green, red,
    // alpha.
    const std::string head("\0\0\2\0\0\0\0\0\0\0\0\0\2\0\1\0\x20\x08", 18);
    EXPECT_EQ(ReadBytes(dir / "game/textures/mymap/myeffect_c1.tga"),
              head + std::string("\0\x32\xc8\xff\0\x80\xff\xff", 8));
    EXPECT_EQ(ReadBytes(dir / "game/textures/mymap/myeffect_c2.tga"),
              head + std::string("\x32\0\0\xff\xff\0\0\xff", 8));
    // 50 shaders read the two files.
    const std::string script = ReadBytes(dir / "game/scripts/fire.shader");
    std::size_t reads = 0;
    for (std::size_t at = script.find("myeffect_c"); at != std::string::npos;
         at = script.find("myeffect_c", at + 1))
        ++reads;
    EXPECT_EQ(reads, 100u);
}

TEST_F(ColourImagesTest, UnchangedImagesAreLeftAlone) {
    Export();
    struct stat before {};
    ASSERT_EQ(::stat((dir / "game/textures/mymap/myeffect_c1.tga").c_str(), &before), 0);
    const vexlume::ColourImagesWritten again = Export();
    EXPECT_EQ(again.images.size(), 2u);
    EXPECT_TRUE(again.written.empty());
    struct stat after {};
    ASSERT_EQ(::stat((dir / "game/textures/mymap/myeffect_c1.tga").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // not replaced by a new file
    // A new colour at the end: that copy alone is written again.
    vexlume::Effect effect = doc.GetEffect();
    effect.layers[0].emitter.colourEnd = vexlume::Rgb{0, 255, 0};
    doc.SetEffect(std::move(effect));
    EXPECT_EQ(Export().written, std::vector<std::string>{"textures/mymap/myeffect_c2.tga"});
}

// A failing write of the last image leaves the script and the first image
// as they were, and no temporary file.
TEST_F(ColourImagesTest, AFailedWriteLeavesEveryOldFile) {
    Export();
    const std::string script = ReadBytes(dir / "game/scripts/fire.shader");
    const std::string first = ReadBytes(dir / "game/textures/mymap/myeffect_c1.tga");
    vexlume::Effect effect = doc.GetEffect();
    effect.layers[0].emitter.colourStart = vexlume::Rgb{10, 20, 30};
    effect.layers[0].emitter.colourEnd = vexlume::Rgb{40, 50, 60};
    effect.layers[0].emitter.particleCount = 3;
    doc.SetEffect(std::move(effect));
    doc.RegenerateArrangement(0);
    // The script's writes come first, then each image's one.
    FaultyFileSystem failing(FileCall::Write, ENOSPC, 3);
    EXPECT_ANY_THROW(Export(failing));
    EXPECT_EQ(ReadBytes(dir / "game/scripts/fire.shader"), script);
    EXPECT_EQ(ReadBytes(dir / "game/textures/mymap/myeffect_c1.tga"), first);
    for (const char* folder : {"game/scripts", "game/textures/mymap"})
        for (const std::string& name : ListFolder(dir.path() / folder))
            EXPECT_EQ(name.find(".vexlume-"), std::string::npos) << name;
}

TEST_F(ColourImagesTest, AMissingTextureStopsTheExportBeforeAnyWrite) {
    vexlume::Effect effect = doc.GetEffect();
    effect.layers[0].emitter.texture = "textures/fx/none.tga";
    doc.SetEffect(std::move(effect));
    try {
        Export();
        FAIL() << "exported";
    } catch (const vexlume::UnreadableNameError& e) {
        EXPECT_NE(e.Message().find("textures/fx/none.tga"), std::string::npos) << e.Message();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "game/scripts/fire.shader"));
}

TEST(ImageFolder, AboveAScriptsFolderElseBesideTheScript) {
    EXPECT_EQ(vexlume::ImageFolderFor("/q3/mymod/scripts/fire.shader"), "/q3/mymod");
    EXPECT_EQ(vexlume::ImageFolderFor("/q3/mymod/Scripts/fire.shader"), "/q3/mymod");
    EXPECT_EQ(vexlume::ImageFolderFor("/tmp/out/fire.shader"), "/tmp/out");
}

}  // namespace
