#include "core/gamecheck/draw_cost.h"

#include <gtest/gtest.h>

#include "core/document/particle_doc.h"
#include "core/preview/camera.h"
#include "effect_fixtures.h"

namespace {

// Particles that stay at the emitter: the camera looks at it from 240 units,
// where each sprite is 2 x 63.99 units square, 204.77 pixels a side at a
// vertical field of view of 90 degrees over 768 pixels.
void MakeStill(EffectDocument& doc, int count) {
    doc.OnNewDocument();
    {
        auto e = vexlume::test::Edit(doc);
        e->particleCount = count;
        e->base[EmitSpeed] = 0.0f;
        e->spread[EmitSpeed] = 0.0f;
    }
    doc.GenerateParticles();
}

TEST(DrawCost, SpritesAtTheEmitterCoverTheirSquares) {
    EffectDocument doc;
    MakeStill(doc, 3);
    const OrbitCamera camera;
    const vexlume::DrawCost cost = vexlume::MeasureDrawCost(camera, doc.GetEffect());
    EXPECT_EQ(cost.mostOverOnePixel, 3);
    const double side = 2.0 * 63.990 * 384.0 / 240.0;
    EXPECT_NEAR(cost.screensAtMost, 3.0 * side * side / (1024.0 * 768.0), 0.001);
    EXPECT_NEAR(cost.screensOnAverage, cost.screensAtMost, 1e-9);
}

TEST(DrawCost, OnlyWhatIsOnTheScreenCounts) {
    EffectDocument doc;
    MakeStill(doc, 3);
    OrbitCamera camera;
    // Half the square off the left edge: the centre of the view moved right
    // by the sprite's half-width plus the screen's half-width in units.
    camera.pitch = 0.0f;
    camera.centre[0] = 240.0f * 4.0f / 3.0f;
    vexlume::DrawCost cost = vexlume::MeasureDrawCost(camera, doc.GetEffect());
    const double side = 2.0 * 63.990 * 384.0 / 240.0;
    EXPECT_NEAR(cost.screensAtMost, 3.0 * side * side / 2.0 / (1024.0 * 768.0), 0.001);
    EXPECT_EQ(cost.mostOverOnePixel, 3);
    // Far out of view, and behind the eye: nothing.
    camera.centre[0] = 2000.0f;
    EXPECT_EQ(vexlume::MeasureDrawCost(camera, doc.GetEffect()).screensAtMost, 0.0);
    camera.centre[0] = 0.0f;
    camera.centre[1] = 400.0f;
    cost = vexlume::MeasureDrawCost(camera, doc.GetEffect());
    EXPECT_EQ(cost.screensAtMost, 0.0);
    EXPECT_EQ(cost.mostOverOnePixel, 0);
}

}  // namespace
