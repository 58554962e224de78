#include "core/raster/outline_raster.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "core/document/particle_doc.h"
#include "core/preview/camera.h"
#include "core/preview/recording_sink.h"
#include "effect_fixtures.h"

namespace {

using vexlume::OutlineRaster;
using vexlume::test::RecordingSink;

// A 20 by 20 viewport looking down -z at 90 degrees, ten units away: a unit
// in x or y is a pixel, and (0, 0) is the viewport's middle, (10, 10).
void StartView(OutlineRaster& layer) {
    layer.StartFrame(0, 0, 20, 20);
    layer.Perspective(90.0, 1.0, 1.0, 100.0);
    layer.PushTranslate(0.0f, 0.0f, -10.0f);
}

void Strip(OutlineRaster& layer, const std::vector<std::pair<float, float>>& points, float r,
           float g, float b, float a, float z = 0.0f) {
    layer.Begin(SceneSink::Primitive::LineStrip);
    layer.Color4(r, g, b, a);
    for (const auto& [x, y] : points) layer.Vertex(x, y, z);
    layer.End();
}

// The picture as rows of text, the top row first: '#' for a pixel taken
// with full coverage, '+' for part, '.' for none.
std::vector<std::string> Rows(const OutlineRaster::Picture& p) {
    std::vector<std::string> rows;
    for (int y = p.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < p.width; ++x) {
            const std::uint8_t a = p.pixels[(y * p.stride + x) * 4 + 3];
            row += a == 255 ? '#' : a == 0 ? '.' : '+';
        }
        rows.push_back(row);
    }
    return rows;
}

// A diamond as the scene draws one, 4 pixels wide: each segment takes the
// pixels whose centres it passes, its end left to the next, so the closed
// outline takes each pixel once; the picture covers the rows and columns it
// touches, premultiplied.
TEST(OutlineRaster, ADiamondTakesThePixelsOfTheLinesAroundIt) {
    RecordingSink target;
    OutlineRaster layer(target);
    StartView(layer);
    Strip(layer, {{0, 0}, {-2, 2}, {0, 4}, {2, 2}, {0, 0}}, 1.0f, 0.5f, 0.0f, 1.0f);
    layer.Pop();
    const OutlineRaster::Picture p = layer.Finish();
    EXPECT_EQ(p.x, 8);
    EXPECT_EQ(p.y, 10);
    EXPECT_EQ(p.width, 5);
    EXPECT_EQ(p.height, 5);
    EXPECT_EQ(Rows(p), (std::vector<std::string>{".....",  // y 14
                                                 ".##..",  // y 13
                                                 "#..#.",  // y 12
                                                 "#..#.",  // y 11
                                                 ".##.."}));
    const std::uint8_t* bottomLeft = p.pixels + (0 * 5 + 1) * 4;  // (9, 10)
    EXPECT_EQ(std::vector<int>(bottomLeft, bottomLeft + 4), (std::vector<int>{255, 128, 0, 255}));
    // The target saw the frame's set-up but no strip.
    EXPECT_EQ(target.depth, 0);
    EXPECT_EQ(target.fovY, 90.0);
    EXPECT_TRUE(target.batches.empty());
}

// Strips over one another blend as the pipeline blends them one after
// another: half white, then half black, over the grey of the background,
// is 89 either way.
TEST(OutlineRaster, StripsBlendInTheirOrder) {
    RecordingSink target;
    OutlineRaster layer(target);
    StartView(layer);
    Strip(layer, {{-3, 0.2f}, {3, 0.2f}}, 1.0f, 1.0f, 1.0f, 0.5f);
    Strip(layer, {{-3, 0.2f}, {3, 0.2f}}, 0.0f, 0.0f, 0.0f, 0.5f);
    const OutlineRaster::Picture p = layer.Finish();
    ASSERT_EQ(p.height, 1);
    ASSERT_EQ(p.width, 7);
    const std::uint8_t* px = p.pixels;
    EXPECT_EQ(std::vector<int>(px, px + 4), (std::vector<int>{64, 64, 64, 192}));
    EXPECT_EQ(px[0] + 102 * (255 - px[3]) / 255, 89);
    // Six pixels: from x 7 up to the end at 13, which is left out.
    EXPECT_EQ(Rows(p), std::vector<std::string>{"++++++."});
}

