// The exports of an effect of several layers.
#include <gtest/gtest.h>

#include "core/io/byte_sink.h"
#include "core/model/effect.h"
#include "core/model/generation.h"
#include "core/writers/export_checks.h"
#include "core/writers/export_writers.h"

namespace {

using vexlume::Effect;
using vexlume::Layer;
using vexlume::LayerChoice;

Effect TwoLayers() {
    Effect effect;
    effect.layers[0].emitter.particleCount = 2;
    Layer sparks;
    sparks.name = "Hot Sparks";
    sparks.emitter.particleCount = 3;
    sparks.emitter.blend = "add";
    effect.layers.push_back(sparks);
    std::uint32_t state = 1;
    for (Layer& layer : effect.layers) {
        layer.particles = vexlume::DrawParticles(layer.emitter, state);
        state = vexlume::StateAfterDrawing(layer.emitter, state);
    }
    return effect;
}

std::string Shader(const Effect& effect, LayerChoice layers = {}) {
    std::string text;
    vexlume::StringSink sink(text);
    vexlume::WriteShaderScript(effect, false, sink, nullptr, false, layers);
    return text;
}

std::string Prefab(const Effect& effect, LayerChoice layers = {}) {
    std::string text;
    vexlume::StringSink sink(text);
    vexlume::WritePrefab(effect, sink, nullptr, false, layers);
    return text;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The first layer's shaders keep the names of a one-layer effect; a later
// layer's carry its name, blanks as "_"; the prefab's faces name them all.
TEST(LayersExport, ShaderNamesOfEachLayer) {
    const Effect effect = TwoLayers();
    const std::string shader = Shader(effect);
    EXPECT_NE(shader.find("textures/mymap/myeffect_1\r\n{"), std::string::npos);
    EXPECT_NE(shader.find("textures/mymap/myeffect_2\r\n{"), std::string::npos);
    EXPECT_EQ(shader.find("textures/mymap/myeffect_3\r\n"), std::string::npos);
    for (int n = 1; n <= 3; ++n)
        EXPECT_NE(shader.find("textures/mymap/myeffect_Hot_Sparks_" + std::to_string(n) + "\r\n"),
                  std::string::npos)
            << n;
    EXPECT_EQ(Count(shader, "blendfunc add\r\n"), 3u);
    const std::string prefab = Prefab(effect);
    EXPECT_EQ(Count(prefab, "brushDef"), 5u);
    EXPECT_NE(prefab.find(" mymap/myeffect_2 0 0 0\r\n"), std::string::npos);
    EXPECT_NE(prefab.find(" mymap/myeffect_Hot_Sparks_3 0 0 0\r\n"), std::string::npos);
    // The brushes are numbered through all layers in their comments.
    EXPECT_NE(prefab.find("// Particle 5\r\n"), std::string::npos);
}

// A hidden layer is neither drawn nor exported; a layer chosen by itself is
// exported whether hidden or not.
TEST(LayersExport, HiddenLayersAreLeftOutAndOneLayerMayBeChosen) {
    Effect effect = TwoLayers();
    effect.layers[1].hidden = true;
    EXPECT_EQ(Shader(effect).find("Hot_Sparks"), std::string::npos);
    EXPECT_EQ(Count(Prefab(effect), "brushDef"), 2u);
    LayerChoice only;
    only.only = 1;
    const std::string sparks = Shader(effect, only);
    EXPECT_EQ(sparks.find("textures/mymap/myeffect_1\r\n"), std::string::npos);
    EXPECT_NE(sparks.find("textures/mymap/myeffect_Hot_Sparks_1\r\n"), std::string::npos);
}

// Two layers whose shader names the game would not tell apart (it ignores
// letter case) are refused before anything is written.
TEST(LayersExport, LayersWithTheSameShaderNamesAreRefused) {
    Effect effect = TwoLayers();
    Layer twin = effect.layers[1];
    twin.name = "hot sparks";
    effect.layers.push_back(twin);
    std::string text;
    vexlume::StringSink sink(text);
    EXPECT_THROW(vexlume::WriteShaderScript(effect, false, sink), vexlume::UnreadableNameError);
    EXPECT_TRUE(text.empty());
    const auto problem = vexlume::CheckPrefabExport(effect);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->message.find("same names"), std::string::npos) << problem->message;
}

// A layer's name adds to its shaders' names: the 63-character limit counts
// it, and says which layer.
TEST(LayersExport, TheLimitOfShaderNamesCountsTheLayersName) {
    Effect effect = TwoLayers();
    effect.layers[1].name = std::string(40, 'x');
    const auto problem = vexlume::CheckShaderExport(effect);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->message.rfind("Layer \"" + std::string(40, 'x') + "\": ", 0), 0u)
        << problem->message;
}

// A particle that starts away from the emitter has its brush moved there,
// every point by its start; one at the emitter keeps the fixed brush text.
TEST(LayersExport, BrushesStandAtTheParticlesStarts) {
    Effect effect;
    Particle at;
    Particle away;
    away.start = Vector3(10.5f, -2.0f, 0.25f);
    effect.layers[0].particles = {at, away};
    effect.layers[0].emitter.particleCount = 2;
    const std::string prefab = Prefab(effect);
    EXPECT_EQ(Count(prefab, "( 128 16 0 ) ( 0 16 0 ) ( 0 0 0 )"), 1u);
    EXPECT_NE(prefab.find("( 138.500000 14.000000 0.250000 ) ( 10.500000 14.000000 0.250000 ) "
                          "( 10.500000 -2.000000 0.250000 ) ( ( 0.031250 0 0 ) ( 0 0.031250 "
                          "-0.000000 ) ) common/nodraw 0 0 0\r\n"),
              std::string::npos);
    EXPECT_NE(prefab.find("( 138.500000 14.000000 64.250000 ) ( 10.500000 14.000000 64.250000 ) "
                          "( 10.500000 14.000000 0.250000 ) ( ( 0.007813 0 -0.000000 ) ( 0 "
                          "0.007813 -0.000000 ) ) mymap/myeffect_2 0 0 0\r\n"),
              std::string::npos);
}

}  // namespace
