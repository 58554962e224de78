#include "core/templates/effect_templates.h"

#include <gtest/gtest.h>

#include "core/colour/layer_colour.h"
#include "core/flipbook/flipbook.h"

#include <algorithm>
#include <set>
#include <string>

#include "core/effectfile/effect_file.h"
#include "core/io/byte_source.h"
#include "test_support.h"

namespace {

using vexlume::EffectTemplate;
using vexlume::EffectTemplates;

// Names that Quake III Arena's pak0 and OpenArena's archives both hold
// (OpenArena's flare is a JPEG, which the engine finds for this name).
const std::set<std::string> kSharedTextures = {
    "textures/sfx/flame1.tga",      "textures/sfx/flame2.tga",      "textures/sfx/flame3.tga",
    "textures/sfx/flame4.tga",      "textures/sfx/flame5.tga",      "textures/sfx/flame6.tga",
    "textures/sfx/flame7.tga",      "textures/sfx/flame8.tga",      "gfx/misc/smokepuff3.tga",
    "gfx/misc/flare.tga",           "sprites/bubble.tga",           "models/weaphits/ring02_1.tga",
    "models/weaphits/ring02_2.tga", "models/weaphits/ring02_3.tga", "models/weaphits/ring02_4.tga"};

const EffectTemplate& Named(const std::string& name) {
    const auto& all = EffectTemplates();
    const auto it = std::find_if(all.begin(), all.end(),
                                 [&](const EffectTemplate& t) { return t.name == name; });
    if (it == all.end()) throw std::runtime_error("no template " + name);
    return *it;
}

// At least eight, each with a file of its own, a name and a line of
// description, drawn only with textures both games hold, its editor image
// its texture, its arrangement kept (the thumbnail shows what opens), at
// full texture detail for every player.
TEST(EffectTemplates, EightOrMoreMadeOfTheGamesOwnTextures) {
    const auto& all = EffectTemplates();
    ASSERT_GE(all.size(), 8u);
    std::set<std::string> files;
    std::set<std::string> names;
    for (const EffectTemplate& t : all) {
        EXPECT_TRUE(files.insert(t.file).second) << t.file;
        EXPECT_TRUE(names.insert(t.name).second) << t.name;
        EXPECT_TRUE(t.file.size() > 4 && t.file.ends_with(".vxl")) << t.file;
        EXPECT_FALSE(t.description.empty()) << t.name;
        EXPECT_EQ(t.description.find('\n'), std::string::npos) << t.name;
        ASSERT_FALSE(t.effect.layers.empty()) << t.name;
        EXPECT_TRUE(t.effect.noPicmip) << t.name;
        for (const vexlume::Layer& layer : t.effect.layers) {
            const vexlume::Emitter& e = layer.emitter;
            EXPECT_EQ(kSharedTextures.count(vexlume::FirstFrame(e)), 1u)
                << t.name << ": " << e.texture;
            EXPECT_EQ(e.editorImage, vexlume::FirstFrame(e)) << t.name;
            EXPECT_TRUE(layer.keepArrangement) << t.name;
            EXPECT_FALSE(layer.hidden) << t.name;
            EXPECT_GT(e.particleCount, 0) << t.name;
            EXPECT_TRUE(layer.particles.empty()) << t.name;  // drawn on opening
        }
    }
}

// The effects the issue names, with their layers and emission areas.
TEST(EffectTemplates, LayersAndAreasWhereTheEffectHasThem) {
    const EffectTemplate& torch = Named("Torch fire");
    ASSERT_EQ(torch.effect.layers.size(), 3u);
    EXPECT_EQ(torch.effect.layers[0].name, "Flames");
    EXPECT_EQ(torch.effect.layers[1].name, "Smoke");
    EXPECT_EQ(torch.effect.layers[2].name, "Sparks");
    // The flames go from yellow to red, added so that the colour and the
    // fading are both exact in the game; the smoke stays the texture's grey.
    const vexlume::Emitter& flames = torch.effect.layers[0].emitter;
    EXPECT_EQ(vexlume::ColourFormOf(flames), vexlume::ColourForm::AddGradient);
    EXPECT_GT(flames.colourStart.g, flames.colourEnd.g);
    EXPECT_FALSE(vexlume::UsesColour(torch.effect.layers[1].emitter));
    // The game's eight flame frames.
    EXPECT_EQ(vexlume::FrameNames(flames).size(), 8u);
    const struct {
        const char* name;
        vexlume::AreaShape area;
    } areas[] = {{"Rain", vexlume::AreaShape::Box},
                 {"Snow", vexlume::AreaShape::Box},
                 {"Teleporter glow", vexlume::AreaShape::Ring},
                 {"Dust motes", vexlume::AreaShape::Sphere}};
    for (const auto& a : areas) {
        const vexlume::Emitter& e = Named(a.name).effect.layers.front().emitter;
        EXPECT_EQ(e.area, a.area) << a.name;
        EXPECT_GT(e.areaSize[0], 0.0f) << a.name;
    }
    for (const char* name : {"Rising smoke", "Sparks fountain", "Steam vent"})
        EXPECT_NO_THROW(Named(name));
}

// The installed files (written at every build from the table) hold the
// bytes the ready effects were first installed with, kept beside the tests,
// and read back as the table holds them.
TEST(EffectTemplates, TheWrittenFilesKeepTheirBytes) {
    for (const EffectTemplate& t : EffectTemplates()) {
        const std::string bytes =
            vexlume::test::ReadBytes(std::string(VEXLUME_TEMPLATE_FOLDER) + "/" + t.file);
        EXPECT_EQ(bytes,
                  vexlume::test::ReadBytes(std::string(VEXLUME_TEST_DATA) + "/templates/" + t.file))
            << t.file;
        vexlume::MemorySource source(bytes);
        const vexlume::EffectFileRead read = vexlume::ReadEffectFile(source);
        EXPECT_TRUE(read.note.empty()) << t.file << ": " << read.note;
        EXPECT_TRUE(read.effect.SameSettings(t.effect)) << t.file;
    }
}

}  // namespace