// What the layer does not draw itself goes on to the target as it came: the
// grid's lines, and strips cut by the near or far plane, with their colour.
// A strip without opacity changes no pixel and is left out.
TEST(OutlineRaster, PassesOnWhatItDoesNotDraw) {
    RecordingSink target;
    OutlineRaster layer(target);
    StartView(layer);
    layer.Clear(0.4f, 0.4f, 0.4f, 0.0f);
    layer.Begin(SceneSink::Primitive::Lines);
    layer.Color3(0.5f, 0.5f, 0.5f);
    layer.Vertex(-5, 0, 0);
    layer.Vertex(5, 0, 0);
    layer.End();
    Strip(layer, {{0, 0}, {1, 1}}, 0.2f, 0.3f, 0.4f, 0.6f, 9.5f);     // in front of the near plane
    Strip(layer, {{0, 0}, {1, 1}}, 0.2f, 0.3f, 0.4f, 0.6f, -200.0f);  // beyond the far one
    Strip(layer, {{0, 0}, {5, 5}}, 1.0f, 1.0f, 1.0f, 0.0f);
    layer.Pop();
    EXPECT_EQ(layer.Finish().width, 0);
    EXPECT_EQ(target.clears, 1);
    ASSERT_EQ(target.batches.size(), 3u);
    EXPECT_EQ(target.batches[0].primitive, SceneSink::Primitive::Lines);
    EXPECT_EQ(target.batches[0].vertices.size(), 2u);
    for (int k : {1, 2}) {
        const RecordingSink::Batch& cut = target.batches[k];
        EXPECT_EQ(cut.primitive, SceneSink::Primitive::LineStrip);
        EXPECT_EQ(cut.a, 0.6f);
        ASSERT_EQ(cut.vertices.size(), 2u);
        EXPECT_EQ(cut.vertices[1].x, 1.0f);
        EXPECT_EQ(cut.vertices[1].z, k == 1 ? -0.5f : -210.0f);
    }
}

// Only the viewport is drawn: a strip running out of it is cut at its edge,
// and an empty viewport (a window of no height) draws nothing, without
// fault.
TEST(OutlineRaster, StaysInsideTheViewport) {
    RecordingSink target;
    OutlineRaster layer(target);
    StartView(layer);
    Strip(layer, {{-500, 0.2f}, {500, 0.2f}}, 1, 1, 1, 1);
    OutlineRaster::Picture p = layer.Finish();
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.width, 20);
    EXPECT_EQ(Rows(p), std::vector<std::string>{std::string(20, '#')});

    layer.StartFrame(0, 0, 20, 0);
    layer.Perspective(90.0, 20.0 / 0.0, 1.0, 100.0);
    layer.PushTranslate(0.0f, 0.0f, -10.0f);
    Strip(layer, {{0, 0}, {-2, 2}, {0, 4}, {2, 2}, {0, 0}}, 1, 1, 1, 1);
    EXPECT_EQ(layer.Finish().width, 0);
}

// The scene's own frame: every particle's diamond reaches the picture and
// none the target, frame after frame, and the arrays it keeps stop growing.
TEST(OutlineRaster, TheScenesParticlesAreDrawnInThePicture) {
    EffectDocument doc;
    doc.OnNewDocument();
    vexlume::test::Edit(doc)->particleCount = 500;
    doc.GenerateParticles();
    OrbitCamera camera;
    RecordingSink target;
    OutlineRaster layer(target);
    std::vector<std::uint8_t> first;
    for (int frame = 0; frame < 3; ++frame) {
        target.batches.clear();
        layer.StartFrame(0, 0, 400, 300);
        DrawScene(camera, 400, 300, doc.GetEffect(), 0.8f, layer);
        const OutlineRaster::Picture p = layer.Finish();
        ASSERT_EQ(target.batches.size(), 1u);  // the grid alone
        ASSERT_GT(p.width, 0);
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < p.height; ++y)
            pixels.insert(pixels.end(), p.pixels + y * p.stride * 4,
                          p.pixels + (y * p.stride + p.width) * 4);
        int lit = 0;
        for (std::size_t k = 3; k < pixels.size(); k += 4) lit += pixels[k] != 0;
        EXPECT_GT(lit, 100);
        if (frame == 0) first = pixels;
        EXPECT_EQ(pixels, first);  // the same time, the same picture
    }
}

