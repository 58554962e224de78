#pragma once

#include <cstdint>
#include <string>

#include "core/model/vector3.h"

// Indices of an emitter's base and spread and of a particle's value.
enum { EmitRotation = 0, EmitSpeed = 1, EmitLife = 2, EmitSpawnTime = 3 };
// Indices of the tween arrays.
enum { TweenOpacity = 0, TweenBrightness = 1, TweenStretch = 2 };

namespace vexlume {

// The shape of a value over a particle's life, from its start value to its
// end value, as the game's waves draw it.
enum class TweenShape : std::uint8_t {
    Line = 0,            // start -> end (sawtooth)
    InAndOut = 1,        // start -> end at mid-life -> start (triangle)
    SmoothInAndOut = 2,  // the same along a sine (sin)
    Step = 3,            // start for the first half, end for the second (square)
};
inline constexpr int kTweenShapeCount = 4;
const char* TweenShapeName(TweenShape shape);  // "Line", "In and out", ...

// Where an emitter's particles start, centred on the emitter and turned
// with its rotation: one point (every particle at the emitter), or a point
// drawn in a box, a disc, on a ring, in a sphere or on its surface.
enum class AreaShape : std::uint8_t {
    Point = 0,
    Box = 1,
    Disc = 2,
    Ring = 3,
    Sphere = 4,
    SphereSurface = 5,
};
inline constexpr int kAreaShapeCount = 6;
const char* AreaShapeName(AreaShape shape);  // "Point", "Box", ...

// A colour as the game's images hold it: red, green and blue bytes.
struct Rgb {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    bool operator==(const Rgb& other) const = default;
};
inline constexpr Rgb kWhite{};

// One emitter's parameters: everything that decides its particles and their
// shaders. A plain value, copied, compared and stored whole. The defaults
// are those of a new effect.
struct Emitter {
    // The emission cone: turns about X, Y and Z in degrees, and how far each
    // particle's turn may differ either way.
    Vector3 rotationBase{0.0f, 0.0f, 0.0f};
    Vector3 rotationSpread{10.0f, 0.0f, 180.0f};
    std::int32_t particleCount = 10;
    // Texture rotation (degrees a second), speed (units a second), life
    // (seconds) and spawn time (fraction of the life), by EMIT_ index.
    float base[4] = {0.0f, 40.0f, 2.0f, 0.5f};
    float spread[4] = {0.0f, 0.0f, 0.0f, 0.5f};
    // Opacity, brightness and stretch at birth and at the end of the life,
    // by TWEEN_ index.
    float tweenStart[3] = {1.0f, 1.0f, 1.0f};
    float tweenStartSpread[3] = {0.0f, 0.0f, 0.0f};
    float tweenEnd[3] = {1.0f, 1.0f, 1.0f};
    float tweenEndSpread[3] = {0.0f, 0.0f, 0.0f};
    std::string mapDir = "mymap";
    std::string blend = "blend";
    std::string texture = "textures/sfx/fan.tga";
    std::string effectName = "myeffect";
    std::string editorImage = "textures/vexlume/editor.tga";

    // Beyond the effect file's first part, stored after it only when used.
    // The shape of opacity, brightness and stretch over the life.
    TweenShape tweenShape[3] = {TweenShape::Line, TweenShape::Line, TweenShape::Line};
    // Units each particle rises above its straight path at mid-life (0:
    // none), and the shape of the rise (In and out or Smooth in and out).
    float rise = 0.0f;
    TweenShape riseShape = TweenShape::InAndOut;
    // The emission area and its size in units: the box's width (x), depth
    // (y) and height (z); the radius of a disc, ring or sphere in size[0].
    AreaShape area = AreaShape::Point;
    float areaSize[3] = {0.0f, 0.0f, 0.0f};
    // The particles' colour at birth and at the end of the life, and its
    // shape over the life: the texture's own colours (white) to start with.
    Rgb colourStart;
    Rgb colourEnd;
    TweenShape colourShape = TweenShape::Line;
    // The frames of a numbered texture ("%d" in its name) and how many the
    // game shows a second.
    std::int32_t frames = 1;
    float frameRate = 10.0f;
    // The frame each particle shows at its birth, from 1; 0: one of its own
    // drawn at random.
    std::int32_t startFrame = 1;
    // A streak's length in widths: each particle a long quad along its
    // straight path, turned about it to face the viewer (0: a square
    // facing the viewer, as before).
    float streak = 0.0f;
    // The frames as a written list of texture names, separated by blanks
    // (up to 8); empty: the texture's own frames (its numbered name, or
    // itself).
    std::string frameList;

    // Every value the same, floats bit for bit (a value that was stored is
    // the value read back, NaN and the sign of zero included): each field
    // of core/model/emitter_fields.h.
    bool operator==(const Emitter& other) const;

    // Whether it uses anything beyond the file's first part: a field the
    // trailer holds with another value than a new emitter's.
    bool UsesAdditions() const;
};

}  // namespace vexlume
