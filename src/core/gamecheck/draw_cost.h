#pragma once

#include "core/model/effect.h"

class OrbitCamera;

namespace vexlume {

// What the effect's sprites cost the game to draw, seen through a camera on
// a screen of 1024 by 768 pixels, at moments spread evenly over one life of
// the longest-lived particle (kDrawCostSamples of them, the first at 0).
// Every particle counts at every moment: the game draws a faded particle as
// it draws a visible one.
inline constexpr int kDrawCostWidth = 1024;
inline constexpr int kDrawCostHeight = 768;
inline constexpr int kDrawCostSamples = 16;

struct DrawCost {
    // The most sprites over one point of the screen at one moment (the
    // screen is looked at in cells of 8 by 8 pixels, each at its middle).
    int mostOverOnePixel = 0;
    // The sprites' pixels at the busiest moment, in whole screens.
    double screensAtMost = 0.0;
    // The same averaged over the moments.
    double screensOnAverage = 0.0;
};

// Every visible layer counts, all drawn together.
DrawCost MeasureDrawCost(const OrbitCamera& camera, const Effect& effect);

}  // namespace vexlume
