#include "core/preview/scene.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/colour/layer_colour.h"
#include "core/model/effect.h"
#include "core/preview/camera.h"
#include "core/preview/recording_sink.h"

namespace {

using vexlume::test::RecordingSink;

constexpr float kTolerance = 0.01f;

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { emitter().particleCount = 0; }

    vexlume::Emitter& emitter() { return effect.layers[0].emitter; }
    ParticleArray& particles() { return effect.layers[0].particles; }

    // A particle standing still at displacement d, with the given stretch,
    // brightness and opacity: phase 0.5 of a move of 2d.
    void AddParticle(float dx, float dy, float dz, float s = 1, float brightness = 1,
                     float opacity = 1) {
        Particle p;
        p.move = Vector3(2 * dx, 2 * dy, 2 * dz);
        p.value[EmitLife] = 2;
        p.value[EmitSpawnTime] = 0.5f;
        p.tweenStart[TweenStretch] = p.tweenEnd[TweenStretch] = s;
        p.tweenStart[TweenBrightness] = p.tweenEnd[TweenBrightness] = brightness;
        p.tweenStart[TweenOpacity] = p.tweenEnd[TweenOpacity] = opacity;
        particles().push_back(p);
        emitter().particleCount = static_cast<int>(particles().size());
    }

    RecordingSink Draw(float yaw, float pitch, int cx = 800, int cy = 600) {
        camera.yaw = yaw;
        camera.pitch = pitch;
        RecordingSink sink;
        DrawScene(camera, cx, cy, effect, 0.0f, sink);
        return sink;
    }

    RecordingSink DrawGame(float yaw, float pitch) {
        camera.yaw = yaw;
        camera.pitch = pitch;
        RecordingSink sink;
        // A cache of its own: the tests change the particles between frames.
        GameParticleCache cache;
        DrawGameScene(camera, 800, 600, effect, cache, 0.0f, sink);
        return sink;
    }

    static void ExpectEye(const RecordingSink::Point& v, float x, float y, float z) {
        EXPECT_NEAR(v.x, x, kTolerance);
        EXPECT_NEAR(v.y, y, kTolerance);
        EXPECT_NEAR(v.z, z, kTolerance);
    }

    vexlume::Effect effect;
    OrbitCamera camera;
};

TEST_F(SceneTest, FrameSetUp) {
    RecordingSink sink = Draw(0, -40, 800, 600);
    EXPECT_EQ(sink.clears, 1);
    EXPECT_FLOAT_EQ(sink.clear.r, 0.4f);
    EXPECT_FLOAT_EQ(sink.clear.a, 0.0f);
    EXPECT_EQ(sink.fovY, 90.0);
    EXPECT_DOUBLE_EQ(sink.aspect, 800.0 / 600.0);
    EXPECT_EQ(sink.zNear, 1.0);
    EXPECT_EQ(sink.zFar, 10000.0);
    EXPECT_EQ(sink.depth, 0);  // every push is popped
}

TEST_F(SceneTest, GridOnlyWithoutParticles) {
    for (int count : {0, -3}) {
        emitter().particleCount = count;
        RecordingSink sink = Draw(0, -40);
        ASSERT_EQ(sink.batches.size(), 1u);
        EXPECT_EQ(sink.batches[0].primitive, SceneSink::Primitive::Lines);
        EXPECT_EQ(sink.batches[0].vertices.size(), 68u);
        EXPECT_FLOAT_EQ(sink.batches[0].r, 0.5f);
        EXPECT_FLOAT_EQ(sink.batches[0].a, 1.0f);
    }
}

