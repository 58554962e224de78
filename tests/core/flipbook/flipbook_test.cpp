// A numbered texture shown as frames: the names, the engine's frame at a
// time, each particle's turn of its list, and the shader text of worked
// values.
#include "core/flipbook/flipbook.h"

#include <gtest/gtest.h>

#include <set>

#include "core/writers/export_writers.h"
#include "core/writers/writer_fixtures.h"
#include "effect_fixtures.h"

namespace {

using namespace vexlume::test;

TEST(Flipbook, FramesAreTheNumberedNamesUpToEight) {
    vexlume::Emitter e;
    e.texture = "textures/sfx/flame%d.tga";
    e.frames = 3;
    EXPECT_EQ(vexlume::FrameNames(e),
              (std::vector<std::string>{"textures/sfx/flame1.tga", "textures/sfx/flame2.tga",
                                        "textures/sfx/flame3.tga"}));
    EXPECT_TRUE(vexlume::IsFlipbook(e));
    e.frames = 12;  // the engine holds 8
    EXPECT_EQ(vexlume::FrameNames(e).size(), 8u);
    e.frames = 1;
    EXPECT_EQ(vexlume::FrameNames(e), std::vector<std::string>{"textures/sfx/flame1.tga"});
    EXPECT_FALSE(vexlume::IsFlipbook(e));
    // Without a number in the name the count means nothing.
    e.texture = "textures/sfx/fan.tga";
    e.frames = 4;
    EXPECT_EQ(vexlume::FrameNames(e), std::vector<std::string>{"textures/sfx/fan.tga"});
}

// (t x rate x 1024) cut, over 1024, 0 below 0, modulo the count.
TEST(Flipbook, TheEnginesFrameAtATime) {
    const struct {
        float rate;
        int count;
        double time;
        int frame;
    } rows[] = {
        {10.0f, 8, 0.0, 0},  {10.0f, 8, 0.0999, 0}, {10.0f, 8, 0.1, 1},
        {10.0f, 8, 0.75, 7}, {10.0f, 8, 0.8, 0},    {10.0f, 8, 12.34, 3},
        {10.0f, 8, -5.0, 0}, {2.5f, 4, 1.0, 2},     {10.0f, 1, 3.0, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(vexlume::EngineFrame(row.rate, row.count, row.time), row.frame)
            << row.rate << " " << row.count << " " << row.time;
}

TEST(Flipbook, EachParticleStartsOnTheFirstFrameAtItsBirth) {
    Particle p;
    p.value[EmitLife] = 2.0f;
    p.value[EmitSpawnTime] = 0.25f;  // first born at 1.5 s: frame 15 of the grid
    EXPECT_EQ(vexlume::FrameTurn(p, 10.0f, 8), 7);
    // At its birth the engine shows list position 7, which holds frame 0.
    EXPECT_EQ(vexlume::FrameAt(7, 7, 8), 0);
    EXPECT_EQ(vexlume::FrameAt(0, 7, 8), 1);
    // Starting on the third frame: at its birth the list shows frame 2.
    EXPECT_EQ(vexlume::FrameAt(7, vexlume::FrameTurn(p, 10.0f, 8, 3), 8), 2);
    // A random start: each particle a frame of its own, the same on every
    // call, the starts spread over the frames.
    std::set<int> starts;
    for (int n = 0; n < 64; ++n) {
        Particle q = p;
        q.value[EmitSpawnTime] = static_cast<float>(n) / 64.0f;
        const int turn = vexlume::FrameTurn(q, 10.0f, 8, 0);
        EXPECT_EQ(turn, vexlume::FrameTurn(q, 10.0f, 8, 0));
        const double birth = (1.0 - double{q.value[EmitSpawnTime]}) * 2.0;
        starts.insert(vexlume::FrameAt(vexlume::EngineFrame(10.0f, 8, birth), turn, 8));
    }
    EXPECT_GE(starts.size(), 6u);
}

// The worked particle (spawn 0.25, life 2): born first at 1.5 s, where the
// grid of 10 frames a second stands at frame 15, position 7 of 8: its list
// turned so that flame1 is there.
TEST(Flipbook, TheShaderTextOfAWorkedParticle) {
    EffectDocument doc;
    MakeWorkedExample(doc);
    vexlume::Effect effect = doc.GetEffect();
    vexlume::Emitter& e = effect.layers[0].emitter;
    e.texture = "textures/sfx/flame%d.tga";
    e.frames = 8;
    e.frameRate = 10.0f;
    e.blend = "add";
    std::string bytes;
    vexlume::StringSink sink(bytes);
    vexlume::WriteShaderScript(effect, false, sink);
    const std::string stage = Crlf(R"({
animMap 10.000000 textures/sfx/flame2.tga textures/sfx/flame3.tga textures/sfx/flame4.tga textures/sfx/flame5.tga textures/sfx/flame6.tga textures/sfx/flame7.tga textures/sfx/flame8.tga textures/sfx/flame1.tga
tcMod rotate 90.000000
AlphaGen wave sawtooth 1.000000 -1.000000 0.250000 0.500000
rgbGen wave sawtooth 1.000000 0.000000 0.250000 0.500000
tcMod stretch sawtooth 1.000000 1.000000 0.250000 0.500000
blendfunc add
}
}

)");
    ASSERT_GE(bytes.size(), stage.size());
    EXPECT_EQ(bytes.substr(bytes.size() - stage.size()), stage);
    // One shader stays far below the map compiler's 8,192 bytes, coloured
    // too (two stages of eight frames).
    e.colourStart = vexlume::Rgb{255, 220, 110};
    e.colourEnd = vexlume::Rgb{230, 50, 10};
    e.mapDir = std::string(20, 'm');
    e.effectName = std::string(20, 'e');
    std::string coloured;
    vexlume::StringSink colouredSink(coloured);
    vexlume::WriteShaderScript(effect, false, colouredSink);
    const std::size_t first = coloured.find("textures/" + e.mapDir);
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(coloured.size() - first, 2048u);
    EXPECT_NE(coloured.find("_c2_8.tga"), std::string::npos);
}

}  // namespace
