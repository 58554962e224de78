// How fine a texture a frame samples: the least step of its texture
// coordinates from pixel to pixel over the sprites drawn with it, and the
// levels of its chain that no pixel then samples.
#include "core/preview/texture_detail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/engine/texture_levels.h"

namespace {

using vexlume::Sprite;
using vexlume::TextureDetailSink;

// A sprite 100 units square facing the eye, its corners from the top left
// clockwise at the sink's z, its texture coordinates given the same way.
Sprite Square(float z, const float (&s)[4], const float (&t)[4]) {
    Sprite sprite;
    const float xs[4] = {-50, 50, 50, -50};
    const float ys[4] = {50, 50, -50, -50};
    for (int k = 0; k < 4; ++k) {
        sprite.corners[k] = Vector3(xs[k], ys[k], z);
        sprite.s[k] = s[k];
        sprite.t[k] = t[k];
    }
    return sprite;
}

const float kAcross[4] = {0, 1, 1, 0};
const float kDown[4] = {0, 0, 1, 1};

// A frame 600 pixels high seeing 90 degrees up and down, from 240 units
// before the sprites' plane z = 0: at a depth of 100 a pixel spans 1/3 of a
// unit, and a 100-unit square textured once across moves its coordinates
// 1/300 from pixel to pixel.
TEST(TextureDetail, TheLeastStepOverTheSprites) {
    TextureDetailSink sink(600);
    sink.Perspective(90.0, 4.0 / 3.0, 1.0, 10000.0);
    sink.PushTranslate(0.0f, 0.0f, -240.0f);
    sink.BeginSprites({}, "far");
    sink.DrawSprite(Square(140.0f, kAcross, kDown));  // depth 100
    sink.EndSprites();
    EXPECT_NEAR(sink.FinestStep("far"), 1.0 / 300.0, 1e-12);

    // Nearer (depth 50) and stretched (twice the texture across and up),
    // turned a quarter (the steps are the same across and up), and before
    // the near plane (not drawn).
    const float twice[4] = {0, 2, 2, 0};
    const float twiceDown[4] = {0, 0, 2, 2};
    const float turnedS[4] = {0, 0, 1, 1};
    const float turnedT[4] = {1, 0, 0, 1};
    sink.BeginSprites({}, "near");
    sink.DrawSprite(Square(140.0f, twice, twiceDown));
    sink.DrawSprite(Square(190.0f, turnedS, turnedT));
    sink.DrawSprite(Square(239.5f, kAcross, kDown));
    sink.EndSprites();
    EXPECT_NEAR(sink.FinestStep("near"), 1.0 / 600.0, 1e-12);
    EXPECT_NEAR(sink.FinestStep("far"), 1.0 / 300.0, 1e-12);

    // A texture stretched to a point steps nothing; one never drawn, without
    // end.
    const float point[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    sink.BeginSprites({}, "point");
    sink.DrawSprite(Square(140.0f, point, point));
    sink.EndSprites();
    EXPECT_EQ(sink.FinestStep("point"), 0.0);
    EXPECT_TRUE(std::isinf(sink.FinestStep("none")));
    sink.Pop();
}

TEST(TextureDetail, LevelsNoPixelSamples) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double step;
        int width;
        int height;
        int skipped;
    };
    const Row rows[] = {
        // 1024 / 300 texels a pixel: level of detail 1.77, level 2 nearest;
        // one kept for the card's reckoning and one more to spare: none.
        {1.0 / 300.0, 1024, 1024, 0},
        // 54.6 texels: 5.77, level 6 nearest: levels 0 to 3 are never sampled.
        {1.0 / 300.0, 16384, 16384, 4},
        // The narrower side decides.
        {1.0 / 300.0, 16384, 64, 0},
        {1.0, 16, 16, 3},
        {100.0, 16, 16, 4},
        {100.0, 16, 4, 4},
        {0.0, 16384, 16384, 0},
        {inf, 16, 4, 4},
        {inf, 1, 1, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(vexlume::LevelsNeverSampled(row.step, row.width, row.height), row.skipped)
            << row.step << " over " << row.width << "x" << row.height;
}

}  // namespace