TEST_F(SceneTest, ParticleAtTheEmitterFacingTheEye) {
    AddParticle(0, 0, 0, 1);
    RecordingSink sink = Draw(0, 0);
    ASSERT_EQ(sink.batches.size(), 2u);
    const auto& strip = sink.batches[1];
    EXPECT_EQ(strip.primitive, SceneSink::Primitive::LineStrip);
    ASSERT_EQ(strip.vertices.size(), 5u);
    ExpectEye(strip.vertices[0], 0, 0, -240);
    ExpectEye(strip.vertices[1], -1, 1, -240);
    ExpectEye(strip.vertices[2], 0, 2, -240);
    ExpectEye(strip.vertices[3], 1, 1, -240);
    ExpectEye(strip.vertices[4], 0, 0, -240);
}

struct CornerCase {
    float yaw, pitch;
    float dx, dy, dz;
    float x, y, z;  // eye coordinates of the lowest corner
};

class SceneCornerTest : public SceneTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(SceneCornerTest, LowestCornerInEyeSpace) {
    const CornerCase& c = GetParam();
    AddParticle(c.dx, c.dy, c.dz);
    RecordingSink sink = Draw(c.yaw, c.pitch);
    ExpectEye(sink.batches[1].vertices[0], c.x, c.y, c.z);
}

INSTANTIATE_TEST_SUITE_P(Cameras, SceneCornerTest,
                         ::testing::Values(CornerCase{0, -40, 0, 0, 100, 0, 76.60f, -175.72f},
                                           CornerCase{0, -40, 0, 100, 0, 0, 64.28f, -316.60f},
                                           CornerCase{0, -40, 100, 0, 0, 100, 0, -240},
                                           CornerCase{90, 0, 100, 0, 0, 0, 0, -340},
                                           CornerCase{90, 0, 0, 100, 0, -100, 0, -240}));

// The Game View puts the renderer's square (63.99 units each way), upright
// and facing the eye, around the point where the outline view has its
// lowest corner.
TEST_P(SceneCornerTest, GameViewSpriteAroundTheSamePoint) {
    const CornerCase& c = GetParam();
    AddParticle(c.dx, c.dy, c.dz);
    RecordingSink sink = DrawGame(c.yaw, c.pitch);
    ASSERT_EQ(sink.sprites.size(), 1u);
    const auto& corners = sink.sprites[0].corners;
    const float r = 63.9903f;
    const float offsets[4][2] = {{-r, r}, {r, r}, {r, -r}, {-r, -r}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(corners[k].x, c.x + offsets[k][0], kTolerance);
        EXPECT_NEAR(corners[k].y, c.y + offsets[k][1], kTolerance);
        EXPECT_NEAR(corners[k].z, c.z, kTolerance);
    }
}

TEST_F(SceneTest, GameViewKeepsTheGroundAndCamera) {
    AddParticle(10, 0, 0);
    const RecordingSink outline = Draw(30, -20);
    const RecordingSink game = DrawGame(30, -20);
    EXPECT_EQ(game.fovY, outline.fovY);
    EXPECT_EQ(game.aspect, outline.aspect);
    ASSERT_EQ(game.batches.size(), 1u);  // the grid; the particle is a sprite
    ASSERT_EQ(game.batches[0].vertices.size(), outline.batches[0].vertices.size());
    for (std::size_t k = 0; k < game.batches[0].vertices.size(); ++k) {
        EXPECT_EQ(game.batches[0].vertices[k].x, outline.batches[0].vertices[k].x) << k;
        EXPECT_EQ(game.batches[0].vertices[k].y, outline.batches[0].vertices[k].y) << k;
        EXPECT_EQ(game.batches[0].vertices[k].z, outline.batches[0].vertices[k].z) << k;
    }
    EXPECT_EQ(game.depth, 0);
    EXPECT_FALSE(game.inSprites);
}

