/*
 * Keeps the preview camera's angles, field of view, centre and distance, changed by drags, the
 * wheel and the keys. Track turns absolute pointer positions into deltas shared by the orbit, zoom
 * and pan drags, and Rotation gives the view's turn that panning also reads.
 */
#include "core/preview/camera.h"

#include <algorithm>
#include <cmath>

#include "core/preview/scene.h"

void OrbitCamera::Track(int x, int y, int& dx, int& dy) {
    // The first motion only records the point, so it gives a delta of 0 rather than a jump from
    // (0, 0).
    if (!hasLast) {
        lastX = x;
        lastY = y;
        hasLast = true;
    }
    dx = x - lastX;
    dy = y - lastY;
    lastX = x;
    lastY = y;
}

void OrbitCamera::Orbit(float dx, float dy) {
    float turned = static_cast<float>(std::fmod(double{yaw} + dx, 360.0));
    if (turned < -180.0f)
        turned = 180.0f;
    else if (turned > 180.0f)
        turned = -180.0f;
    yaw = turned;
    // Pitch is clamped, not wrapped, so the view stops at straight down or up.
    pitch = std::clamp(static_cast<float>(double{pitch} - dy), -90.0f, 90.0f);
}

void OrbitCamera::Zoom(float degrees) {
    fov = std::clamp(static_cast<float>(double{fov} + degrees), 10.0f, 160.0f);
}

void OrbitCamera::OnMouseMove(bool leftButton, bool rightButton, int x, int y) {
    int dx = 0;
    int dy = 0;
    Track(x, y, dx, dy);
    if (leftButton)
        Orbit(static_cast<float>(dx), static_cast<float>(dy));
    else if (rightButton)
        Zoom(static_cast<float>(dy));
}

// One notch of 120 eighths towards the screen gives -5 degrees of field of view, a narrower view.
void OrbitCamera::OnWheel(int eighths) { Zoom(-kWheelStep * static_cast<float>(eighths) / 120.0f); }

void OrbitCamera::OnDistanceWheel(int eighths) {
    const double notches = eighths / 120.0;
    // One notch of 120 eighths divides the distance by 1.2: 240 becomes 200; away, it becomes 288.
    const double wanted = double{distance} * std::pow(double{kDistanceStep}, -notches);
    distance = static_cast<float>(std::clamp(wanted, double{kMinDistance}, double{kMaxDistance}));
}

void OrbitCamera::OnPanMove(int x, int y, int viewHeight) {
    int dx = 0;
    int dy = 0;
    Track(x, y, dx, dy);
    if ((dx == 0 && dy == 0) || viewHeight <= 0) return;
    constexpr double kPi = 3.14159265358979323846;
    // What one pixel spans at the centre: at distance 240, field of view 90 and 480 pixels high, 2
    // * 240 * tan(45°) / 480 = 1 unit.
    const double perPixel =
        2.0 * double{distance} * std::tan(double{fov} * kPi / 360.0) / viewHeight;
    // The view's right and up in the effect's axes: the rotation's rows
    // (its inverse's columns), the y axis turned round as the scene turns it.
    const Matrix4 r = Rotation();
    const float* m = r.elements;
    const double right[3] = {m[0], -double{m[1]}, m[2]};
    const double up[3] = {m[8], -double{m[9]}, m[10]};
    for (int k = 0; k < 3; ++k)
        centre[k] = static_cast<float>(centre[k] + perPixel * (-dx * right[k] + dy * up[k]));
}

void OrbitCamera::OnKey(Key key) {
    switch (key) {
        case Key::Left:
            Orbit(-kKeyStep, 0.0f);
            break;
        case Key::Right:
            Orbit(kKeyStep, 0.0f);
            break;
        case Key::Up:
            Orbit(0.0f, -kKeyStep);
            break;
        case Key::Down:
            Orbit(0.0f, kKeyStep);
            break;
        case Key::ZoomIn:
            Zoom(-kKeyStep);
            break;
        case Key::ZoomOut:
            Zoom(kKeyStep);
            break;
    }
}

Matrix4 OrbitCamera::Rotation() const {
    Matrix4 m;
    m.Identity();
    // Yaw is applied first, then pitch, on the turned axes.
    m.RotateZ(DegreesToRadians(yaw));
    m.RotateX(DegreesToRadians(pitch));
    return m;
}

void OrbitCamera::Reset() {
    pitch = -40.0f;
    fov = 90.0f;
    yaw = 0.0f;
    centre[0] = centre[1] = centre[2] = 0.0f;
    // hasLast is left as it is, so the next drag still continues from the last pointer position.
    distance = kStartDistance;
}
