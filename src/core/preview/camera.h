#pragma once

#include "core/model/matrix4.h"

// The orbiting camera of the preview, looking at its centre (the emitter
// unless panned or framed) from its distance (kStartDistance at the
// start). One pixel of mouse motion is one degree. Dragging with the left
// button orbits (yaw wraps, pitch is limited to straight down or up); with
// the right button it zooms by widening or narrowing the field of view (10
// to 160 degrees). The wheel, the keys, the pan and the framing
// (core/preview/framing.h) come beside those drags.
class OrbitCamera {
public:
    void OnMouseMove(bool leftButton, bool rightButton, int x, int y);
    // Resets the angles, the field of view, the centre and the distance.
    void Reset();

    // The wheel with Ctrl: each notch narrows the field of view by
    // kWheelStep degrees (a notch towards the screen zooms in), within the
    // drag's limits. `eighths` are the wheel's eighths of a degree (120 to a
    // notch).
    static constexpr float kWheelStep = 5.0f;
    void OnWheel(int eighths);
    // The wheel alone: each notch towards the screen brings the camera
    // nearer its centre by a fixed share of the distance (kDistanceStep a
    // notch; away, farther by as much), within kMinDistance and
    // kMaxDistance: near and far effects move alike for the same turn.
    static constexpr float kDistanceStep = 1.2f;
    static constexpr float kMinDistance = 16.0f;
    static constexpr float kMaxDistance = 8000.0f;
    void OnDistanceWheel(int eighths);
    // A drag that pans (middle button, or Shift with the left): the centre
    // moves in the view's plane so that the scene follows the pointer, a
    // pixel being what one pixel spans at the camera's distance in a view
    // `viewHeight` pixels high.
    void OnPanMove(int x, int y, int viewHeight);
    // Keys: the arrows orbit as a drag of kKeyStep pixels would (Left turns
    // the yaw down, Up raises the pitch); zoom in (+) and out (-) by the
    // same step of the field of view.
    static constexpr float kKeyStep = 5.0f;
    enum class Key { Left, Right, Up, Down, ZoomIn, ZoomOut };
    void OnKey(Key key);

    // The turn of the view: yaw about the up axis, then pitch.
    Matrix4 Rotation() const;

    float fov = 90.0f;
    float pitch = -40.0f;
    float yaw = 0.0f;
    // The point looked at, in the effect's axes (x, y, z up).
    float centre[3] = {0.0f, 0.0f, 0.0f};
    // How far the eye stands from the centre, in game units.
    float distance = kStartDistance;
    static constexpr float kStartDistance = 240.0f;
    int lastX = 0;
    int lastY = 0;
    bool hasLast = false;  // no motion seen yet: the first one only sets the point

private:
    void Orbit(float dx, float dy);
    void Zoom(float degrees);
    void Track(int x, int y, int& dx, int& dy);
};