TEST_F(SceneTest, GameViewDrawsInParticleOrderWithTheEffectsBlend) {
    AddParticle(-100, 0, 0, 1, 0.5f, 0.75f);
    AddParticle(100, 0, 0, 2, 3.0f, -1.0f);
    emitter().blend = "FILTER";
    RecordingSink sink = DrawGame(0, 0);
    EXPECT_EQ(sink.spriteRuns, 1);
    EXPECT_TRUE(sink.blend.blended);
    EXPECT_EQ(sink.blend.source, vexlume::BlendFactor::DstColor);
    EXPECT_EQ(sink.blend.destination, vexlume::BlendFactor::Zero);
    ASSERT_EQ(sink.sprites.size(), 2u);
    // Half a side of the renderer's sprite, 63.99, left of each particle.
    EXPECT_NEAR(sink.sprites[0].corners[0].x, -163.99f, kTolerance);
    EXPECT_NEAR(sink.sprites[1].corners[0].x, 36.01f, kTolerance);
    EXPECT_EQ(sink.sprites[0].grey, 127);
    EXPECT_EQ(sink.sprites[0].alpha, 191);
    EXPECT_EQ(sink.sprites[1].grey, 255);
    EXPECT_EQ(sink.sprites[1].alpha, 0);
    // Stretch 2: the image twice as large, its coordinates from 0.25 to 0.75.
    EXPECT_NEAR(sink.sprites[1].s[0], 0.25f, 1e-6);
    EXPECT_NEAR(sink.sprites[1].s[1], 0.75f, 1e-6);
}

// A coloured layer: each particle drawn whole, its stages one after the
// other, each with its tinted copy, blend and the bytes of its waves.
TEST_F(SceneTest, GameViewDrawsAColouredParticlesStagesInTurn) {
    AddParticle(-100, 0, 0, 1, 0.5f);
    AddParticle(100, 0, 0, 1, 0.5f);
    emitter().blend = "add";
    emitter().colourStart = vexlume::Rgb{255, 200, 0};
    emitter().colourEnd = vexlume::Rgb{0, 0, 255};
    RecordingSink sink = DrawGame(0, 0);
    EXPECT_EQ(sink.spriteRuns, 4);
    ASSERT_EQ(sink.sprites.size(), 4u);
    ASSERT_EQ(sink.spriteTextures.size(), 4u);
    EXPECT_NEAR(sink.sprites[1].corners[0].x, -163.99f, kTolerance);
    EXPECT_NEAR(sink.sprites[2].corners[0].x, 36.01f, kTolerance);
    EXPECT_EQ(sink.spriteTextures[0], sink.spriteTextures[2]);
    EXPECT_EQ(sink.spriteTextures[1], sink.spriteTextures[3]);
    const std::optional<vexlume::TintedCopy> birth = vexlume::ParseTintKey(sink.spriteTextures[0]);
    const std::optional<vexlume::TintedCopy> end = vexlume::ParseTintKey(sink.spriteTextures[1]);
    ASSERT_TRUE(birth && end);
    EXPECT_TRUE(birth->tint == (vexlume::Rgb{255, 200, 0}) && birth->opaque);
    EXPECT_TRUE(end->tint == (vexlume::Rgb{0, 0, 255}) && end->opaque);
    EXPECT_EQ(birth->source, "textures/sfx/fan.tga");
    // Mid-life: each copy weighed by half (127), the brightness of 0.5 in
    // the alpha, added by it.
    for (const vexlume::Sprite& sprite : sink.sprites) {
        EXPECT_EQ(sprite.grey, 127);
        EXPECT_EQ(sprite.alpha, 127);
    }
    EXPECT_EQ(sink.blend.source, vexlume::BlendFactor::SrcAlpha);
    EXPECT_EQ(sink.blend.destination, vexlume::BlendFactor::One);
}

