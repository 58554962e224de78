#pragma once

#include "core/model/effect.h"

// The stretch of time the Playback bar's slider spans: one cycle of the
// effect, as long as its longest particle life together with that
// particle's spawn time (the part of its life it is born late by), so that
// every particle of the visible layers goes through a whole life within
// it. The slider shows the cycle the clock is in, wrapping as it plays.
namespace vexlume {

// In seconds; one second for an effect without a particle to show or with
// a life that is not a number.
double CycleLength(const Effect& effect);

// Where a clock time falls: the cycle's start, and the time within it
// (from 0 up to the length).
struct CyclePlace {
    double start = 0.0;
    double within = 0.0;
};
CyclePlace PlaceInCycle(double time, double length);

}  // namespace vexlume
