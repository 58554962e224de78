#include "core/preview/framing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/document/particle_doc.h"
#include "core/preview/camera.h"
#include "core/preview/recording_sink.h"
#include "core/preview/scene.h"
#include "effect_fixtures.h"

namespace {

using vexlume::test::RecordingSink;

constexpr double kPi = 3.14159265358979323846;

// How far the Game View's sprites reach across the picture, as shares of
// its half width and half height (1: the edge), over a whole life of every
// particle, read from what the scene itself draws at many moments.
struct Reach {
    double most = 0.0;  // the farthest any sprite corner reaches, across or up
    bool anyBehind = false;
};

Reach ReachOf(const OrbitCamera& camera, int cx, int cy, const vexlume::Effect& effect,
              float life) {
    Reach reach;
    GameParticleCache cache;
    constexpr int kMoments = 96;
    for (int i = 0; i < kMoments; ++i) {
        RecordingSink sink;
        const float time = 100.0f + life * static_cast<float>(i) / kMoments;
        DrawGameScene(camera, cx, cy, effect, cache, time, sink);
        const double tanY = std::tan(sink.fovY * kPi / 360.0);
        const double tanX = tanY * sink.aspect;
        for (const vexlume::Sprite& sprite : sink.sprites)
            for (const Vector3& c : sprite.corners) {
                const double depth = -double{c.z};
                if (depth <= 0.0) {
                    reach.anyBehind = true;
                    continue;
                }
                reach.most = std::max(
                    {reach.most, std::fabs(c.x) / (depth * tanX), std::fabs(c.y) / (depth * tanY)});
            }
    }
    return reach;
}

struct EffectCase {
    const char* name;
    void (*make)(vexlume::Emitter&);
    float life;
};

// Thrown sparks: outwards and down, lifted by a smooth rise of 120 units.
void ThrownSparks(vexlume::Emitter& e) {
    e.particleCount = 30;
    e.base[EmitSpeed] = 200.0f;
    e.base[EmitLife] = 1.2f;
    e.rotationBase = Vector3(110.0f, 0.0f, 0.0f);
    e.rotationSpread = Vector3(12.0f, 0.0f, 180.0f);
    e.rise = 120.0f;
    e.riseShape = vexlume::TweenShape::SmoothInAndOut;
}

// Rain from a box, falling below the emitter.
void Rain(vexlume::Emitter& e) {
    e.particleCount = 60;
    e.base[EmitSpeed] = 600.0f;
    e.base[EmitLife] = 0.5f;
    e.rotationBase = Vector3(180.0f, 0.0f, 0.0f);
    e.area = vexlume::AreaShape::Box;
    e.areaSize[0] = 512.0f;
    e.areaSize[1] = 256.0f;
}

struct CameraCase {
    const char* name;
    float yaw, pitch, fov;
    int cx, cy;
};

const EffectCase kEffects[] = {{"Column", vexlume::test::FramingColumn, 3.0f},
                               {"WideRing", vexlume::test::FramingWideRing, 2.0f},
                               {"ThrownSparks", ThrownSparks, 1.2f},
                               {"Rain", Rain, 0.5f}};
const CameraCase kCameras[] = {
    {"Start", 0.0f, -40.0f, 90.0f, 800, 600},      {"Orbited", 120.0f, 10.0f, 90.0f, 800, 600},
    {"FromAbove", 30.0f, -90.0f, 60.0f, 640, 480}, {"Narrow", -70.0f, -20.0f, 20.0f, 800, 600},
    {"WideView", 0.0f, -40.0f, 90.0f, 1600, 400},  {"TallView", 0.0f, -40.0f, 90.0f, 300, 900}};

vexlume::Effect Made(const EffectCase& c) {
    EffectDocument doc;
    vexlume::Emitter e = doc.Params();
    c.make(e);
    doc.SetParams(e);
    doc.GenerateParticles();
    return doc.GetEffect();
}

class FramingTest : public ::testing::TestWithParam<std::tuple<EffectCase, CameraCase>> {};

// Framed, every sprite of every particle stays inside the picture with the
// margin, over the whole life, whichever way the camera looks; and it fills
// the picture rather than floating small in it.
TEST_P(FramingTest, EverySpriteFitsWithItsMargin) {
    const auto& [effectCase, cameraCase] = GetParam();
    const vexlume::Effect effect = Made(effectCase);
    OrbitCamera camera;
    camera.yaw = cameraCase.yaw;
    camera.pitch = cameraCase.pitch;
    camera.fov = cameraCase.fov;
    vexlume::FrameCamera(camera, cameraCase.cx, cameraCase.cy, effect);
    // The angles and the field of view are the user's.
    EXPECT_EQ(camera.yaw, cameraCase.yaw);
    EXPECT_EQ(camera.pitch, cameraCase.pitch);
    EXPECT_EQ(camera.fov, cameraCase.fov);
    const Reach reach = ReachOf(camera, cameraCase.cx, cameraCase.cy, effect, effectCase.life);
    EXPECT_FALSE(reach.anyBehind);
    EXPECT_LE(reach.most, vexlume::kFrameFill + 0.01);
    EXPECT_GE(reach.most, vexlume::kFrameFill - 0.08);
}

INSTANTIATE_TEST_SUITE_P(Effects, FramingTest,
                         ::testing::Combine(::testing::ValuesIn(kEffects),
                                            ::testing::ValuesIn(kCameras)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

// The same measure finds what framing mends: from the start view the
// column leaves the picture at its top, and the wide ring at its sides.
TEST(Framing, TheStartViewCutsTheColumnAndTheRing) {
    for (const EffectCase& c : {kEffects[0], kEffects[1]}) {
        const Reach reach = ReachOf(OrbitCamera(), 800, 600, Made(c), c.life);
        EXPECT_GT(reach.most, 1.0) << c.name;
    }
}

// Hidden layers are neither drawn nor framed; an effect with nothing to
// show keeps the start view's centre and distance.
TEST(Framing, OnlyVisibleParticlesCount) {
    vexlume::Effect column = Made(kEffects[0]);
    vexlume::Effect both = column;
    vexlume::Layer far = Made(kEffects[1]).layers.front();
    far.hidden = true;
    both.layers.push_back(far);
    const vexlume::FramedView alone = vexlume::FrameEffect(OrbitCamera(), 800, 600, column);
    const vexlume::FramedView withHidden = vexlume::FrameEffect(OrbitCamera(), 800, 600, both);
    EXPECT_TRUE(alone.framed);
    EXPECT_EQ(alone.distance, withHidden.distance);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(alone.centre[k], withHidden.centre[k]);

    vexlume::Effect nothing = column;
    nothing.layers.front().hidden = true;
    vexlume::Effect none = column;
    none.layers.front().emitter.particleCount = 0;
    for (const vexlume::Effect& e : {nothing, none}) {
        OrbitCamera camera;
        camera.centre[2] = 50.0f;
        camera.distance = 90.0f;
        vexlume::FrameCamera(camera, 800, 600, e);
        EXPECT_EQ(camera.distance, OrbitCamera::kStartDistance);
        EXPECT_EQ(camera.centre[0], 0.0f);
        EXPECT_EQ(camera.centre[2], 0.0f);
    }
}

// An effect too large for the farthest distance stops there; one particle
// standing still is seen whole from close by.
TEST(Framing, TheDistanceStaysWithinTheWheelsLimits) {
    vexlume::Effect huge = Made(kEffects[0]);
    for (Particle& p : huge.layers.front().particles) p.move = p.move * 1000.0f;
    EXPECT_EQ(vexlume::FrameEffect(OrbitCamera(), 800, 600, huge).distance,
              OrbitCamera::kMaxDistance);

    vexlume::Effect still = Made(kEffects[0]);
    still.layers.front().particles.resize(1);
    still.layers.front().particles.front().move = Vector3(0.0f, 0.0f, 0.0f);
    const vexlume::FramedView view = vexlume::FrameEffect(OrbitCamera(), 800, 600, still);
    EXPECT_TRUE(view.framed);
    EXPECT_GT(view.distance, OrbitCamera::kMinDistance);
    EXPECT_LT(view.distance, OrbitCamera::kStartDistance);
}

}  // namespace