// The layers in the order the engine draws their shaders: the brushes of
// a layer whose texture it cannot use with its default shader, the first
// opaque one it made, then the opaque layers, then the blended ones, each
// kind in the layers' order; a layer whose texture is being read waits.
TEST_F(SceneTest, GameViewDrawsLayersInTheEnginesOrder) {
    const struct {
        const char* texture;
        const char* blend;
    } layers[] = {
        {"glow.tga", "add"},    {"block.tga", "GL_ONE GL_ZERO"},   {"lost.tga", "blend"},
        {"smoke.tga", "blend"}, {"reading.tga", "GL_ONE GL_ZERO"}, {"wall.tga", "nosuch GL_ZERO"},
    };
    effect.layers.clear();
    for (const auto& l : layers) {
        vexlume::Layer layer;
        layer.emitter.texture = l.texture;
        layer.emitter.blend = l.blend;
        effect.layers.push_back(layer);
    }
    for (vexlume::Layer& layer : effect.layers) {
        Particle p;
        p.value[EmitLife] = 2;
        layer.particles.push_back(p);
        layer.emitter.particleCount = 1;
    }
    // From the +y side, where the brushes' faces look.
    camera.yaw = 180;
    camera.pitch = 0;
    RecordingSink sink;
    GameParticleCache cache;
    DrawGameScene(camera, 800, 600, effect, cache, 0.0f, sink, [](const std::string& texture) {
        if (texture == "lost.tga") return TextureState::Missing;
        if (texture == "reading.tga") return TextureState::Pending;
        return TextureState::Ready;
    });
    const std::vector<std::string> order = {"", "block.tga", "wall.tga", "glow.tga", "smoke.tga"};
    EXPECT_EQ(sink.spriteTextures, order);
}

TEST_F(SceneTest, GameViewWithoutParticlesDrawsNoSprites) {
    emitter().blend = "add";
    EXPECT_EQ(DrawGame(0, -40).spriteRuns, 0);
}

TEST_F(SceneTest, GridEdgesUnderTheDefaultCamera) {
    RecordingSink sink = Draw(0, -40);
    const auto& grid = sink.batches[0].vertices;
    // The ninth segment of the first family runs along x = 0 from y = -800 to 800.
    EXPECT_NEAR(grid[16].z, -852.84f, kTolerance);
    EXPECT_NEAR(grid[17].z, 372.84f, kTolerance);
}

TEST_F(SceneTest, GridEndUnderYaw90) {
    RecordingSink sink = Draw(90, 0);
    // The ninth segment of the second family runs along y = 0; its second end is (800, 0, 0).
    ExpectEye(sink.batches[0].vertices[34 + 17], 0, 0, -1040);
}

TEST_F(SceneTest, ColoursAndSizesFromTheTweens) {
    AddParticle(0, 0, 0, -2, 1.5f, 0.25f);
    RecordingSink sink = Draw(0, 0);
    const auto& strip = sink.batches[1];
    EXPECT_FLOAT_EQ(strip.r, 1.5f);
    EXPECT_FLOAT_EQ(strip.g, 1.5f);
    EXPECT_FLOAT_EQ(strip.a, 0.25f);
    // A negative stretch hangs the diamond below the particle.
    ExpectEye(strip.vertices[2], 0, -4, -240);
}

TEST_F(SceneTest, ZeroHeightCompletes) {
    AddParticle(10, 0, 0);
    RecordingSink sink = Draw(0, -40, 800, 0);
    EXPECT_TRUE(std::isinf(sink.aspect));
    EXPECT_EQ(sink.batches.size(), 2u);
}

TEST_F(SceneTest, NeverReadsPastTheParticles) {
    AddParticle(1, 0, 0);
    emitter().particleCount = 50;
    EXPECT_EQ(Draw(0, 0).batches.size(), 2u);
}

}  // namespace

