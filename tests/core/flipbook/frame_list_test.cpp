// Flipbooks from a written list of frames: the animMap line each list
// makes for a particle born at a known time, the list's refusals, and the
// list's field in the effect file.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/document/particle_doc.h"
#include "core/flipbook/flipbook.h"
#include "core/writers/export_writers.h"
#include "core/writers/writer_fixtures.h"
#include "effect_fixtures.h"

namespace {

using namespace vexlume::test;

// The worked particle (spawn time 0.25, life 2) is first born at 1.5 s.
// At 5 frames a second the engine's frame grid stands at (1.5 x 5 x 1024)
// >> 10 = 7 then, at 10 a second at 15: list position 7 mod N or 15 mod N,
// where the frame to start on must stand.
TEST(FrameListShader, TheAnimMapLineOfEachList) {
    struct Case {
        const char* list;
        float rate;
        int startFrame;
        const char* animMap;
    };
    const Case cases[] = {
        // 15 mod 3 = 0: the list as written.
        {"textures/a.tga textures/b.tga textures/c.tga", 10.0f, 1,
         "animMap 10.000000 textures/a.tga textures/b.tga textures/c.tga"},
        // 7 mod 3 = 1: a at position 1.
        {"textures/a.tga textures/b.tga textures/c.tga", 5.0f, 1,
         "animMap 5.000000 textures/c.tga textures/a.tga textures/b.tga"},
        // 7 mod 2 = 1, the blanks around the names not theirs.
        {"  textures/a.tga   textures/b.tga ", 5.0f, 1,
         "animMap 5.000000 textures/b.tga textures/a.tga"},
        // Starting on the second frame: b at position 0.
        {"textures/a.tga textures/b.tga textures/c.tga", 10.0f, 2,
         "animMap 10.000000 textures/b.tga textures/c.tga textures/a.tga"},
    };
    for (const Case& c : cases) {
        EffectDocument doc;
        MakeWorkedExample(doc);
        vexlume::Effect effect = doc.GetEffect();
        vexlume::Emitter& e = effect.layers[0].emitter;
        e.texture = "textures/sfx/flame%d.tga";  // the list comes first
        e.frames = 8;
        e.frameList = c.list;
        e.frameRate = c.rate;
        e.startFrame = c.startFrame;
        doc.SetEffect(std::move(effect));
        std::string bytes;
        vexlume::StringSink sink(bytes);
        vexlume::WriteShaderScript(doc.GetEffect(), false, sink);
        std::istringstream in(bytes);
        std::string found;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("animMap", 0) == 0) found = line;
        EXPECT_EQ(found, std::string(c.animMap) + "\r") << c.list;
    }
}

TEST(FrameList, NamesAndRefusals) {
    EXPECT_TRUE(vexlume::FrameListNames("").empty());
    EXPECT_EQ(vexlume::FrameListNames(" a.tga  b.tga"),
              (std::vector<std::string>{"a.tga", "b.tga"}));
    EXPECT_EQ(vexlume::FrameListProblem(""), std::nullopt);
    EXPECT_EQ(vexlume::FrameListProblem("   "),
              "Please enter the frames' names separated by blanks, or nothing.");
    EXPECT_EQ(vexlume::FrameListProblem("textures/a.tga textures/b.tga"), std::nullopt);
    std::string nine;
    for (int i = 1; i <= 9; ++i) nine += "textures/f" + std::to_string(i) + ".tga ";
    EXPECT_EQ(vexlume::FrameListProblem(nine),
              "Please enter at most 8 frames: the game shows no more.");
    const auto tooLong =
        vexlume::FrameListProblem("textures/a.tga textures/" + std::string(60, 'x') + ".tga");
    ASSERT_TRUE(tooLong.has_value());
    EXPECT_EQ(tooLong->rfind("Frame textures/xxx", 0), 0u) << *tooLong;
}

std::string U32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s;
}

// The list is a field of its own after the others, only when there is
// one; a garbled list opens the effect without its additions.
TEST(FrameList, TheFileKeepsTheList) {
    EffectDocument doc;
    doc.OnNewDocument();
    const std::string list = "textures/a.tga textures/b.tga";
    Edit(doc)->frameList = list;
    const std::string field = std::string("\x0b\x00", 2) + U32(29) + list;
    const std::string saved = SavedBytes(doc);
    EXPECT_EQ(saved, DefaultEffectBytes() + "VXTR" + U32(1) + U32(35) + field);
    EffectDocument reopened;
    LoadBytes(reopened, saved);
    EXPECT_EQ(reopened.Params().frameList, list);
    Edit(doc)->frameList = "";
    EXPECT_EQ(SavedBytes(doc), DefaultEffectBytes());
    const std::string garbled = std::string("\x0b\x00", 2) + U32(5) + std::string("a\x01.tg", 5);
    EffectDocument damaged;
    LoadBytes(damaged, DefaultEffectBytes() + "VXTR" + U32(1) + U32(11) + garbled);
    EXPECT_TRUE(damaged.Params().frameList.empty());
    EXPECT_NE(damaged.TakeOpenNote().find("the list of frames is garbled"), std::string::npos);
}

}  // namespace
