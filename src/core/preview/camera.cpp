#include "core/preview/camera.h"

#include <algorithm>
#include <cmath>

#include "core/preview/scene.h"

void CCamera::Track(int x, int y, int& dx, int& dy) {
    if (!m_bHasLast) {
        m_ptLastX = x;
        m_ptLastY = y;
        m_bHasLast = true;
    }
    dx = x - m_ptLastX;
    dy = y - m_ptLastY;
    m_ptLastX = x;
    m_ptLastY = y;
}

void CCamera::Orbit(float dx, float dy) {
    float yaw = static_cast<float>(std::fmod(double{m_fYaw} + dx, 360.0));
    if (yaw < -180.0f)
        yaw = 180.0f;
    else if (yaw > 180.0f)
        yaw = -180.0f;
    m_fYaw = yaw;
    m_fPitch = std::clamp(static_cast<float>(double{m_fPitch} - dy), -90.0f, 90.0f);
}

void CCamera::Zoom(float degrees) {
    m_fFov = std::clamp(static_cast<float>(double{m_fFov} + degrees), 10.0f, 160.0f);
}

void CCamera::OnMouseMove(bool leftButton, bool rightButton, int x, int y) {
    int dx = 0;
    int dy = 0;
    Track(x, y, dx, dy);
    if (leftButton)
        Orbit(static_cast<float>(dx), static_cast<float>(dy));
    else if (rightButton)
        Zoom(static_cast<float>(dy));
}

void CCamera::OnWheel(int eighths) { Zoom(-kWheelStep * static_cast<float>(eighths) / 120.0f); }

void CCamera::OnDistanceWheel(int eighths) {
    const double notches = eighths / 120.0;
    const double distance = double{m_fDistance} * std::pow(double{kDistanceStep}, -notches);
    m_fDistance =
        static_cast<float>(std::clamp(distance, double{kMinDistance}, double{kMaxDistance}));
}

void CCamera::OnPanMove(int x, int y, int viewHeight) {
    int dx = 0;
    int dy = 0;
    Track(x, y, dx, dy);
    if ((dx == 0 && dy == 0) || viewHeight <= 0) return;
    constexpr double kPi = 3.14159265358979323846;
    const double perPixel =
        2.0 * double{m_fDistance} * std::tan(double{m_fFov} * kPi / 360.0) / viewHeight;
    // The view's right and up in the effect's axes: the rotation's rows
    // (its inverse's columns), the y axis turned round as the scene turns it.
    const CMatrix4 r = Rotation();
    const float* m = r.m_fMatrix;
    const double right[3] = {m[0], -double{m[1]}, m[2]};
    const double up[3] = {m[8], -double{m[9]}, m[10]};
    for (int k = 0; k < 3; ++k)
        m_fCentre[k] = static_cast<float>(m_fCentre[k] + perPixel * (-dx * right[k] + dy * up[k]));
}

void CCamera::OnKey(Key key) {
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

CMatrix4 CCamera::Rotation() const {
    CMatrix4 m;
    m.Identity();
    m.RotateZ(DegreesToRadians(m_fYaw));
    m.RotateX(DegreesToRadians(m_fPitch));
    return m;
}

void CCamera::Reset() {
    m_fPitch = -40.0f;
    m_fFov = 90.0f;
    m_fYaw = 0.0f;
    m_fCentre[0] = m_fCentre[1] = m_fCentre[2] = 0.0f;
    m_fDistance = kStartDistance;
}