namespace {

// With shapes, the outline view draws each value's shape smoothly over the
// same phase: the particles above stand at mid-life (phase 0.5), where In
// and out reaches the end value and Step has just changed to it.
TEST_F(SceneTest, TheOutlineDrawsTheShapes) {
    AddParticle(0, 0, 0, 1, 1, 1);
    Particle& p = particles()[0];
    p.tweenStart[TweenOpacity] = 0.2f;
    p.tweenEnd[TweenOpacity] = 1.0f;
    p.tweenStart[TweenStretch] = 10.0f;
    p.tweenEnd[TweenStretch] = 30.0f;
    const struct {
        vexlume::TweenShape shape;
        float opacity, stretch;
    } cases[] = {{vexlume::TweenShape::Line, 0.6f, 20.0f},
                 {vexlume::TweenShape::InAndOut, 1.0f, 30.0f},
                 {vexlume::TweenShape::SmoothInAndOut, 1.0f, 30.0f},
                 {vexlume::TweenShape::Step, 1.0f, 30.0f}};
    for (const auto& c : cases) {
        emitter().tweenShape[TweenOpacity] = c.shape;
        emitter().tweenShape[TweenStretch] = c.shape;
        const RecordingSink sink = Draw(0, -90);
        const auto& strip = sink.batches[1];
        EXPECT_NEAR(strip.a, c.opacity, 1e-6) << vexlume::TweenShapeName(c.shape);
        // The diamond's top is two stretches above its lowest corner.
        EXPECT_NEAR(strip.vertices[2].y - strip.vertices[0].y, 2 * c.stretch, kTolerance);
    }
}

// The rise lifts the outline at mid-life by the whole rise, at a quarter
// by half of it (In and out) or a little less (Smooth in and out).
TEST_F(SceneTest, TheOutlineRises) {
    AddParticle(0, 0, 0);
    const RecordingSink still = Draw(90, 0);
    const float base = still.batches[1].vertices[0].y;
    emitter().rise = 80.0f;
    EXPECT_NEAR(Draw(90, 0).batches[1].vertices[0].y - base, 80.0f, kTolerance);
    particles()[0].value[EmitSpawnTime] = 0.25f;  // a quarter of its life
    EXPECT_NEAR(Draw(90, 0).batches[1].vertices[0].y - base, 40.0f, kTolerance);
    emitter().riseShape = vexlume::TweenShape::SmoothInAndOut;
    EXPECT_NEAR(Draw(90, 0).batches[1].vertices[0].y - base, 40.0f, kTolerance);
    particles()[0].value[EmitSpawnTime] = 0.125f;
    EXPECT_NEAR(Draw(90, 0).batches[1].vertices[0].y - base, 80.0f * 0.1464466f, kTolerance);
}

}  // namespace

namespace {

// The camera's centre comes to the middle of the view: a particle standing
// there shows where the emitter shows without a centre, and the ground
// moves with the world.
TEST_F(SceneTest, TheCameraLooksAtItsCentre) {
    AddParticle(50, 20, 30);
    camera.centre[0] = 50;
    camera.centre[1] = 20;
    camera.centre[2] = 30;
    const RecordingSink centred = Draw(30, -20);
    ExpectEye(centred.batches[1].vertices[0], 0, 0, -240);
    camera.centre[0] = camera.centre[1] = camera.centre[2] = 0;
    const RecordingSink plain = Draw(30, -20);
    EXPECT_NE(plain.batches[0].vertices[0].x, centred.batches[0].vertices[0].x);
    const RecordingSink game = DrawGame(30, -20);
    camera.centre[0] = 50;
    camera.centre[1] = 20;
    camera.centre[2] = 30;
    const RecordingSink gameCentred = DrawGame(30, -20);
    // The sprite's top left corner: 63.99 left of and above the middle.
    EXPECT_NEAR(gameCentred.sprites[0].corners[0].x, -63.99f, kTolerance);
    EXPECT_NEAR(gameCentred.sprites[0].corners[0].y, 63.99f, kTolerance);
    EXPECT_NE(game.sprites[0].corners[0].x, gameCentred.sprites[0].corners[0].x);
}

}  // namespace

