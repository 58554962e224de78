// Files from strangers (a downloaded effect, a texture pack, a map's
// sources), crafted to make the program work without end, wait for ever,
// write outside its place or drop what it read without a word: each run
// through the real program with generous bounds on its time and memory,
// the old files compared byte for byte.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/effectfile/effect_file.h"
#include "core/model/effect.h"
#include "game_folder.h"
#include "limited_process.h"
#include "picture_files.h"
#include "test_support.h"

namespace {

using namespace vexlume;
using namespace vexlume::test;

// Generous: the sound runs take a small part of these; the faults found
// took minutes and gigabytes.
constexpr int kDeadlineSeconds = 60;
constexpr long kPeakKiB = 400 * 1024;

std::string U16(std::uint16_t v) {
    return {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
}

std::string U32(std::uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return out;
}

// A layer's record as a file holds it: its emitter's first part, its name.
std::string Record(const Emitter& emitter, const std::string& name) {
    Effect one;
    one.layers.front().emitter = emitter;
    const std::string firstPart = EffectFileBytes(one).substr(8);  // past the magic and version
    return firstPart + U16(6) + U32(static_cast<std::uint32_t>(name.size() + 1)) +
           std::string(1, '\0') + name;
}

// A list of further layers (field 7) that says it holds `count` records.
std::string LayerList(std::uint32_t count, const std::vector<std::string>& records) {
    std::string payload = U32(count);
    for (const std::string& record : records)
        payload += U32(static_cast<std::uint32_t>(record.size())) + record;
    return U16(7) + U32(static_cast<std::uint32_t>(payload.size())) + payload;
}

// The default effect's first part followed by a trailer of these fields.
std::string EffectWithFields(const std::string& fields) {
    return EffectFileBytes(Effect{}) + "VXTR" + U32(1) +
           U32(static_cast<std::uint32_t>(fields.size())) + fields;
}

Effect Layers(const std::vector<std::string>& names) {
    Effect effect;
    effect.layers.clear();
    for (const std::string& name : names) {
        Layer layer;
        layer.name = name;
        effect.layers.push_back(layer);
    }
    return effect;
}

class StrangerFiles : public ::testing::Test {
protected:
    StrangerFiles() {
        std::filesystem::create_directories(dir / "config");
        std::filesystem::create_directories(dir / "game");
    }
    BoundedResult Run(std::vector<std::string> args, ProcessBounds bounds = {}) {
        bounds.deadlineSeconds = kDeadlineSeconds;
        // -check reads the game folder it is given, never the machine's.
        if (args.size() > 1 && args[1] == "-check") {
            args.push_back("-gamedir");
            args.push_back(dir / "game");
        }
        BoundedResult r = RunBounded(
            VEXLUME_EXECUTABLE, args, dir.path().string(),
            {{"XDG_CONFIG_HOME", dir / "config"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
            bounds);
        EXPECT_FALSE(r.endedAtDeadline) << "no end within " << kDeadlineSeconds << " s";
        return r;
    }
    // An old file at `name` that a refused command must leave as it was.
    std::string OldFile(const std::string& name) {
        const std::string bytes = "// the map's own script, kept\r\n" + std::string(6000, 'x');
        WriteBytes(dir / name, bytes);
        return bytes;
    }
    TempDir dir;
};

// 1. Layers multiply the particle limit: eleven layers of a million each
// are refused as the bound says, before any particle is drawn.
TEST_F(StrangerFiles, LayersPastTheEffectsParticleBoundAreRefused) {
    Effect effect;
    effect.layers.clear();
    for (int i = 0; i < 11; ++i) {
        Layer layer;
        layer.name = "Layer " + std::to_string(i + 1);
        layer.emitter.particleCount = 1000000;
        effect.layers.push_back(layer);
    }
    const std::string bytes = EffectFileBytes(effect);
    ASSERT_LT(bytes.size(), 4096u);
    WriteBytes(dir / "fx.vxl", bytes);
    const std::string old = OldFile("fx.shader");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"fx.vxl", "-check"},
                                                 {"fx.vxl", "-shader", "fx.shader"},
                                                 {"fx.vxl", "-prefab", "fx.shader"}}) {
        const BoundedResult r = Run(args);
        EXPECT_EQ(r.status, 1) << args[1];
        EXPECT_EQ(r.err, "vexlume: " + (dir / "fx.vxl") +
                             ": Its layers hold more than 1,000,000 particles together, the most "
                             "an effect holds (the game holds a few thousand shaders, one a "
                             "particle).\n")
            << args[1];
        EXPECT_LT(r.peakKiB, kPeakKiB) << args[1];
    }
    EXPECT_TRUE(ReadBytes(dir / "fx.shader") == old) << "the old file changed";
    EXPECT_EQ(ReadBytes(dir / "fx.vxl"), bytes);
}

// 1. A command the system refuses memory says so and exits 2: the largest
// effect the bound allows, under a limit it cannot be drawn in.
TEST_F(StrangerFiles, AFailedAllocationIsSaidWithStatusTwo) {
    Effect effect;
    effect.layers.front().emitter.particleCount = 1000000;
    WriteBytes(dir / "fx.vxl", EffectFileBytes(effect));
    const std::string old = OldFile("fx.shader");
    // Room for the program and its libraries, not for a million particles.
    ProcessBounds tight;
    tight.addressSpace = rlim_t{160} << 20;
    const BoundedResult r = Run({"fx.vxl", "-check"}, tight);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("memory"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind("vexlume: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(ReadBytes(dir / "fx.shader") == old);
}

// 2. A FIFO where a file is expected: no wait, a clear refusal.
TEST_F(StrangerFiles, AFifoIsNeverWaitedFor) {
    ASSERT_EQ(::mkfifo((dir / "fx.vxl").c_str(), 0600), 0);
    const std::string old = OldFile("fx.shader");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"fx.vxl", "-check"}, {"fx.vxl", "-shader", "fx.shader"}}) {
        const BoundedResult r = Run(args);
        EXPECT_EQ(r.status, 1) << args[1];
        EXPECT_EQ(r.err, "vexlume: " + (dir / "fx.vxl") +
                             ": It is not a regular file (a pipe, a device or a socket): Vexlume "
                             "opens only files.\n");
    }
    EXPECT_TRUE(ReadBytes(dir / "fx.shader") == old) << "the old file changed";

