/*
 * Tests that PlaceIntoMap puts the effect's func_group into a map file on disk. Each case writes
 * map text to room.map in a temporary folder and places the effect at a point. It then reads the
 * file back and checks that the bytes outside the group are unchanged and that the group uses the
 * map's line ends. The group's brushes must read back closed, with their sixth face centred on the
 * point. A map that cannot take the group must throw MapRefusedError, and a failing file system
 * must throw FileException; in both cases the file is left byte for byte and nothing is left
 * beside it.
 */
#include "core/intomap/into_map.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "core/document/particle_doc.h"
#include "core/intomap/effect_group.h"
#include "core/io/file_exception.h"
#include "core/mapfile/brush_reading.h"
#include "effect_fixtures.h"
#include "faulty_file_system.h"
#include "test_support.h"

namespace {

using namespace vexlume::test;
using vexlume::BrushFormat;

// Pieces of map text, with LF line ends (a case may turn them to CR LF).
const std::string kWorld =
    "// Game: Quake III Arena\n"
    "{\n"
    "\"classname\" \"worldspawn\"\n"
    "\"message\" \"a { brace } in a text // not a comment\"\n";
// One brush in axial form: each side is three points, a texture name, then numbers; a map holding
// it reports BrushFormat::Axial.
const std::string kAxialBrush =
    "// brush 0\n"
    "{\n"
    "( -64 -64 -16 ) ( -64 -63 -16 ) ( -64 -64 -15 ) base_wall/concrete 0 0 0 0.5 0.5 0 0 0\n"
    "( 64 64 16 ) ( 64 64 17 ) ( 64 65 16 ) base_wall/concrete 16 -8 90 0.25 0.25 134217728 0 "
    "0\n"
    "( -64 -64 -16 ) ( -63 -64 -16 ) ( -64 -64 -15 ) base_wall/concrete 0 0 0 0.5 0.5 0 0 0\n"
    "( 64 64 16 ) ( 64 65 16 ) ( 65 64 16 ) base_wall/concrete 0 0 0 0.5 0.5 0 0 0\n"
    "}\n";
// A brushDef block, where each side carries a texture matrix in parentheses before its texture
// name; a map holding it reports BrushFormat::Primitives.
const std::string kPrimitiveBrush =
    "{\n"
    "brushDef\n"
    "{\n"
    "( -64 -64 -16 ) ( -64 -63 -16 ) ( -64 -64 -15 ) ( ( 0.0078125 0 0 ) ( 0 0.0078125 0 ) ) "
    "base_wall/concrete 0 0 0\n"
    "( 64 64 16 ) ( 64 64 17 ) ( 64 65 16 ) ( ( 0.0078125 0 0 ) ( 0 0.0078125 0 ) ) "
    "base_wall/concrete 0 0 0\n"
    "}\n"
    "}\n";
// A patch has no brush sides, so it says nothing of the format: with patches alone the result is
// Axial with formatChosen set.
const std::string kPatch =
    "{\n"
    "patchDef2\n"
    "{\n"
    "base_wall/metal\n"
    "( 3 3 0 0 0 )\n"
    "(\n"
    "( ( 0 0 0 0 0 ) ( 0 64 0 0 1 ) ( 0 128 0 0 2 ) )\n"
    "( ( 64 0 0 1 0 ) ( 64 64 32 1 1 ) ( 64 128 0 1 2 ) )\n"
    "( ( 128 0 0 2 0 ) ( 128 64 0 2 1 ) ( 128 128 0 2 2 ) )\n"
    ")\n"
    "}\n"
    "}\n";
// A point entity after the world, so an appended group must follow it and a replaced one must
// leave it in place.
const std::string kLight =
    "{\n\"classname\" \"light\"\n\"origin\" \"0 0 128\"\n\"light\" \"300\"\n}\n";
// A group keyed to this very effect, which placing replaces; it has no final line end, so cases
// using it put "\n" in their after part.
const std::string kOurOldGroup =
    "{\n\"classname\" \"func_group\"\n\"vexlume_effect\" \"mymap/myeffect\"\n"
    "// Particle 1\n{\n( 1 2 3 ) ( 4 5 6 ) ( 7 8 10 ) mymap/myeffect_1 0 0 0 0.5 0.5 0 0 0\n"
    "}\n}";
// A group keyed to another effect; it is kept and the new group is appended after it.
const std::string kOtherGroup =
    "{\n\"classname\" \"func_group\"\n\"vexlume_effect\" \"mymap/torch\"\n"
    "{\n( 1 2 3 ) ( 4 5 6 ) ( 7 8 10 ) mymap/torch_1 0 0 0 0.5 0.5 0 0 0\n}\n}\n";

// Puts a CR before every LF; only LF-only text is passed in, since existing CR LF pairs would gain
// a second CR.
std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

// SetUp makes three particles, which is why every placed group reads back as exactly three
// brushes, textured _1 to _3.
class IntoMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.OnNewDocument();
        Edit(doc)->particleCount = 3;
        doc.GenerateParticles();
    }
    // Overwrites room.map with `text` and places the effect through the document's own file
    // system.
    vexlume::IntoMapResult Place(const std::string& text, const double (&at)[3]) {
        WriteBytes(path, text);
        return vexlume::PlaceIntoMap(doc.GetEffect(), path, at, doc.FileSystemInUse());
    }
    TempDir dir;
    std::string path = dir / "room.map";
    EffectDocument doc;
};