namespace {

// The Game View's copy of a layer's shaders is made again when the layer is
// said to have changed (or its particles are no longer as many), and not
// otherwise: a frame with nothing changed makes nothing.
TEST(GameParticleCacheTest, MadeAgainOnlyForTheLayerSaidToChange) {
    vexlume::Effect effect;
    effect.layers.resize(2);
    for (vexlume::Layer& layer : effect.layers) {
        Particle p;
        p.value[EmitLife] = 2.0f;
        layer.particles.push_back(p);
    }
    GameParticleCache cache;
    const vexlume::GameParticle* first = &cache.Of(effect, 0).at(0);
    const vexlume::GameParticle* second = &cache.Of(effect, 1).at(0);
    EXPECT_EQ(first->tween[TweenOpacity].func, vexlume::engine::Func::Sawtooth);
    EXPECT_EQ(&cache.Of(effect, 0).at(0), first);

    effect.layers[0].emitter.tweenShape[TweenOpacity] = vexlume::TweenShape::SmoothInAndOut;
    EXPECT_EQ(cache.Of(effect, 0).at(0).tween[TweenOpacity].func,
              vexlume::engine::Func::Sawtooth);  // not told yet
    cache.Invalidate(0);
    EXPECT_EQ(cache.Of(effect, 0).at(0).tween[TweenOpacity].func, vexlume::engine::Func::Sin);
    EXPECT_EQ(&cache.Of(effect, 1).at(0), second);  // the other layer stays

    effect.layers[1].particles[0].value[EmitRotation] = 7.0f;
    cache.Invalidate();
    EXPECT_EQ(cache.Of(effect, 1).at(0).rotation, 7.0f);

    effect.layers[0].particles.resize(5);
    EXPECT_EQ(cache.Of(effect, 0).size(), 5u);
    effect.layers.resize(1);
    EXPECT_EQ(cache.Of(effect, 0).size(), 5u);
}

}  // namespace

namespace {

// With a helper thread working out the particles of large layers, the
// outline view hands the sink the very calls it does alone: every vertex
// and colour the same, in the same order, layer after layer and frame after
// frame (the helper kept between them), with shapes and a rise and without.
TEST_F(SceneTest, TheOutlineIsTheSameWithAHelperThread) {
    effect.layers.resize(3);
    const std::size_t counts[3] = {30000, 120, 25000};
    for (std::size_t l = 0; l < 3; ++l) {
        vexlume::Layer& layer = effect.layers[l];
        for (std::size_t n = 0; n < counts[l]; ++n) {
            Particle p;
            const auto k = static_cast<float>(n % 997);
            p.move = Vector3(k - 500.0f, static_cast<float>(n % 89) * 3.0f, k * 0.25f);
            p.start = Vector3(static_cast<float>(l) * 10.0f, 0.0f, 1.0f);
            p.value[EmitLife] = 1.0f + static_cast<float>(n % 7);
            p.value[EmitSpawnTime] = static_cast<float>(n % 100) / 100.0f;
            p.tweenStart[TweenStretch] = 4.0f;
            p.tweenEnd[TweenStretch] = 12.0f;
            p.tweenStart[TweenBrightness] = p.tweenEnd[TweenOpacity] = 1.0f;
            p.tweenEnd[TweenBrightness] = p.tweenStart[TweenOpacity] = 0.25f;
            layer.particles.push_back(p);
        }
        layer.emitter.particleCount = static_cast<int>(counts[l]);
    }
    effect.layers[2].emitter.tweenShape[TweenOpacity] = vexlume::TweenShape::InAndOut;
    effect.layers[2].emitter.rise = 40.0f;
    camera.yaw = 30.0f;
    camera.pitch = -20.0f;
    vexlume::OutlineHelper helper;
    for (const float time : {0.5f, 3.25f}) {
        RecordingSink alone;
        DrawScene(camera, 800, 600, effect, time, alone);
        RecordingSink helped;
        DrawScene(camera, 800, 600, effect, time, helped, &helper);
        ASSERT_EQ(helped.batches.size(), alone.batches.size());
        ASSERT_EQ(alone.batches.size(), 1u + 30000u + 120u + 25000u);
        for (std::size_t i = 0; i < alone.batches.size(); ++i) {
            const RecordingSink::Batch& a = alone.batches[i];
            const RecordingSink::Batch& h = helped.batches[i];
            ASSERT_EQ(h.vertices.size(), a.vertices.size()) << i;
            ASSERT_TRUE(h.r == a.r && h.g == a.g && h.b == a.b && h.a == a.a) << i;
            for (std::size_t v = 0; v < a.vertices.size(); ++v)
                ASSERT_TRUE(h.vertices[v].x == a.vertices[v].x &&
                            h.vertices[v].y == a.vertices[v].y &&
                            h.vertices[v].z == a.vertices[v].z)
                    << "batch " << i << ", vertex " << v;
        }
    }
}

}  // namespace

