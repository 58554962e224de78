// The game's files as the real program finds them: texture names looked up
// by their bytes (a Latin-1 name as the game finds it) by -check and
// -render, and the Game Check of -check reading every kind of picture in
// the program itself, the same with its desktop module and without it.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/effectfile/effect_file.h"
#include "desktop/app/own_x_server.h"
#include "game_folder.h"
#include "picture_files.h"
#include "process_runner.h"
#include "test_support.h"

namespace {

using namespace vexlume::test;

// An effect of ten particles drawn with `texture`, its bytes as they are.
std::string EffectNaming(const std::string& texture) {
    vexlume::Effect effect;
    effect.layers.at(0).emitter.texture = texture;
    return vexlume::EffectFileBytes(effect);
}

class GameFilesProcess : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directory(dir / "config"); }

    // The program (or another copy of it) run in the test's folder, with
    // settings of its own and no display.
    ProcessResult Run(const std::vector<std::string>& args,
                      const std::string& program = VEXLUME_EXECUTABLE,
                      const std::string& display = "") {
        return RunProcess(program, args, dir.path().string(),
                          {{"XDG_CONFIG_HOME", dir / "config"},
                           {"DISPLAY", display},
                           {"WAYLAND_DISPLAY", ""},
                           {"QT_QPA_PLATFORM", ""}});
    }

    // The line of -check's findings that starts with `start`, or empty.
    static std::string LineStarting(const std::string& out, const std::string& start) {
        for (std::size_t at = 0; at < out.size();) {
            const std::size_t end = out.find('\n', at);
            const std::string line = out.substr(at, end - at);
            if (line.rfind(start, 0) == 0) return line;
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return {};
    }

    TempDir dir;
    GameFolder game;
};

// The shader holds the name's bytes as they are (here "ä" as the one byte
// Latin-1 gives it); the game looks the file up by those bytes, loose or
// in an archive, and so does -check. The same name in UTF-8 is another
// name, which the game does not find.
TEST_F(GameFilesProcess, ALatin1TextureNameIsFoundByItsBytes) {
    game.Loose(
        "textures/vx/p\xe4"
        "ckchen.tga",
        TgaOf(Pattern(16, 16)));
    game.Archive("pak0.pk3", {{"textures/vx/k\xe4se.tga", TgaOf(Pattern(32, 32))}});
    struct Row {
        const char* where;
        std::string texture;
        std::string finding;  // the start of the texture's finding
    };
    const std::string seen =
        "note: Players at the game's default texture detail (r_picmip 1) see the ";
    const Row rows[] = {
        {"loose",
         "textures/vx/p\xe4"
         "ckchen.tga",
         seen + "16 by 16 texture at 8 by 8"},
        {"in an archive", "textures/vx/k\xe4se.tga", seen + "32 by 32 texture at 16 by 16"},
        {"in an archive, in other letter case", "TEXTURES/VX/K\xe4SE.TGA",
         seen + "32 by 32 texture at 16 by 16"},
        {"in UTF-8, loose",
         "textures/vx/p\xc3\xa4"
         "ckchen.tga",
         "error: Missing texture textures/vx/p\xc3\xa4"
         "ckchen.tga: not found in "},
        {"in UTF-8, in an archive", "textures/vx/k\xc3\xa4se.tga",
         "error: Missing texture textures/vx/k\xc3\xa4se.tga: not found in "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        WriteBytes(dir / "fx.vxl", EffectNaming(row.texture));
        const ProcessResult r = Run({"fx.vxl", "-check", "-gamedir", game.Path()});
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, row.finding.rfind("error", 0) == 0 ? 3 : 0) << r.out;
        EXPECT_NE(LineStarting(r.out, row.finding), "") << r.out;
    }
}

