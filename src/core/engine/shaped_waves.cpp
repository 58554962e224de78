/*
 * Turns a tween shape between a start and an end value into one of the game's waves (function,
 * script word, base, amplitude and phase shift), and gives the same shape's value at a phase for
 * drawing. WaveOfShape and ShapeValue switch over the same shapes, so a new shape needs a case in
 * both. RiseWave narrows the shape with RiseShapeOf and takes its wave from 0 to 1.
 */
#include "core/engine/shaped_waves.h"

#include <cmath>

namespace vexlume {

ShapedWave WaveOfShape(TweenShape shape, float start, float end) {
    // Widened first, so the sums and differences below are taken in doubles rather than rounded to
    // float.
    const double s = start;
    const double e = end;
    ShapedWave wave;
    switch (shape) {
        case TweenShape::Line:
            break;
        case TweenShape::InAndOut:
        case TweenShape::SmoothInAndOut: {
            // To the end value at mid-life and back: a wave at its lowest at
            // birth, along straight lines or along the sine.
            const bool smooth = shape == TweenShape::SmoothInAndOut;
            wave.func = smooth ? engine::Func::Sin : engine::Func::Triangle;
            wave.word = smooth ? "sin" : "triangle";
            wave.base = (s + e) / 2.0;
            // From 2 to 6: base 4, amplitude 2, so the wave runs between 2 and 6.
            wave.amplitude = (e - s) / 2.0;
            wave.phaseShift = 0.75;
            return wave;
        }
        case TweenShape::Step:
            wave.func = engine::Func::Square;
            wave.word = "square";
            wave.base = (s + e) / 2.0;
            // Amplitude negated: from 2 to 6 gives base 4 and amplitude -2, so 2 in the first half
            // and 6 in the second.
            wave.amplitude = (s - e) / 2.0;
            return wave;
    }
    // Line and any shape without its own case: the default sawtooth, from 2 to 6 base 2 and
    // amplitude 4.
    wave.base = s;
    wave.amplitude = e - s;
    return wave;
}

namespace {

// 0 at birth and death, 1 at mid-life.
double InAndOutAt(double phase) { return 1.0 - std::fabs(2.0 * phase - 1.0); }
double SmoothInAndOutAt(double phase) {
    constexpr double kTwoPi = 6.283185307179586476925;
    return 0.5 - 0.5 * std::cos(kTwoPi * phase);
}

}  // namespace

float ShapeValue(TweenShape shape, float start, float end, float phase) {
    const double s = start;
    const double span = double{end} - s;
    switch (shape) {
        case TweenShape::Line:
            break;
        case TweenShape::InAndOut:
            return static_cast<float>(s + span * InAndOutAt(phase));
        case TweenShape::SmoothInAndOut:
            return static_cast<float>(s + span * SmoothInAndOutAt(phase));
        case TweenShape::Step:
            // Returns the float values themselves, so Step is never rounded through a double.
            return phase < 0.5f ? start : end;
    }
    return static_cast<float>(s + span * phase);
}

TweenShape RiseShapeOf(TweenShape shape) {
    return shape == TweenShape::SmoothInAndOut ? TweenShape::SmoothInAndOut : TweenShape::InAndOut;
}

ShapedWave RiseWave(TweenShape shape) { return WaveOfShape(RiseShapeOf(shape), 0.0f, 1.0f); }

}  // namespace vexlume