// A diamond given whole (as the scene gives its particles) takes exactly
// the pixels, blended the same, that the strip of its five vertices takes
// given vertex by vertex: for thousands of overlapping diamonds of every
// size, grey and opacity, inside the viewport, across its edges, beyond it
// and past the near plane, over several frames of one layer (what a frame
// wrote is cleared for the next).
TEST(OutlineRaster, ADiamondGivenWholeIsItsStrip) {
    RecordingSink wholeTarget;
    RecordingSink stripTarget;
    OutlineRaster whole(wholeTarget);
    OutlineRaster strips(stripTarget);
    std::mt19937 random(7);
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    for (int frame = 0; frame < 4; ++frame) {
        wholeTarget.batches.clear();
        stripTarget.batches.clear();
        for (OutlineRaster* layer : {&whole, &strips}) {
            layer->StartFrame(3, 2, 64, 48);
            layer->Perspective(60.0, 64.0 / 48.0, 1.0, 100.0);
            layer->PushTranslate(0.5f, -0.25f, -20.0f);
        }
        // Few and large in the first frame, many and small in the others.
        const int count = frame == 0 ? 40 : 3000;
        const float reach = frame == 0 ? 40.0f : 20.0f;
        for (int n = 0; n < count; ++n) {
            const Vector3 corner(uniform(-reach, reach), uniform(-18.0f, 25.0f),
                                 uniform(-reach, reach));
            const float size = uniform(-0.5f, frame == 0 ? 12.0f : 3.0f);
            const float grey = uniform(-0.2f, 1.2f);
            const float alpha = uniform(-0.1f, 1.1f);
            whole.Diamond(corner, size, grey, alpha);
            strips.SceneSink::Diamond(corner, size, grey, alpha);
        }
        whole.Pop();
        strips.Pop();
        const OutlineRaster::Picture a = whole.Finish();
        const OutlineRaster::Picture b = strips.Finish();
        ASSERT_GT(a.width, 0);
        EXPECT_EQ(std::vector<int>({a.x, a.y, a.width, a.height}),
                  std::vector<int>({b.x, b.y, b.width, b.height}));
        int lit = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width * 4; ++x) {
                const std::uint8_t pa = a.pixels[y * a.stride * 4 + x];
                lit += pa != 0;
                ASSERT_EQ(pa, b.pixels[y * b.stride * 4 + x])
                    << frame << ": " << x / 4 << ", " << y;
            }
        EXPECT_GT(lit, 100);
        // The strips cut by the near plane went on to the targets alike.
        ASSERT_EQ(wholeTarget.batches.size(), stripTarget.batches.size());
        EXPECT_GT(wholeTarget.batches.size(), 0u);
        for (std::size_t k = 0; k < wholeTarget.batches.size(); ++k) {
            const RecordingSink::Batch& p = wholeTarget.batches[k];
            const RecordingSink::Batch& q = stripTarget.batches[k];
            EXPECT_EQ(std::vector<float>({p.r, p.g, p.b, p.a}),
                      std::vector<float>({q.r, q.g, q.b, q.a}));
            ASSERT_EQ(p.vertices.size(), q.vertices.size());
            for (std::size_t v = 0; v < p.vertices.size(); ++v)
                EXPECT_EQ(std::vector<float>({p.vertices[v].x, p.vertices[v].y, p.vertices[v].z}),
                          std::vector<float>({q.vertices[v].x, q.vertices[v].y, q.vertices[v].z}));
        }
    }
}

// A layer kept from frame to frame gives each frame the picture a new layer
// gives it: what the frame before wrote is gone, whether its diamonds were
// few and far apart, many and crowded, or a few large ones.
TEST(OutlineRaster, AKeptLayerForgetsTheFrameBefore) {
    struct Frame {
        int count;
        float reach;
        float size;
    };
    const Frame frames[] = {{12, 30.0f, 2.0f}, {8, 6.0f, 1.0f},   {3000, 30.0f, 2.0f},
                            {10, 30.0f, 2.0f}, {3, 30.0f, 14.0f}, {15, 25.0f, 1.5f},
                            {12, 30.0f, 2.0f}, {9, 30.0f, 1.0f},  {20, 28.0f, 1.0f},
                            {10, 30.0f, 0.5f}};
    RecordingSink keptTarget;
    OutlineRaster kept(keptTarget);
    std::mt19937 random(11);
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    for (const Frame& frame : frames) {
        RecordingSink newTarget;
        OutlineRaster fresh(newTarget);
        std::vector<std::array<float, 6>> diamonds;
        for (int n = 0; n < frame.count; ++n)
            diamonds.push_back({uniform(-frame.reach, frame.reach), uniform(-5.0f, 5.0f),
                                uniform(-frame.reach, frame.reach),
                                frame.size * uniform(0.5f, 1.0f), uniform(0.2f, 1.0f),
                                uniform(0.3f, 1.0f)});
        // Two small ones in opposite corners, a little elsewhere each frame,
        // make each picture nearly the whole view: every pixel left over
        // would show in it.
        const float nudge = uniform(0.0f, 1.5f);
        for (OutlineRaster* layer : {&kept, &fresh}) {
            layer->StartFrame(0, 0, 96, 80);
            layer->Perspective(60.0, 96.0 / 80.0, 1.0, 100.0);
            layer->PushTranslate(0.0f, 0.0f, -60.0f);
            for (const auto& d : diamonds)
                layer->Diamond(Vector3(d[0], d[1], d[2]), d[3], d[4], d[5]);
            layer->Diamond(Vector3(-38.0f + nudge, 0.0f, -31.0f + nudge), 0.5f, 0.8f, 0.5f);
            layer->Diamond(Vector3(38.0f - nudge, 0.0f, 29.0f - nudge), 0.5f, 0.8f, 0.5f);
            layer->Pop();
        }
        const OutlineRaster::Picture a = kept.Finish();
        const OutlineRaster::Picture b = fresh.Finish();
        ASSERT_EQ(std::vector<int>({a.x, a.y, a.width, a.height}),
                  std::vector<int>({b.x, b.y, b.width, b.height}))
            << frame.count;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width * 4; ++x)
                ASSERT_EQ(a.pixels[y * a.stride * 4 + x], b.pixels[y * b.stride * 4 + x])
                    << frame.count << ": " << x / 4 << ", " << y;
    }
}

}  // namespace
