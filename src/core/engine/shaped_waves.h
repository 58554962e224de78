#pragma once

#include "core/engine/engine_waves.h"
#include "core/model/emitter.h"

// The game's waves that draw a value's shape over a particle's life, from
// its start value to its end value, and the shape's own value for the
// outline view. Every shape repeats with the particle's life.
namespace vexlume {

struct ShapedWave {
    engine::Func func = engine::Func::Sawtooth;
    const char* word = "sawtooth";  // the shader script's name of func
    double base = 0.0;
    double amplitude = 0.0;
    // Added to the particle's spawn time to make the wave's phase.
    double phaseShift = 0.0;
};

// The wave of a shape between two values:
//   Line: sawtooth from start, amplitude end - start;
//   In and out / Smooth in and out: triangle / sin around the middle of the
//     two values, a quarter period late, so that it starts at the start
//     value, reaches the end value at mid-life and is back at the end;
//   Step: square around the middle, the start value in the first half of
//     the life and the end value in the second.
// The amplitude is computed in doubles from the float values; the base of
// Line is the start value itself.
ShapedWave WaveOfShape(TweenShape shape, float start, float end);

// The shape's value at a phase (0 <= phase < 1) between the two values, as
// a smooth function rather than the game's tables. Line is
// start + (end - start) x phase, exactly as the effect's tweens compute it.
float ShapeValue(TweenShape shape, float start, float end, float phase);

// The rise's wave: a second move of the particle along the game's up axis
// by the rise, its value 0 at birth and death and 1 at mid-life. Only In
// and out and Smooth in and out are rises; any other shape is taken as In
// and out.
ShapedWave RiseWave(TweenShape shape);
TweenShape RiseShapeOf(TweenShape shape);

}  // namespace vexlume