    // Pipes in the game folder: an archive and a texture.
    std::filesystem::create_directories(dir / "game/textures/vx");
    ASSERT_EQ(::mkfifo((dir / "game/pak0.pk3").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "game/textures/vx/pipe.tga").c_str(), 0600), 0);
    Effect piped;
    piped.layers.front().emitter.texture = "textures/vx/pipe.tga";
    WriteBytes(dir / "piped.vxl", EffectFileBytes(piped));
    const BoundedResult check = Run({"piped.vxl", "-check"});
    EXPECT_EQ(check.status, 3);
    EXPECT_NE(check.out.find("error: Missing texture textures/vx/pipe.tga"), std::string::npos)
        << check.out;

    // An export into a pipe that no program reads.
    WriteBytes(dir / "real.vxl", EffectFileBytes(Effect{}));
    ASSERT_EQ(::mkfifo((dir / "out.shader").c_str(), 0600), 0);
    const BoundedResult r = Run({"real.vxl", "-shader", "out.shader"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vexlume: File writing failed. No program is reading from " +
                         (dir / "out.shader") + " (a pipe): nothing was written.\n");
}

// 2. A settings store that is a FIFO: every command would wait in its open.
TEST_F(StrangerFiles, ASettingsStoreThatIsAFifoIsLeftAlone) {
    std::filesystem::create_directories(dir / "config/Tandrel");
    ASSERT_EQ(::mkfifo((dir / "config/Tandrel/Vexlume.conf").c_str(), 0600), 0);
    WriteBytes(dir / "fx.vxl", EffectFileBytes(Effect{}));
    const BoundedResult r = Run({"fx.vxl", "-shader", "fx.shader"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "vexlume: " + (dir / "config/Tandrel/Vexlume.conf") +
                         " (or its lock) is not a regular file: the settings start from their "
                         "defaults and are not kept in this run.\n");
    EXPECT_NE(ReadBytes(dir / "fx.shader").find("textures/mymap/myeffect_1"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "config/Tandrel/Vexlume.conf").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the store was replaced";
}

// 3. Bytes of 0x80 and above: the game's parser takes them for blanks.
TEST_F(StrangerFiles, NamesOutsideAsciiAreRefusedOrWrittenWithout) {
    const std::string old = OldFile("fx.shader");
    struct Case {
        const char* what;
        std::string mapFolder;
        std::string effectName;
        const char* field;
    };
    for (const Case& c : {Case{"effect name", "mymap", "vxeff\xc3\xa9", "effect name"},
                          Case{"Latin-1 map folder", "m\xe9s", "fx", "map folder"}}) {
        Effect effect;
        effect.layers.front().emitter.mapDir = c.mapFolder;
        effect.layers.front().emitter.effectName = c.effectName;
        WriteBytes(dir / "fx.vxl", EffectFileBytes(effect));
        const std::string message = std::string("The ") + c.field +
                                    " cannot contain a character outside plain ASCII (an "
                                    "accented letter, say): the game reads it as a blank and "
                                    "would not read the shader file.";
        const BoundedResult shader = Run({"fx.vxl", "-shader", "fx.shader"});
        EXPECT_EQ(shader.status, 2) << c.what;
        EXPECT_EQ(shader.err, "vexlume: " + message + "\n") << c.what;
        const BoundedResult check = Run({"fx.vxl", "-check"});
        EXPECT_EQ(check.status, 3) << c.what;
        EXPECT_NE(check.out.find("error: " + message + "\n"), std::string::npos) << check.out;
    }
    EXPECT_TRUE(ReadBytes(dir / "fx.shader") == old) << "the old file changed";

    // A layer's name is written without them, one "_" a character, and said.
    WriteBytes(dir / "layers.vxl", EffectFileBytes(Layers({"Flames", "Fum\xc3\xa9\x65"})));
    const BoundedResult r = Run({"layers.vxl", "-shader", "layers.shader"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string script = ReadBytes(dir / "layers.shader");
    EXPECT_NE(script.find("textures/mymap/myeffect_Fum_e_1\r\n"), std::string::npos);
    for (unsigned char c : script) ASSERT_LT(c, 0x80) << "a byte the game reads as a blank";
    const BoundedResult check = Run({"layers.vxl", "-check"});
    EXPECT_NE(check.out.find("note: Layer \"Fum\xc3\xa9\x65\": the layer's shaders are named with "
                             "\"Fum_e\""),
              std::string::npos)
        << check.out;
}

// 4. A shader list that links out of the scripts folder is not written
// through.
TEST_F(StrangerFiles, AShaderListLinkingOutOfTheScriptsFolderIsNotWritten) {
    std::filesystem::create_directories(dir / "scripts");
    const std::string elsewhere = "a downloaded pack's file\n";
    WriteBytes(dir / "elsewhere.txt", elsewhere);
    std::filesystem::create_symlink(dir / "elsewhere.txt", dir / "scripts/shaderlist.txt");
    WriteBytes(dir / "fx.vxl", EffectFileBytes(Effect{}));
    const BoundedResult r = Run({"fx.vxl", "-shader", "scripts/fx.shader", "-shaderlist"});
    EXPECT_EQ(ReadBytes(dir / "elsewhere.txt"), elsewhere);
    EXPECT_EQ(r.err, "vexlume: The shader list " + (dir / "scripts/shaderlist.txt") +
                         " could not be updated. " + (dir / "scripts/shaderlist.txt") +
                         " is a link to " + (dir / "elsewhere.txt") +
                         ", outside the scripts folder: Vexlume does not write through it. Put "
                         "the list itself in the scripts folder.\n");
    // The script itself stands, as with any list that cannot be updated.
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "scripts/shaderlist.txt"));
}

// 5. Four million empty layer records: read up to the effect's bound, the
// damage said as a count with the first few, on one short line.
TEST_F(StrangerFiles, AnEndlessListOfDamagedLayersIsReadToTheBound) {
    std::string records;
    const std::uint32_t count = 4000000;
    std::string payload = U32(count);
    payload.append(std::size_t{count} * 4, '\0');  // each record of no bytes
    const std::string fields = U16(7) + U32(static_cast<std::uint32_t>(payload.size())) + payload;
    const std::string bytes = EffectWithFields(fields);
    WriteBytes(dir / "fx.vxl", bytes);
    const BoundedResult r = Run({"fx.vxl", "-shader", "fx.shader"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "vexlume: Some of the effect's layers were left out: layer 2 was left out: its "
              "parameters are garbled; layer 3 was left out: its parameters are garbled; layer 4 "
              "was left out: its parameters are garbled; and 997 more (1,000 in all).\n");
    EXPECT_LT(r.peakKiB, kPeakKiB);
    const BoundedResult check = Run({"fx.vxl", "-check"});
    EXPECT_EQ(check.status, 3);
    EXPECT_LT(check.peakKiB, kPeakKiB);
    EXPECT_EQ(ReadBytes(dir / "fx.vxl"), bytes);
}

// 6. A name past the editor's limit is cut as the editor would take it, and
// said; -check makes it an error, as any loss on opening.
TEST_F(StrangerFiles, ALayerNamePastTheEditorsLimitIsCutAndSaid) {
    const std::string huge(1 << 20, 'n');
    const std::string bytes = EffectWithFields(LayerList(1, {Record(Emitter{}, huge)}));
    WriteBytes(dir / "fx.vxl", bytes);
    const BoundedResult r = Run({"fx.vxl", "-shader", "fx.shader"});
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 300);
    const std::string cut(32, 'n');
    EXPECT_EQ(r.err,
              "vexlume: Layer names longer than the editor takes were cut: layer 2's name "
              "of 1,048,576 bytes was cut to \"" +
                  cut + "\".\n");
    EXPECT_NE(ReadBytes(dir / "fx.shader").find("textures/mymap/myeffect_" + cut + "_1\r\n"),
              std::string::npos);
    const BoundedResult check = Run({"fx.vxl", "-check"});
    EXPECT_EQ(check.status, 3);
    EXPECT_NE(check.out.find("error: Layer names longer than the editor takes were cut"),
              std::string::npos);
}

// 7. What an export refuses is an error of the Check.
TEST_F(StrangerFiles, TheCheckFailsWhatTheExportsRefuse) {
    WriteBytes(dir / "fx.vxl", EffectFileBytes(Layers({"Flames", "Smoke", "smoke"})));
    const std::string refusal =
        "Layers \"Smoke\" and \"smoke\" would give their shaders the same names: the game would "
        "draw one layer's shaders for both. Rename one of them.";
    for (const char* exportSwitch : {"-shader", "-prefab"}) {
        const BoundedResult r = Run({"fx.vxl", exportSwitch, "out"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "vexlume: " + refusal + "\n");
    }
    const BoundedResult check = Run({"fx.vxl", "-check"});
    EXPECT_EQ(check.status, 3);
    EXPECT_NE(check.out.find("error: " + refusal + "\n"), std::string::npos) << check.out;
}

// 8. -check reads each texture once, however many layers draw it: the
// archive is opened as often for forty layers as for one.
TEST_F(StrangerFiles, EachTextureIsReadOnce) {
    GameFolder game;
    game.Archive("pak0.pk3", {{"textures/vx/big.tga", TgaOf(Pattern(64, 64))}});
    const std::string pk3 = game.Path() + "/pak0.pk3";
    auto opens = [&](int layers) {
        Effect effect;
        effect.layers.clear();
        for (int i = 0; i < layers; ++i) {
            Layer layer;
            layer.name = "Layer " + std::to_string(i + 1);
            layer.emitter.texture = "textures/vx/big.tga";
            effect.layers.push_back(layer);
        }
        WriteBytes(dir / "fx.vxl", EffectFileBytes(effect));
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // Its closes watched too: two opens are then never the last two
        // events of the queue, which the system would merge into one.
        EXPECT_GE(::inotify_add_watch(watch, pk3.c_str(), IN_OPEN | IN_CLOSE), 0);
        const BoundedResult r = RunBounded(
            VEXLUME_EXECUTABLE, {"fx.vxl", "-check", "-gamedir", game.Path()}, dir.path().string(),
            {{"XDG_CONFIG_HOME", dir / "config"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
            {0, kDeadlineSeconds});
        EXPECT_FALSE(r.endedAtDeadline);
        EXPECT_EQ(r.out.find("Missing texture"), std::string::npos) << r.out;
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(watch, buffer, sizeof buffer);
            if (got <= 0) break;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_OPEN) != 0) ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        ::close(watch);
        return count;
    };
    const int one = opens(1);
    EXPECT_GT(one, 0);
    EXPECT_EQ(opens(40), one);
}

// A zip archive of one entry, deflated, whose sizes are told by the caller:
// the archive may claim what its data cannot hold.
std::string LyingArchive(const std::string& name, const std::string& packed,
                         std::uint32_t claimedSize) {
    const auto n = static_cast<std::uint16_t>(name.size());
    const auto packedSize = static_cast<std::uint32_t>(packed.size());
    std::string local = U32(0x04034b50) + U16(20) + U16(0) + U16(8) + U16(0) + U16(0) + U32(0) +
                        U32(packedSize) + U32(claimedSize) + U16(n) + U16(0) + name + packed;
    const std::string central = U32(0x02014b50) + U16(20) + U16(20) + U16(0) + U16(8) + U16(0) +
                                U16(0) + U32(0) + U32(packedSize) + U32(claimedSize) + U16(n) +
                                U16(0) + U16(0) + U16(0) + U16(0) + U32(0) + U32(0) + name;
    return local + central + U32(0x06054b50) + U16(0) + U16(0) + U16(1) + U16(1) +
           U32(static_cast<std::uint32_t>(central.size())) +
           U32(static_cast<std::uint32_t>(local.size())) + U16(0);
}

// 14. A pk3 of some bytes that claims hundreds of megabytes for a texture:
// no room is taken for the claim.
TEST_F(StrangerFiles, AnArchivesClaimedSizesAreNotTrusted) {
    GameFolder game;
    // An empty deflate block, claimed to unpack to 200 MB.
    const std::string pk3 =
        LyingArchive("textures/vx/lie.tga", std::string("\x03\x00", 2), 200u << 20);
    ASSERT_LT(pk3.size(), 200u);
    game.Loose("pak0.pk3", pk3);
    game.Loose("textures/vx/true.tga", TgaOf(Pattern(8, 8)));
    auto check = [&](const std::string& texture) {
        Effect effect;
        effect.layers.front().emitter.texture = texture;
        WriteBytes(dir / "fx.vxl", EffectFileBytes(effect));
        const BoundedResult r = RunBounded(
            VEXLUME_EXECUTABLE, {"fx.vxl", "-check", "-gamedir", game.Path()}, dir.path().string(),
            {{"XDG_CONFIG_HOME", dir / "config"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
            {0, kDeadlineSeconds});
        EXPECT_FALSE(r.endedAtDeadline);
        return r;
    };
    const BoundedResult truthful = check("textures/vx/true.tga");
    const BoundedResult lying = check("textures/vx/lie.tga");
    EXPECT_EQ(lying.status, 3);
    EXPECT_NE(lying.out.find("its archive claims more bytes for it than its data can hold"),
              std::string::npos)
        << lying.out;
    // Within a few megabytes of an 8 by 8 texture's check.
    EXPECT_LT(lying.peakKiB, truthful.peakKiB + 32 * 1024);
}

// 9. A value past the editor's range is an error of the Check.
TEST_F(StrangerFiles, AValuePastTheEditorsRangeIsAnErrorOfTheCheck) {
    Effect effect;
    effect.layers.front().emitter.area = AreaShape::Box;
    effect.layers.front().emitter.areaSize[0] = 1e30f;
    WriteBytes(dir / "fx.vxl", EffectFileBytes(effect));
    const BoundedResult check = Run({"fx.vxl", "-check"});
    EXPECT_EQ(check.status, 3);
    EXPECT_NE(check.out.find("error: Area Width or Radius is 1e+30, outside the editor's range of "
                             "0 to "),
              std::string::npos)
        << check.out;
}

// 10. Records the file does not count, or a second list: named, not dropped
// without a word.
TEST_F(StrangerFiles, LayersLeftOutAreNamed) {
    const std::string smoke = Record(Emitter{}, "Smoke");
    const std::string sparks = Record(Emitter{}, "Sparks");
    const std::string glow = Record(Emitter{}, "Glow");
    struct Case {
        const char* what;
        std::string fields;
        std::string said;
    };
    const Case cases[] = {
        {"a count smaller than the records", LayerList(1, {smoke, sparks, glow}),
         "vexlume: Some of the effect's layers were left out: 2 layer records past the 1 the "
         "list counts were left out: \"Sparks\", \"Glow\".\n"},
        {"a second list", LayerList(1, {smoke}) + LayerList(2, {sparks, glow}),
         "vexlume: Some of the effect's layers were left out: 2 layer records of a second list "
         "of layers were left out: \"Sparks\", \"Glow\".\n"},
    };
    for (const Case& c : cases) {
        WriteBytes(dir / "fx.vxl", EffectWithFields(c.fields));
        const BoundedResult r = Run({"fx.vxl", "-shader", "fx.shader"});
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_EQ(r.err, c.said) << c.what;
        const std::string script = ReadBytes(dir / "fx.shader");
        EXPECT_NE(script.find("myeffect_Smoke_1"), std::string::npos) << c.what;
        EXPECT_EQ(Run({"fx.vxl", "-check"}).status, 3) << c.what;
    }
}

// 11. Writing nothing of the effect is a refusal, the old script kept.
TEST_F(StrangerFiles, AnExportOfEveryLayerHiddenIsRefused) {
    Effect effect = Layers({"Flames", "Smoke"});
    for (Layer& layer : effect.layers) layer.hidden = true;
    WriteBytes(dir / "fx.vxl", EffectFileBytes(effect));
    const std::string old = OldFile("fx.shader");
    const std::string refusal =
        "Every layer of the effect is hidden, so the export would hold none of it: show a layer "
        "first.";
    for (const char* exportSwitch : {"-shader", "-prefab"}) {
        const BoundedResult r = Run({"fx.vxl", exportSwitch, "fx.shader"});
        EXPECT_EQ(r.status, 2) << exportSwitch;
        EXPECT_EQ(r.err, "vexlume: " + refusal + "\n");
    }
    EXPECT_TRUE(ReadBytes(dir / "fx.shader") == old) << "the old file changed";
    // -layer still writes a hidden layer by its name.
    EXPECT_EQ(Run({"fx.vxl", "-shader", "fx.shader", "-layer", "Smoke"}).status, 0);
}

// 12. Control characters from a file never reach the terminal raw.
TEST_F(StrangerFiles, ControlCharactersArePrintedEscaped) {
    Effect effect = Layers({"Flames", "\x1b]0;owned\x07", "x\xc2\x9b"});
    effect.layers[1].hidden = true;
    effect.layers[2].emitter.texture = "textures/\x1b[2Jgone.tga";
    WriteBytes(dir / "fx.vxl", EffectFileBytes(effect));
    const BoundedResult shader = Run({"fx.vxl", "-shader", "fx.shader", "-layer", "Flames"});
    const BoundedResult missing = Run({"fx.vxl", "-shader", "fx.shader", "-layer", "Nope"});
    const BoundedResult check = Run({"fx.vxl", "-check"});
    for (const std::string& text : {shader.err, missing.err, check.out, check.err}) {
        for (unsigned char c : text) ASSERT_TRUE(c >= 0x20 || c == '\n') << text;
        EXPECT_EQ(text.find("\xc2\x9b"), std::string::npos) << text;
    }
    EXPECT_NE(missing.err.find("\"\\x1B]0;owned\\x07\", \"x\\xC2\\x9B\""), std::string::npos)
        << missing.err;
    EXPECT_NE(check.out.find("\\x1B[2Jgone"), std::string::npos) << check.out;
}

// 13. Messages that say what happened.
TEST_F(StrangerFiles, MessagesSayWhatHappened) {
    WriteBytes(dir / "fx.vxl", EffectFileBytes(Effect{}));
    const BoundedResult folder = Run({"fx.vxl", "-shader", "sub/x.shader"});
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.err, "vexlume: File writing failed. The folder of " + (dir / "sub/x.shader") +
                              " does not exist: create it first.\n");
    const BoundedResult system = Run({"fx.vxl", "-shader", "/proc/self/mem"});
    EXPECT_EQ(system.status, 2);
    EXPECT_EQ(system.err,
              "vexlume: File writing failed. /proc/self/mem is one of the system's own "
              "files, not one Vexlume writes.\n");
    // One picture is PNG: a name asking for JPEG is refused before anything
    // is drawn (no display needed to say so).
    const BoundedResult jpeg = Run({"fx.vxl", "-render", "x.jpg"});
    EXPECT_EQ(jpeg.status, 2);
    EXPECT_EQ(jpeg.err,
              "vexlume: -render writes one picture as PNG, but \"x.jpg\" asks for .jpg: "
              "name it NAME.png (an animated WebP or numbered frames need -duration).\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "x.jpg"));
}

// 15. A target another write holds is refused, not mixed.
TEST_F(StrangerFiles, ATargetAnotherWriteHoldsIsRefused) {
    WriteBytes(dir / "fx.vxl", EffectFileBytes(Effect{}));
    const std::string old = OldFile("fx.shader");
    const int held = ::open((dir / "fx.shader").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const BoundedResult r = Run({"fx.vxl", "-shader", "fx.shader"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vexlume: File writing failed. " + (dir / "fx.shader") +
                         " is being written by another export or save: it was left as it was.\n");
    EXPECT_TRUE(ReadBytes(dir / "fx.shader") == old) << "the old file changed";
    ::close(held);
    EXPECT_EQ(Run({"fx.vxl", "-shader", "fx.shader"}).status, 0);
}

}  // namespace