// The maps a map maker has: the result keeps every byte outside the group;
// the group is the effect's, in the map's format and line ends, the
// emitter where asked.
TEST_F(IntoMapTest, TheGroupGoesInAndNothingElseChanges) {
    // The map is split into before, old and after, so the check can cut the placed group out as
    // whatever lies between before and after.
    struct Case {
        const char* name;
        std::string before;  // the map's bytes before the group's place
        std::string old;     // an earlier group of the effect, replaced
        std::string after;   // the map's bytes after it
        BrushFormat format;
        bool crlf;
        bool formatChosen;
    };
    const std::string axialWorld = kWorld + kAxialBrush + "}\n";
    const Case cases[] = {
        {"axial", axialWorld + kLight, "", "", BrushFormat::Axial, false, false},
        {"brush primitives", kWorld + kPrimitiveBrush + "}\n", "", "", BrushFormat::Primitives,
         false, false},
        {"with patches", kWorld + kPatch + kAxialBrush + kPatch + "}\n", "", "", BrushFormat::Axial,
         false, false},
        {"patches alone", kWorld + kPatch + "}\n", "", "", BrushFormat::Axial, false, true},
        {"an earlier group of this effect", axialWorld, kOurOldGroup, "\n" + kLight,
         BrushFormat::Axial, false, false},
        {"another effect's group", axialWorld + kOtherGroup, "", "", BrushFormat::Axial, false,
         false},
        {"CR LF line ends", Crlf(kWorld + kPrimitiveBrush + "}\n" + kLight), "", "",
         BrushFormat::Primitives, true, false},
        {"an earlier group, CR LF", Crlf(axialWorld), Crlf(kOurOldGroup), Crlf("\n" + kLight),
         BrushFormat::Axial, true, false},
        {"no line end at the end", kWorld + kAxialBrush + "}", "", "", BrushFormat::Axial, false,
         false},
        // A text editor's byte order mark: passed over, kept.
        {"a UTF-8 byte order mark", "\xEF\xBB\xBF" + axialWorld, "", "", BrushFormat::Axial, false,
         false},
        {"tabs, comments and odd blanks",
         "\t{\t// worldspawn\n\"classname\"\t\"worldspawn\" /* a\n} */\n" + kAxialBrush + "}\f\n\v",
         "", "", BrushFormat::Axial, false, false},
        {"an earlier group, its class in capitals", axialWorld,
         "{\n\"classname\" \"Func_Group\"\n\"vexlume_effect\" \"mymap/myeffect\"\n}", "\n",
         BrushFormat::Axial, false, false},
        {"an effect whose name begins with this one's",
         axialWorld + "{\n\"classname\" \"func_group\"\n\"vexlume_effect\" "
                      "\"mymap/myeffect2\"\n}\n{\n\"classname\" \"func_group\"\n"
                      "\"vexlume_effect\" \"mymap/myeffect \"\n}\n",
         "", "", BrushFormat::Axial, false, false},
    };
    // The fractional z, checked to 1e-6, shows the point is carried into the brushes without
    // rounding.
    const double at[3] = {512.0, -128.0, 40.5};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string original = c.before + c.old + c.after;
        const vexlume::IntoMapResult result = Place(original, at);
        EXPECT_EQ(result.format, c.format);
        EXPECT_EQ(result.formatChosen, c.formatChosen);
        // A replacement is reported only for the cases whose map held an earlier group of this
        // effect.
        EXPECT_EQ(result.replaced, !c.old.empty());

        const std::string placed = ReadBytes(path);
        ASSERT_EQ(placed.substr(0, c.before.size()), c.before);
        ASSERT_GE(placed.size(), c.before.size() + c.after.size());
        ASSERT_EQ(placed.substr(placed.size() - c.after.size()), c.after);
        // For example, in "an earlier group of this effect" before is the world, after is "\n"
        // plus the light, and the group is what now stands where kOurOldGroup stood.
        std::string group =
            placed.substr(c.before.size(), placed.size() - c.before.size() - c.after.size());
        const std::string end = c.crlf ? "\r\n" : "\n";
        // An appended group gets a line end of its own after it, and one before it when the map's
        // last byte was not a line end, as in "no line end at the end"; both are stripped here.
        if (c.old.empty()) {
            // Appended on lines of its own.
            if (!c.before.empty() && c.before.back() != '\n') {
                ASSERT_EQ(group.substr(0, end.size()), end);
                group.erase(0, end.size());
            }
            ASSERT_EQ(group.substr(group.size() - end.size()), end);
            group.erase(group.size() - end.size());
        }
        // Every line end the map's own.
        for (std::size_t i = 0; i < group.size(); ++i)
            if (group[i] == '\n') {
                // The i > 0 test keeps the check from reading before the start, and an LF at
                // position 0 counts as having no CR.
                ASSERT_EQ(i > 0 && group[i - 1] == '\r', c.crlf) << i;
            }
        // rfind with position 0 matches only at the start, so this is a starts-with test: the
        // class, then the effect's key, each on its own line.
        EXPECT_EQ(group.rfind("{" + end + "\"classname\" \"func_group\"" + end +
                                  "\"vexlume_effect\" \"mymap/myeffect\"" + end,
                              0),
                  0u);
        EXPECT_EQ(group.back(), '}');

        std::string problem;
        // The brushes are read back in the format the map was expected to report; an empty problem
        // means the text parsed.
        const std::vector<ReadBrush> brushes =
            ReadBrushes(group, c.format == BrushFormat::Axial, problem);
        EXPECT_EQ(problem, "");
        ASSERT_EQ(brushes.size(), 3u);
        for (std::size_t b = 0; b < brushes.size(); ++b) {
            ASSERT_TRUE(IsClosed(brushes[b]));
            // Brush b belongs to particle b + 1, because the texture suffixes count from 1.
            EXPECT_EQ(brushes[b].sides[5].texture, "mymap/myeffect_" + std::to_string(b + 1));
            // The sixth face of every brush is centred on the placement point.
            const Corner middle = MiddleOf(FaceOf(brushes[b], 5));
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(middle.v[k], at[k], 1e-6);
        }
    }
}