// -render draws a texture of a Latin-1 name (and names none missing), and
// names the same letters in UTF-8 missing, as the game would.
TEST_F(GameFilesProcess, RenderFindsALatin1TextureName) {
    const OwnServer server;
    ASSERT_NE(server.Display(), "");
    game.Loose(
        "textures/vx/p\xe4"
        "ckchen.tga",
        TgaOf(Filled(kGreen, 16, 16)));
    WriteBytes(dir / "fx.vxl", EffectNaming("textures/vx/p\xe4"
                                            "ckchen.tga"));
    const std::vector<std::string> args = {"fx.vxl", "-render",  "out.png",  "-size",
                                           "64x48",  "-gamedir", game.Path()};
    ProcessResult r = Run(args, VEXLUME_EXECUTABLE, server.Display());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("Missing texture"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "out.png"));

    WriteBytes(dir / "fx.vxl", EffectNaming("textures/vx/p\xc3\xa4"
                                            "ckchen.tga"));
    r = Run(args, VEXLUME_EXECUTABLE, server.Display());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("vexlume: Missing texture textures/vx/p\xc3\xa4"
                         "ckchen.tga: not found in " +
                         game.Path()),
              std::string::npos)
        << r.err;
}

// The game folder given by -gamedir is taken by its bytes as well: a folder
// whose name is Latin-1 is searched, not passed over for the game installed.
TEST_F(GameFilesProcess, ALatin1GameFolderIsSearched) {
    const std::string folder = game.Path() + "/sp\xe4t";
    std::filesystem::create_directories(folder + "/textures/vx");
    WriteBytes(folder + "/textures/vx/soft.tga", TgaOf(Pattern(16, 16)));
    WriteBytes(dir / "fx.vxl", EffectNaming("textures/vx/soft.tga"));
    const ProcessResult r = Run({"fx.vxl", "-check", "-gamedir", folder});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(LineStarting(r.out,
                           "note: Players at the game's default texture detail (r_picmip "
                           "1) see the 16 by 16 texture at 8 by 8"),
              "")
        << r.out;
}

// -check reads the game's files and decodes pictures in the program itself:
// a copy of the program without its desktop module beside it (which the
// editor and -render cannot start without) finds the very same, for a
// Targa, a JPEG and a PNG picture and a picture in an archive.
TEST_F(GameFilesProcess, TheCheckNeedsNoDesktopModule) {
    const std::string alone = dir / "alone/vexlume";
    std::filesystem::create_directories(dir / "alone");
    std::filesystem::copy_file(VEXLUME_EXECUTABLE, alone);
    std::filesystem::permissions(alone, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    const ProcessResult editor = Run({}, alone);
    ASSERT_EQ(editor.status, 1);
    ASSERT_NE(editor.err.find("its desktop part is missing"), std::string::npos) << editor.err;

    Picture soft = Pattern(64, 64);
    game.Loose("textures/vx/soft.tga", TgaOf(soft));
    game.Loose("textures/vx/photo.jpg", JpegOf(Filled(kGreen, 32, 16)));
    game.Loose("textures/vx/drawing.png", PngOf(Filled({10, 20, 30, 0}, 128, 8)));
    game.Archive("zz.pk3", {{"textures/vx/packed.tga", TgaOf(Filled(kRed, 100, 60))}});
    struct Row {
        const char* texture;
        std::string finding;  // proves the picture was read
    };
    const Row rows[] = {
        {"textures/vx/soft.tga",
         "note: Players at the game's default texture detail (r_picmip 1) "
         "see the 64 by 64 texture at 32 by 32"},
        {"textures/vx/photo",
         "warning: The texture has no transparent pixel while the blend "
         "\"blend\" draws by its alpha"},
        {"textures/vx/drawing.png",
         "note: Players at the game's default texture detail (r_picmip "
         "1) see the 128 by 8 texture at 64 by 4"},
        {"textures/vx/packed.tga",
         "warning: The texture is 100 by 60 pixels, not a power of two: "
         "the game resamples it to 64 by 32"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.texture);
        WriteBytes(dir / "fx.vxl", EffectNaming(row.texture));
        const std::vector<std::string> args = {"fx.vxl", "-check", "-gamedir", game.Path()};
        const ProcessResult with = Run(args);
        const ProcessResult without = Run(args, alone);
        EXPECT_EQ(with.status, 0) << with.out << with.err;
        EXPECT_NE(LineStarting(with.out, row.finding), "") << with.out;
        EXPECT_EQ(without.status, with.status);
        EXPECT_EQ(without.out, with.out);
        EXPECT_EQ(without.err, with.err);
    }
}

}  // namespace
