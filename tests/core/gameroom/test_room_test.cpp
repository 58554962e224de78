#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "core/document/particle_doc.h"
#include "core/gameroom/room_map.h"
#include "core/gameroom/test_in_game.h"
#include "core/mapfile/particle_brush.h"
#include "effect_fixtures.h"
#include "game_folder.h"
#include "picture_files.h"
#include "test_support.h"

namespace {

using namespace vexlume::test;

// The engine's own turning of view angles into the direction looked along
// (AngleVectors): pitch down from the horizon, yaw from +x towards +y.
void Forward(double pitch, double yaw, double (&out)[3]) {
    const double d = 3.14159265358979323846 / 180.0;
    out[0] = std::cos(pitch * d) * std::cos(yaw * d);
    out[1] = std::cos(pitch * d) * std::sin(yaw * d);
    out[2] = -std::sin(pitch * d);
}

// The player stands where the preview's eye is and looks at the point the
// preview looks at (the emitter at the prefab's place, 64 16 64).
TEST(TestRoom, ThePlayerLooksAtWhatThePreviewLooksAt) {
    const struct {
        double yaw, pitch, distance;
        double centre[3];
    } cameras[] = {
        {0, -40, 240, {0, 0, 0}},
        {90, 0, 500, {0, 0, 0}},
        {-135, 30, 100, {10, -20, 300}},
        {180, -89, 1000, {0, 0, 0}},
    };
    for (const auto& c : cameras) {
        const vexlume::RoomView view =
            vexlume::ViewOfPreviewCamera(c.yaw, c.pitch, c.distance, c.centre);
        double forward[3];
        Forward(view.pitch, view.yaw, forward);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(view.eye[k] + c.distance * forward[k],
                        vexlume::kPrefabEmitter[k] + c.centre[k], 1e-6)
                << c.yaw << " " << c.pitch << " axis " << k;
    }
    // The start view: in front of the effect (towards -y), above it, looking
    // down at 40 degrees along +y.
    const double none[3] = {0, 0, 0};
    const vexlume::RoomView start = vexlume::ViewOfPreviewCamera(0, -40, 240, none);
    EXPECT_NEAR(start.yaw, 90.0, 1e-9);
    EXPECT_NEAR(start.pitch, 40.0, 1e-9);
    EXPECT_LT(start.eye[1], 16.0);
    EXPECT_GT(start.eye[2], 64.0);
}

std::int32_t IntAt(const std::string& bytes, std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

float FloatAt(const std::string& bytes, std::size_t at) {
    float v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// The map as the engine reads it: a BSP of version 46 whose lumps lie in
// the file, one shader per particle after the floor's, the particles'
// faces at their starts, and the player's start with the view's angles.
TEST(TestRoom, TheMapHoldsEachParticlesFaceAndThePlayersStart) {
    EffectDocument doc;
    doc.OnNewDocument();
    Edit(doc)->particleCount = 3;
    doc.GenerateParticles();
    vexlume::Effect effect = doc.GetEffect();
    effect.layers[0].particles[1].start = Vector3(10.0f, 0.0f, -5.0f);
    const std::vector<vexlume::RoomFace> faces = vexlume::EffectRoomFaces(effect);
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_EQ(faces[1].shader, "textures/mymap/myeffect_2");

    vexlume::RoomView view;
    view.eye[0] = 64;
    view.eye[1] = -200;
    view.eye[2] = 150;
    view.pitch = 12.5;
    view.yaw = 80;
    const std::string bsp = vexlume::RoomMapBytes(faces, view);
    ASSERT_EQ(bsp.substr(0, 4), "IBSP");
    EXPECT_EQ(IntAt(bsp, 4), 46);
    for (int lump = 0; lump < 17; ++lump) {
        const auto offset = static_cast<std::size_t>(IntAt(bsp, 8 + 8 * lump));
        const auto size = static_cast<std::size_t>(IntAt(bsp, 12 + 8 * lump));
        EXPECT_LE(offset + size, bsp.size()) << lump;
        EXPECT_EQ(offset % 4, 0u) << lump;
    }
    const auto entities = static_cast<std::size_t>(IntAt(bsp, 8));
    const std::string text(bsp.c_str() + entities);
    EXPECT_NE(text.find("\"origin\" \"64.000000 -200.000000 123.875000\""), std::string::npos)
        << text;
    EXPECT_NE(text.find("\"angles\" \"12.500000 80.000000 0\""), std::string::npos) << text;
    // Shaders: 72 bytes each, the floor's first, the room's six walls last.
    const auto shaders = static_cast<std::size_t>(IntAt(bsp, 8 + 8));
    EXPECT_EQ(IntAt(bsp, 8 + 8 + 4), 72 * (1 + 3 + 6));
    EXPECT_STREQ(bsp.c_str() + shaders + 72 * 9, "textures/vexlume-test/wall");
    EXPECT_STREQ(bsp.c_str() + shaders + 72 * 2, "textures/mymap/myeffect_2");
    // Vertices: 44 bytes each, four a face; the second face's middle is the
    // emitter's place moved by its particle's start.
    const auto verts = static_cast<std::size_t>(IntAt(bsp, 8 + 8 * 10));
    double middle[3] = {0, 0, 0};
    for (int corner = 0; corner < 4; ++corner)
        for (int k = 0; k < 3; ++k)
            middle[k] += FloatAt(bsp, verts + 44 * (4 + corner) + 4 * k) / 4.0;
    EXPECT_DOUBLE_EQ(middle[0], 74.0);
    EXPECT_DOUBLE_EQ(middle[1], 16.0);
    EXPECT_DOUBLE_EQ(middle[2], 59.0);
}

// The room goes into a folder of its own, with the effect's shaders and
// its texture; a texture the game folders do not have writes nothing.
TEST(TestRoom, TheRoomIsWrittenWithItsTexturesOrNotAtAll) {
    EffectDocument doc;
    doc.OnNewDocument();
    Edit(doc)->texture = "textures/fx/spark.tga";
    doc.GenerateParticles();
    GameFolder game;
    TempDir home;
    std::string problem;
    const vexlume::RoomView view;
    EXPECT_FALSE(vexlume::WriteTestRoom(doc.GetEffect(), view, home.path().string(), {game.Path()},
                                        problem));
    EXPECT_NE(problem.find("textures/fx/spark.tga"), std::string::npos) << problem;
    EXPECT_TRUE(ListFolder(home.path()).empty());

    const std::string tga = TgaOf(Pattern(4, 4));
    game.Loose("textures/fx/spark.tga", tga);
    problem.clear();
    ASSERT_TRUE(
        vexlume::WriteTestRoom(doc.GetEffect(), view, home.path().string(), {game.Path()}, problem))
        << problem;
    const std::filesystem::path folder = home.path() / "vexlume-test";
    EXPECT_EQ(ReadBytes((folder / "textures/fx/spark.tga").string()), tga);
    EXPECT_EQ(ReadBytes((folder / "maps/vexlume_test.bsp").string()).substr(0, 4), "IBSP");
    EXPECT_NE(ReadBytes((folder / "scripts/vexlume_test.shader").string())
                  .find("textures/mymap/myeffect_1\r\n{"),
              std::string::npos);
    EXPECT_NE(ReadBytes((folder / "scripts/vexlume_test.shader").string())
                  .find("\r\ntextures/vexlume-test/wall\r\n{"),
              std::string::npos);
}

TEST(TestRoom, TheGameProgramIsFoundByItsNamesInOrder) {
    TempDir first;
    TempDir second;
    EXPECT_EQ(vexlume::FindGameProgram({first.path().string(), second.path().string()}), "");
    auto program = [](const std::filesystem::path& path, bool executable) {
        WriteBytes(path.string(), "#!/bin/sh\n");
        ::chmod(path.c_str(), executable ? 0755 : 0644);
    };
    program(first.path() / "quake3", false);  // not a program
    EXPECT_EQ(vexlume::FindGameProgram({first.path().string(), second.path().string()}), "");
    program(second.path() / "openarena", true);
    program(second.path() / "ioquake3", true);
    std::filesystem::create_directory(first.path() / "ioquake3");  // a folder
    EXPECT_EQ(vexlume::FindGameProgram({first.path().string(), second.path().string()}),
              (second.path() / "ioquake3").string());

    const std::vector<std::string> folders = vexlume::ProgramFolders("/a/bin::/b");
    ASSERT_GE(folders.size(), 3u);
    EXPECT_EQ(folders[0], "/a/bin");
    EXPECT_EQ(folders[1], "/b");
    EXPECT_EQ(folders[2], "/usr/games");
    // Folders of PATH that are not whole paths name the working folder's
    // programs: never looked in.
    const std::vector<std::string> whole = vexlume::ProgramFolders(".:bin::/a/bin:./x:");
    ASSERT_GE(whole.size(), 2u);
    EXPECT_EQ(whole[0], "/a/bin");
    EXPECT_EQ(whole[1], "/usr/games");
}

// The engine's own game code beside its program goes with the room, and the
// command line then asks for it.
TEST(TestRoom, TheEnginesGameLibrariesAreLinkedBesideTheRoom) {
    TempDir engine;
    TempDir home;
    const std::string program = (engine.path() / "ioquake3").string();
    EXPECT_FALSE(vexlume::LinkGameLibraries(program, home.path().string()));
    std::filesystem::create_directories(engine.path() / "baseq3");
    WriteBytes((engine.path() / "baseq3/qagamex86_64.so").string(), "code");
    WriteBytes((engine.path() / "baseq3/readme.txt").string(), "text");
    ASSERT_TRUE(vexlume::LinkGameLibraries(program, home.path().string()));
    ASSERT_TRUE(vexlume::LinkGameLibraries(program, home.path().string()));  // again: replaced
    EXPECT_EQ(ReadBytes((home.path() / "vexlume-test/qagamex86_64.so").string()), "code");
    EXPECT_FALSE(std::filesystem::exists(home.path() / "vexlume-test/readme.txt"));
    const std::vector<std::string> args =
        vexlume::TestGameArguments(home.path().string(), "", 90, true);
    EXPECT_NE(std::find(args.begin(), args.end(), "vm_cgame"), args.end());
}

TEST(TestRoom, TheGamesCommandLineReadsTheEditorsGameFolder) {
    const std::vector<std::string> args =
        vexlume::TestGameArguments("/cache/room", "/games/openarena/baseoa/", 106.26);
    auto after = [&](const std::string& name) {
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == name) return args[i + 1];
        return std::string("(none)");
    };
    EXPECT_EQ(after("fs_homepath"), "/cache/room");
    EXPECT_EQ(after("fs_game"), "vexlume-test");
    EXPECT_EQ(after("fs_basepath"), "/games/openarena");
    EXPECT_EQ(after("com_basegame"), "baseoa");
    EXPECT_EQ(after("cg_fov"), "106.260000");
    EXPECT_EQ(args.back(), "vexlume_test");
    EXPECT_EQ(args[args.size() - 2], "+devmap");
    EXPECT_EQ(vexlume::TestGameArguments("/h", "", 90).size(), args.size() - 6);
    EXPECT_NEAR(vexlume::FieldOfViewAcross(90.0, 4.0 / 3.0), 106.26, 0.01);
}

// The engine joins its arguments into one line, quoting only those with a
// space, and cuts it at a "+" outside quotes: ioq3ded given
// "+set fs_homepath /tmp/q+b" looks in /tmp/q. Such paths go in quotes.
TEST(TestRoom, PathsTheEngineWouldCutReachItWhole) {
    const struct {
        const char* given;
        const char* passed;
    } cases[] = {
        {"/home/ann/.cache/vexlume", "/home/ann/.cache/vexlume"},
        {"/home/c++/cache", "\"/home/c++/cache\""},
        {"/home/a;b", "\"/home/a;b\""},
        {"/srv//games", "\"/srv//games\""},
        {"/srv/a/*b", "\"/srv/a/*b\""},
        {"/home/tab\there", "\"/home/tab\there\""},
        {"/home/ann smith/c++", "/home/ann smith/c++"},  // the engine quotes it itself
    };
    for (const auto& c : cases) EXPECT_EQ(vexlume::EngineArgument(c.given), c.passed) << c.given;

    const std::vector<std::string> args =
        vexlume::TestGameArguments("/home/c++/room", "/games/q+3/base+q3", 90);
    auto after = [&](const std::string& name) {
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == name) return args[i + 1];
        return std::string("(none)");
    };
    EXPECT_EQ(after("fs_homepath"), "\"/home/c++/room\"");
    EXPECT_EQ(after("fs_basepath"), "\"/games/q+3\"");
    EXPECT_EQ(after("com_basegame"), "\"base+q3\"");
}

}  // namespace
