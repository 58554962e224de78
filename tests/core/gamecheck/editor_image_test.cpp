// An editor image the game folders lack: the map compiler prints "Couldn't
// find image for shader" for every particle's shader. The Check names it,
// for the layer it belongs to, with the fix the editor offers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/particle_doc.h"
#include "core/gamecheck/game_check.h"
#include "core/preview/camera.h"
#include "effect_fixtures.h"

namespace {

using vexlume::Finding;

std::vector<Finding> EditorImageFindings(const EffectDocument& doc,
                                         const std::vector<bool>& imagesFound) {
    std::vector<vexlume::TextureFacts> textures(doc.LayerCount());
    std::vector<vexlume::TextureFacts> images(imagesFound.size());
    for (std::size_t i = 0; i < imagesFound.size(); ++i) images[i].found = imagesFound[i];
    std::vector<Finding> out;
    for (const Finding& f :
         vexlume::CheckEffect(doc.GetEffect(), OrbitCamera{}, textures, {}, images))
        if (f.text.find("editor image") != std::string::npos) out.push_back(f);
    return out;
}

TEST(EditorImage, AMissingOneIsNamedWithItsFixForItsLayer) {
    EffectDocument doc;
    doc.OnNewDocument();
    doc.AddLayer(0);
    doc.RenameLayer(1, "Sparks");
    vexlume::test::Edit(doc, 1)->editorImage = "textures/x/gone.tga";

    // The new effect's placeholder (first layer), and the second's.
    std::vector<Finding> found = EditorImageFindings(doc, {false, false});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].level, Finding::Level::Warning);
    EXPECT_EQ(found[0].text.rfind("Layer \"Layer 1\": The editor image "
                                  "textures/vexlume/editor.tga is not in the game folders: the "
                                  "map compiler prints \"Couldn't find image for shader\" for "
                                  "each of the 10 particles' shaders",
                                  0),
              0u)
        << found[0].text;
    EXPECT_EQ(found[0].fix, Finding::Fix::TextureAsEditorImage);
    EXPECT_EQ(found[0].layer, 0u);
    EXPECT_EQ(found[1].layer, 1u);

    // Found, or the texture itself (the texture's own finding says that),
    // or not looked up: nothing.
    EXPECT_TRUE(EditorImageFindings(doc, {true, true}).empty());
    vexlume::test::Edit(doc, 1)->editorImage = doc.Params(1).texture;
    EXPECT_EQ(EditorImageFindings(doc, {true, false}).size(), 0u);
    EXPECT_TRUE(EditorImageFindings(doc, {}).empty());
}

}  // namespace