// A second placing replaces the first and leaves the map as one placing
// would: the group is found by its key, wherever it went.
TEST_F(IntoMapTest, PlacingTwiceEqualsPlacingOnce) {
    const std::string original = kWorld + kAxialBrush + "}\n" + kLight;
    const double first[3] = {0, 0, 0};
    const double second[3] = {-300, 20, 8};
    // The first placing, at the origin, is the state that the second call must replace.
    Place(original, first);
    const std::string once = ReadBytes(path);
    const vexlume::IntoMapResult again =
        vexlume::PlaceIntoMap(doc.GetEffect(), path, second, doc.FileSystemInUse());
    // The second placing finds the group that the first one put in, by its key.
    EXPECT_TRUE(again.replaced);
    Place(original, second);
    const std::string direct = ReadBytes(path);
    // The two points differ, so the two files must differ too; otherwise the final comparison
    // would prove nothing.
    EXPECT_NE(once, direct);
    // Restoring the once-placed file and placing at the second point must give exactly the file
    // that a single placing there gives.
    WriteBytes(path, once);
    vexlume::PlaceIntoMap(doc.GetEffect(), path, second, doc.FileSystemInUse());
    EXPECT_EQ(ReadBytes(path), direct);
}

// Maps that cannot take the group are refused with where and why, and left
// byte for byte as they were.
TEST_F(IntoMapTest, MapsThatCannotBeReadAreRefusedAndLeftAlone) {
    const struct {
        const char* name;
        std::string text;
        // Only a fragment of the refusal's message, searched for anywhere in it.
        std::string says;
    } cases[] = {
        {"empty", "", "line 1: the text holds no entity: not a map"},
        {"comments alone", "// nothing\n\n", "the text holds no entity"},
        {"an entity never closed", kWorld + kAxialBrush,
         "line 2: the entity begun here is never closed"},
        {"a side cut short", kWorld + "{\n( 0 0 0 ) ( 1 0 0 ) common/caulk 0 0 0 0.5 0.5\n}\n}\n",
         "line 6: common/caulk where ( of a side's point should be"},
        {"both formats", kWorld + kAxialBrush + kPrimitiveBrush + "}\n",
         "a brush in brush primitives after brushes in axial: the map compiler refuses"},
        {"Doom 3's brushes", kWorld + "{\nbrushDef3\n{\n}\n}\n}\n", "brushDef3"},
        {"Valve 220",
         kWorld + "{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) tex [ 1 0 0 0 ] [ 0 1 0 0 ] 0 1 1\n}\n}\n",
         "Valve 220"},
        {"a text not closed", "{\n\"classname\" \"worldspawn\n}\n",
         "line 2: a text in double quotes"},
        {"two groups of the effect", kWorld + "}\n" + kOurOldGroup + "\n" + kOurOldGroup + "\n",
         "the map holds 2 groups of the effect \"mymap/myeffect\""},
        {"a stray word", kWorld + "}\nworldspawn\n", "line 6: worldspawn where an entity should"},
        // A compiled map picked by mistake: its bytes said readably.
        {"a binary file", std::string("IBSP.\0\0\0\x90\0", 10),
         "line 1: IBSP.\\x00\\x00\\x00\\x90\\x00 where an entity should begin with {"},
        // Replacing the entity that carries the key would take the map's
        // own brushes with it.
        {"the effect's key on the worldspawn",
         kWorld + "\"vexlume_effect\" \"mymap/myeffect\"\n" + kAxialBrush + "}\n",
         "the entity carrying \"vexlume_effect\" \"mymap/myeffect\" is a \"worldspawn\", not "
         "the func_group"},
        {"the effect's group turned into a door",
         kWorld + "}\n{\n\"classname\" \"func_door\"\n\"vexlume_effect\" \"mymap/myeffect\"\n" +
             kAxialBrush + "}\n",
         "is a \"func_door\", not the func_group"},
    };
    const double at[3] = {0, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, c.text);
        try {
            vexlume::PlaceIntoMap(doc.GetEffect(), path, at, doc.FileSystemInUse());
            // Reached only when the call returns instead of throwing.
            ADD_FAILURE() << "not refused";
        } catch (const vexlume::MapRefusedError& e) {
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.Message();
            // Every refusal names the map's path at its start and says at its end that the map was
            // not touched.
            EXPECT_EQ(e.Message().rfind("The map " + path + " cannot take the effect: ", 0), 0u);
            EXPECT_NE(e.Message().find("The map was left as it was."), std::string::npos);
        }
        // The map is untouched, and room.map is the only entry in the folder, so no temporary or
        // backup file is left.
        EXPECT_EQ(ReadBytes(path), c.text);
        EXPECT_EQ(ListFolder(dir.path()).size(), 1u);  // nothing left beside it
    }
}

