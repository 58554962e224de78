#pragma once

#include "core/model/effect.h"

class OrbitCamera;

// View > Frame Effect and -render -frame: the camera's centre and distance
// chosen so that every particle of the visible layers, along its whole path
// over one life (its start point, its move and its rise), fits the view
// with a margin, each drawn as the Game View draws it: a square of the
// sprite's 128-unit size facing the eye. The camera's angles and field of
// view stay as they are: framing after an orbit keeps the new side of the
// effect in sight.
namespace vexlume {

// The share of the view's half width and half height the framed sprites
// fill at most: a tenth of the view stays free on each side.
inline constexpr double kFrameFill = 0.8;

struct FramedView {
    float centre[3] = {0.0f, 0.0f, 0.0f};
    float distance = 240.0f;
    // Whether any particle was there to frame; without one the view is the
    // start view's centre and distance.
    bool framed = false;
};

// For the camera's yaw, pitch and field of view, in a view cx by cy pixels
// (its shape decides the horizontal field of view). The distance stays
// within the camera's wheel limits.
FramedView FrameEffect(const OrbitCamera& camera, int cx, int cy, const Effect& effect);

// The same, set on the camera.
void FrameCamera(OrbitCamera& camera, int cx, int cy, const Effect& effect);

}  // namespace vexlume