namespace {

// The outline shows a streak's direction from its particle's point and a
// coloured layer's swatch from birth to end; a layer of plain squares
// adds neither (the grid and the diamond alone, as before).
TEST_F(SceneTest, OutlineShowsAStreaksDirectionAndTheLayersColour) {
    AddParticle(0, 0, 0, 1);
    particles()[0].move = Vector3(0.0f, 0.0f, 0.0f);  // standing: straight up
    emitter().streak = 3.0f;
    emitter().colourStart = vexlume::Rgb{255, 0, 0};
    emitter().colourEnd = vexlume::Rgb{0, 0, 255};
    RecordingSink sink = Draw(0, 0);
    ASSERT_EQ(sink.batches.size(), 4u);
    // The direction: from the lowest corner up by 2 x 3 x the stretch.
    const auto& line = sink.batches[2];
    EXPECT_EQ(line.primitive, SceneSink::Primitive::Lines);
    ASSERT_EQ(line.vertices.size(), 2u);
    ExpectEye(line.vertices[0], 0, 0, -240);
    ExpectEye(line.vertices[1], 0, 6, -240);
    // The swatch: 48 units across, 4 below the emitter, ending in blue.
    const auto& swatch = sink.batches[3];
    ASSERT_EQ(swatch.vertices.size(), 2u);
    ExpectEye(swatch.vertices[0], -24, -4, -240);
    ExpectEye(swatch.vertices[1], 24, -4, -240);
    EXPECT_EQ(swatch.b, 1.0f);
    EXPECT_EQ(swatch.r, 0.0f);
    emitter().streak = 0.0f;
    emitter().colourStart = emitter().colourEnd = vexlume::kWhite;
    EXPECT_EQ(Draw(0, 0).batches.size(), 2u);
}

}  // namespace

namespace {

// A streak layer whose texture the game cannot use: its brushes' faces as
// the map holds them, along their paths, with the default picture, seen
// from the side they face only.
TEST_F(SceneTest, AStreaksFaceWithTheDefaultShader) {
    AddParticle(0, 0, -50, 1);  // falling: the face looks along the map's -y
    emitter().streak = 2.0f;
    emitter().texture = "lost.tga";
    auto draw = [&](float yaw) {
        camera.yaw = yaw;
        camera.pitch = 0;
        RecordingSink sink;
        GameParticleCache cache;
        DrawGameScene(camera, 800, 600, effect, cache, 0.0f, sink,
                      [](const std::string&) { return TextureState::Missing; });
        return sink;
    };
    const RecordingSink front = draw(0);
    ASSERT_EQ(front.sprites.size(), 1u);
    EXPECT_EQ(front.spriteTextures, std::vector<std::string>{""});
    // 256 units tall (z -128 to 128 about the emitter), 128 wide, its
    // leading (lower) end at the texture's top.
    const vexlume::Sprite& face = front.sprites[0];
    EXPECT_NEAR(std::fabs(face.corners[0].y - face.corners[3].y), 256.0f, kTolerance);
    EXPECT_NEAR(std::fabs(face.corners[0].x - face.corners[1].x), 128.0f, kTolerance);
    EXPECT_LT(face.corners[0].y, face.corners[3].y);
    EXPECT_NEAR(face.t[0], 0.0f, 1e-4);
    EXPECT_TRUE(draw(180).sprites.empty());
}

}  // namespace
