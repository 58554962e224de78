// The stages a coloured layer's shaders hold, for worked values: each
// form's images, waves and blends as the script says them.
#include <gtest/gtest.h>

#include "core/colour/layer_colour.h"
#include "core/writers/export_writers.h"
#include "core/writers/writer_fixtures.h"
#include "effect_fixtures.h"

namespace {

using namespace vexlume::test;

// The worked particle's record after its move line: spawn 0.25, life 2,
// rotation 90, opacity 1 to 0, stretch 1 to 2, brightness as the row says.
std::string StagesOf(const vexlume::Emitter& emitter, float brightnessEnd) {
    // Builds the worked example's effect, swaps in the row's emitter for layer 0 and sets its
    // first particle's end brightness, then writes the whole shader script into a string.
    EffectDocument doc;
    MakeWorkedExample(doc);
    vexlume::Effect effect = doc.GetEffect();
    effect.layers[0].emitter = emitter;
    effect.layers[0].particles[0].tweenEnd[TweenBrightness] = brightnessEnd;
    std::string bytes;
    vexlume::StringSink sink(bytes);
    vexlume::WriteShaderScript(effect, false, sink);
    // The move line holds spawn 0.25 and 0.5, one over the life of 2; the stages follow it, so
    // everything after it is returned, or an empty string, with a failed expectation, when the
    // marker is missing.
    const std::string move = "0.250000 0.500000\r\n";
    const std::size_t at = bytes.find(move);
    EXPECT_NE(at, std::string::npos);
    return at == std::string::npos ? std::string() : bytes.substr(at + move.size());
}

// In the tint row opacity 1 to 0 gives the alpha wave base 1 and amplitude -1, and brightness 1 to
// 0.5 gives the rgb wave 1 and -0.5; the added row swaps the two, and its second stage's rgb wave
// rises from 0 by +1.
TEST(ColourShaders, EachFormsStagesForWorkedValues) {
    struct Row {
        const char* what;
        vexlume::Rgb start;
        vexlume::Rgb end;
        vexlume::TweenShape shape;
        const char* blend;
        // In the blended row the end brightness 0.8 reappears halved as the second stage's
        // triangle base and amplitude, 0.4 and 0.4.
        float brightnessEnd;
        const char* stages;
    } rows[] = {
        {"a tint keeps the one stage, its image the tinted copy",
         {255, 140, 0},
         {255, 140, 0},
         vexlume::TweenShape::Line,
         "filter",
         0.5f,
         R"({
clampmap textures/mymap/myeffect_c1.tga
tcMod rotate 90.000000
AlphaGen wave sawtooth 1.000000 -1.000000 0.250000 0.500000
rgbGen wave sawtooth 1.000000 -0.500000 0.250000 0.500000
tcMod stretch sawtooth 1.000000 1.000000 0.250000 0.500000
blendfunc filter
}
}

)"},
        {"added: full to nothing and nothing to full, the brightness in the alpha",
         {255, 220, 40},
         {220, 30, 0},
         vexlume::TweenShape::Line,
         "add",
         0.5f,
         R"({
clampmap textures/mymap/myeffect_c1.tga
tcMod rotate 90.000000
AlphaGen wave sawtooth 1.000000 -0.500000 0.250000 0.500000
rgbGen wave sawtooth 1.000000 -1.000000 0.250000 0.500000
tcMod stretch sawtooth 1.000000 1.000000 0.250000 0.500000
blendfunc GL_SRC_ALPHA GL_ONE
}
{
clampmap textures/mymap/myeffect_c2.tga
tcMod rotate 90.000000
AlphaGen wave sawtooth 1.000000 -0.500000 0.250000 0.500000
rgbGen wave sawtooth 0.000000 1.000000 0.250000 0.500000
tcMod stretch sawtooth 1.000000 1.000000 0.250000 0.500000
blendfunc GL_SRC_ALPHA GL_ONE
}
}

)"},
        {"blended, in and out: triangles a quarter late, the second stage added; white is the "
         "texture",
         {40, 120, 255},
         {255, 255, 255},
         vexlume::TweenShape::InAndOut,
         "blend",
         0.8f,
         R"({
clampmap textures/mymap/myeffect_c1.tga
tcMod rotate 90.000000
AlphaGen wave sawtooth 1.000000 -1.000000 0.250000 0.500000
rgbGen wave triangle 0.500000 -0.500000 1.000000 0.500000
tcMod stretch sawtooth 1.000000 1.000000 0.250000 0.500000
blendfunc blend
}
{
clampmap textures/sfx/fan.tga
tcMod rotate 90.000000
AlphaGen wave sawtooth 1.000000 -1.000000 0.250000 0.500000
rgbGen wave triangle 0.400000 0.400000 1.000000 0.500000
tcMod stretch sawtooth 1.000000 1.000000 0.250000 0.500000
blendfunc GL_SRC_ALPHA GL_ONE
}
}

)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        vexlume::Emitter e;
        e.colourStart = row.start;
        e.colourEnd = row.end;
        e.colourShape = row.shape;
        e.blend = row.blend;
        // The expected text goes through Crlf before comparing, since the written script ends its
        // lines with \r\n as the move marker shows.
        EXPECT_EQ(StagesOf(e, row.brightnessEnd), Crlf(row.stages));
    }
}

// White to white writes what was written before colour came, whatever the
// colour's shape waits with.
TEST(ColourShaders, WhiteToWhiteWritesTheSameBytes) {
    // Writes the worked example twice, changing only layer 0's colour shape in between; its
    // colours stay as the example sets them, so the bytes must not move.
    EffectDocument doc;
    MakeWorkedExample(doc);
    vexlume::Effect effect = doc.GetEffect();
    std::string before;
    vexlume::StringSink beforeSink(before);
    vexlume::WriteShaderScript(effect, false, beforeSink);
    effect.layers[0].emitter.colourShape = vexlume::TweenShape::SmoothInAndOut;
    std::string after;
    vexlume::StringSink afterSink(after);
    vexlume::WriteShaderScript(effect, false, afterSink);
    EXPECT_EQ(after, before);
    // With no colour change the stage still reads the texture itself rather than a tinted copy.
    EXPECT_NE(before.find("clampmap textures/sfx/fan.tga\r\n"), std::string::npos);
}

}  // namespace
