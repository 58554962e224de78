#pragma once

#include <cstdint>
#include <string>

#include "core/platform/byte_source.h"

// What an effect holds beyond the parameters of its file's first part:
// the kept arrangement of its particles, the shape of each value over a
// particle's life, the rise, and export options. They are stored after the
// last of those parameters, in a trailer that readers of the first part
// never read (see EncodeTrailer), and only when one of them is in use, so
// that an effect that uses none is stored exactly as before.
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

struct EffectExtras {
    // The generator's state at the start of the generation that drew the
    // particles; kept, every generation of the effect draws those particles.
    bool keepArrangement = false;
    std::uint32_t arrangement = 1;
    // The shape of opacity, brightness and stretch over the life, by tween index.
    TweenShape tweenShape[3] = {TweenShape::Line, TweenShape::Line, TweenShape::Line};
    // Units each particle rises above its straight path at mid-life (0: none),
    // and the shape of the rise (In and out or Smooth in and out).
    float rise = 0.0f;
    TweenShape riseShape = TweenShape::InAndOut;
    // Every shader says nopicmip: players who reduce the texture detail
    // still see the texture in full.
    bool noPicmip = false;

    bool InUse() const;
    bool operator==(const EffectExtras& other) const;
};

// The trailer's bytes: the tag "VXTR", the format version and the length of
// the fields that follow, as 32-bit little-endian numbers, then each field
// in use as a 16-bit tag, a 32-bit length and its bytes. Empty when no field
// is in use.
std::string EncodeTrailer(const EffectExtras& extras);

// Reads a trailer from where the first part of the file ended. Bytes that
// do not begin with the tag are not a trailer, and ignored as before; every
// read is bounded by the trailer's stated length and the bytes there are.
// Fields of unknown tags are skipped.
struct TrailerRead {
    enum Kind { None, Read, Damaged } kind = None;
    EffectExtras extras;  // as read; the defaults unless Read
    std::string problem;  // for Damaged: what is wrong, in a few words
};
TrailerRead ReadTrailer(ByteSource& source);

// The longest trailer read; anything longer is damage.
inline constexpr std::uint32_t kMaxTrailerBytes = 65536;

}  // namespace vexlume