// A write that fails on the way, or a map that is not there, leaves
// everything as it was.
TEST_F(IntoMapTest, FailedWritesLeaveTheMapByteForByte) {
    // The map holds an old group, so a placing that got through would change the file and the byte
    // check would catch it.
    const std::string original = kWorld + kAxialBrush + "}\n" + kOurOldGroup + "\n";
    const double at[3] = {0, 0, 0};
    for (FileCall call : {FileCall::Write, FileCall::Close, FileCall::Rename}) {
        WriteBytes(path, original);
        // The failure is set on one call at a time: write fails with ENOSPC, close and rename fail
        // with EIO.
        FaultyFileSystem failing(call, call == FileCall::Write ? ENOSPC : EIO);
        EXPECT_THROW(vexlume::PlaceIntoMap(doc.GetEffect(), path, at, failing), FileException);
        EXPECT_EQ(ReadBytes(path), original);
        EXPECT_EQ(ListFolder(dir.path()).size(), 1u);
    }
    // A map that does not exist throws, and no file is created: the folder still holds only
    // room.map.
    const std::string missing = dir / "missing.map";
    EXPECT_THROW(vexlume::PlaceIntoMap(doc.GetEffect(), missing, at, doc.FileSystemInUse()),
                 FileException);
    EXPECT_EQ(ListFolder(dir.path()).size(), 1u);
}

// The clipboard's group: one func_group named after the effect, in the
// format asked for, the emitter at the point given.
TEST_F(IntoMapTest, TheGroupTextIsOneNamedEntity) {
    const double at[3] = {8, 16, 24};
    for (BrushFormat format : {BrushFormat::Primitives, BrushFormat::Axial}) {
        // EffectGroupText returns the group as text instead of writing a file, built for the given
        // format with the emitter at `at`.
        const std::string text = vexlume::EffectGroupText(
            doc.GetEffect(), vexlume::BrushPlacement::EmitterAt(format, at));
        // The text uses CR LF whatever the format, and a comment names each particle before its
        // brush.
        EXPECT_EQ(text.rfind("{\r\n\"classname\" \"func_group\"\r\n\"vexlume_effect\" "
                             "\"mymap/myeffect\"\r\n// Particle 1\r\n{\r\n",
                             0),
                  0u);
        // The text ends on the closing brace with no final line end.
        EXPECT_EQ(text.substr(text.size() - 4), "}\r\n}");
        std::string problem;
        const auto brushes = ReadBrushes(text, format == BrushFormat::Axial, problem);
        ASSERT_EQ(brushes.size(), 3u);
        // Only the third brush's sixth face is checked against the point here.
        const Corner middle = MiddleOf(FaceOf(brushes[2], 5));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(middle.v[k], at[k], 1e-6);
    }
}

}  // namespace
