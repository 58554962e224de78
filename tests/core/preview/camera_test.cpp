#include "core/preview/camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct DragCase {
    const char* name;
    float yaw, pitch, fov;
    bool left, right;
    int dx, dy;
    float expectYaw, expectPitch, expectFov;
};

class CameraDragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(CameraDragTest, OneMove) {
    const DragCase& c = GetParam();
    OrbitCamera camera;
    camera.yaw = c.yaw;
    camera.pitch = c.pitch;
    camera.fov = c.fov;
    camera.OnMouseMove(false, false, 1000, 1000);
    camera.OnMouseMove(c.left, c.right, 1000 + c.dx, 1000 + c.dy);
    EXPECT_EQ(camera.yaw, c.expectYaw);
    EXPECT_EQ(camera.pitch, c.expectPitch);
    EXPECT_EQ(camera.fov, c.expectFov);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraDragTest,
    ::testing::Values(DragCase{"WrapRight", 179, -40, 90, true, false, 5, 0, -180, -40, 90},
                      DragCase{"WrapLeft", -179, -40, 90, true, false, -5, 0, 180, -40, 90},
                      DragCase{"Full360", 0, -40, 90, true, false, 360, 0, 0, -40, 90},
                      DragCase{"Right540", 0, -40, 90, true, false, 540, 0, 180, -40, 90},
                      DragCase{"Left200", 0, -40, 90, true, false, -200, 0, 180, -40, 90},
                      DragCase{"PitchDown", 0, -40, 90, true, false, 0, 60, 0, -90, 90},
                      DragCase{"PitchUp", 0, -40, 90, true, false, 0, -200, 0, 90, 90},
                      DragCase{"ZoomOut", 0, -40, 90, false, true, 0, 100, 0, -40, 160},
                      DragCase{"ZoomIn", 0, -40, 90, false, true, 0, -100, 0, -40, 10},
                      DragCase{"BothButtonsOrbit", 0, -40, 90, true, true, 10, 10, 10, -50, 90},
                      DragCase{"NoButton", 0, -40, 90, false, false, 30, 30, 0, -40, 90}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OrbitCamera, ResetRestoresTheStart) {
    OrbitCamera camera;
    camera.OnMouseMove(false, false, 0, 0);
    camera.OnMouseMove(true, false, 33, 12);
    camera.OnMouseMove(false, true, 33, 50);
    camera.Reset();
    EXPECT_EQ(camera.yaw, 0.0f);
    EXPECT_EQ(camera.pitch, -40.0f);
    EXPECT_EQ(camera.fov, 90.0f);
}

}  // namespace

namespace {

// A notch of the wheel (120 eighths of a degree) is 5 degrees of the field
// of view, towards the screen zooming in, within the drag's limits.
TEST(OrbitCamera, TheWheelZoomsInNotchesOfFiveDegrees) {
    const struct {
        int eighths;
        float fov;
    } cases[] = {{120, 85}, {-120, 95}, {60, 87.5f}, {120 * 20, 10}, {-120 * 20, 160}};
    for (const auto& c : cases) {
        OrbitCamera camera;
        camera.OnWheel(c.eighths);
        EXPECT_EQ(camera.fov, c.fov) << c.eighths;
        EXPECT_EQ(camera.yaw, 0.0f);
        EXPECT_EQ(camera.pitch, -40.0f);
    }
}

// The keys orbit and zoom as a drag of 5 pixels does.
TEST(OrbitCamera, TheKeysOrbitAndZoomInStepsOfFive) {
    const struct {
        OrbitCamera::Key key;
        float yaw, pitch, fov;
    } cases[] = {{OrbitCamera::Key::Left, -5, -40, 90},  {OrbitCamera::Key::Right, 5, -40, 90},
                 {OrbitCamera::Key::Up, 0, -35, 90},     {OrbitCamera::Key::Down, 0, -45, 90},
                 {OrbitCamera::Key::ZoomIn, 0, -40, 85}, {OrbitCamera::Key::ZoomOut, 0, -40, 95}};
    for (const auto& c : cases) {
        OrbitCamera camera;
        camera.OnKey(c.key);
        EXPECT_EQ(camera.yaw, c.yaw);
        EXPECT_EQ(camera.pitch, c.pitch);
        EXPECT_EQ(camera.fov, c.fov);
    }
    OrbitCamera limited;
    limited.pitch = 88;
    limited.OnKey(OrbitCamera::Key::Up);
    EXPECT_EQ(limited.pitch, 90.0f);
}

// Level, looking along +y from 240 units, at a field of view of 90 degrees
// in a view 600 pixels high: a pixel spans 0.8 units. Dragging 100 pixels
// right moves the scene right, so the centre goes 80 units left (-x); 50
// pixels down raises it 40 units.
TEST(OrbitCamera, APanMovesTheCentreInTheViewsPlane) {
    OrbitCamera camera;
    camera.pitch = 0;
    camera.OnPanMove(300, 300, 600);
    camera.OnPanMove(400, 350, 600);
    EXPECT_NEAR(camera.centre[0], -80.0f, 1e-4);
    EXPECT_NEAR(camera.centre[1], 0.0f, 1e-4);
    EXPECT_NEAR(camera.centre[2], 40.0f, 1e-4);
    EXPECT_EQ(camera.yaw, 0.0f);  // a pan never turns
    // Seen from the side (yaw 90), screen right is the effect's -y; from
    // straight above, screen up is the effect's +y.
    OrbitCamera side;
    side.pitch = 0;
    side.yaw = 90;
    side.OnPanMove(0, 0, 600);
    side.OnPanMove(10, 0, 600);
    EXPECT_NEAR(side.centre[0], 0.0f, 1e-4);
    EXPECT_NEAR(std::fabs(side.centre[1]), 8.0f, 1e-4);
    OrbitCamera above;
    above.pitch = -90;
    above.OnPanMove(0, 0, 600);
    above.OnPanMove(0, 10, 600);
    EXPECT_NEAR(above.centre[2], 0.0f, 1e-4);
    EXPECT_NEAR(std::fabs(above.centre[1]), 8.0f, 1e-4);
    // A narrower field of view pans less per pixel.
    OrbitCamera narrow;
    narrow.pitch = 0;
    narrow.fov = 45;
    narrow.OnPanMove(0, 0, 600);
    narrow.OnPanMove(100, 0, 600);
    EXPECT_NEAR(narrow.centre[0], -80.0f * std::tan(22.5 * 3.14159265358979 / 180), 1e-3);
    narrow.Reset();
    EXPECT_EQ(narrow.centre[0], 0.0f);
    EXPECT_EQ(narrow.fov, 90.0f);
}

}  // namespace
