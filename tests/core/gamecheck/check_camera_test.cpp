// The Game Check's draw cost says which camera it was seen from: the
// window's and -check's differ, and so may their findings.
#include <gtest/gtest.h>

#include <string>

#include "core/document/particle_doc.h"
#include "core/gamecheck/game_check.h"
#include "core/gamefs/texture_lookup.h"
#include "core/preview/camera.h"

namespace {

std::string FillFinding(const vexlume::CheckSettings& settings, const OrbitCamera& camera) {
    EffectDocument doc;
    doc.OnNewDocument();
    for (const vexlume::Finding& f :
         vexlume::CheckEffect(doc.GetEffect(), camera, {vexlume::TextureFacts{}}, settings))
        if (f.text.rfind("Seen as in the preview, the particles fill up to", 0) == 0) return f.text;
    return {};
}

TEST(CheckCamera, TheDrawCostNamesItsCamera) {
    const std::string start = FillFinding(vexlume::CheckSettings{}, OrbitCamera());
    EXPECT_NE(start.find("(seen from the preview's start camera: 240 units from the emitter, "
                         "pitch -40, a 90-degree field of view)"),
              std::string::npos)
        << start;
    vexlume::CheckSettings window;
    window.camera = vexlume::CheckSettings::kWindowCameraWords;
    OrbitCamera near;
    near.distance = 60.0f;
    const std::string fromWindow = FillFinding(window, near);
    EXPECT_NE(fromWindow.find("(seen from the preview's camera as it is now)"), std::string::npos)
        << fromWindow;
    EXPECT_EQ(fromWindow.find("start camera"), std::string::npos);
}

// "Missing texture PATH: why"; an effect that names none has no stray
// space before the colon.
TEST(CheckCamera, MissingTextureTextHasNoStraySpace) {
    EXPECT_EQ(vexlume::MissingTextureText("textures/sfx/fan.tga", "not found in /g"),
              "Missing texture textures/sfx/fan.tga: not found in /g");
    EXPECT_EQ(vexlume::MissingTextureText("", "the effect names no texture"),
              "Missing texture: the effect names no texture");
}

}  // namespace
