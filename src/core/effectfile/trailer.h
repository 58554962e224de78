#pragma once

#include <cstdint>
#include <string>

#include "core/io/byte_source.h"
#include "core/model/effect.h"

// What an effect holds beyond the parameters of its file's first part (its
// first layer's emitter): that layer's additions (kept arrangement, shapes,
// rise, emission area, name), the export options, and its further layers.
// They are stored after the last parameter, in a trailer that readers of
// the first part never read, and only when one of them is in use, so that
// an effect that uses none is stored exactly as before.
namespace vexlume {

// The trailer's bytes: the tag "VXTR", the format version and the length of
// the fields that follow, as 32-bit little-endian numbers, then each field
// in use as a 16-bit tag, a 32-bit length and its bytes, in the order of
// their tags. The trailer's own fields:
//   1 the kept arrangement (the generator's state, u32)
//   4 the export options (bit 0: nopicmip)
//   6 the layer's name and whether it is hidden (a byte, then the name)
//   7 the further layers: their number (u32), then each as its length
//     (u32) and its record: the first part's fields from the particle count
//     on, then its own fields as the first layer's, but 4 and 7.
// The emitter's fields are where the field table places them
// (core/model/emitter_fields.h: a float in 4 bytes, a colour in red, green
// and blue bytes, a text as its bytes alone in a field of its own, anything
// else in a byte), each field while one of its values is not a new
// emitter's:
//   2 the three shapes
//   3 the rise and its shape
//   5 the emission area's shape and its three sizes
//   8 the colour at birth and at the end of the life, and its shape
//   9 the frames of a numbered texture (1 to 8), their rate (frames a
//     second) and the frame at birth (0 to 8; 0: one drawn at random)
//  10 the streak's length in widths (above 0, up to 64)
//  11 the written list of frames: up to 8 texture names separated by
//     blanks
// Empty when no field is in use.
std::string EncodeTrailer(const Effect& effect);

// Reads a trailer from where the first part of the file ended into the
// effect, whose first layer's emitter holds the first part. Bytes that do
// not begin with the tag are not a trailer, and ignored as before; every
// read is bounded by the trailer's stated length and the bytes there are.
// Fields of unknown tags are skipped. A damaged trailer leaves the effect
// without any of its additions; a damaged further layer is left out, the
// others kept. Every number must be one the game can read (finite as a
// float); one that is not is damage. Records are read up to the effect's
// bounds (core/effectfile/effect_bounds.h): layers past its number of
// layers are left out unread, and layers whose particles take the effect
// past its bound refuse the file (ReadRefusal). Records the list does not
// count, or a second list, are left out and named; a name longer than the
// editor takes is cut to it and said.
struct TrailerRead {
    enum Kind { None, Read, Damaged } kind = None;
    std::string problem;  // for Damaged: what is wrong, in a few words
    // Damaged, but only further layers were left out (or names cut): the
    // rest was read.
    bool partial = false;
    // Names longer than the editor takes, cut to its limit, in a few words;
    // or empty.
    std::string changed;
};
TrailerRead ReadTrailer(ByteSource& source, Effect& effect);

// The longest trailer read; anything longer is damage.
inline constexpr std::uint32_t kMaxTrailerBytes = 1u << 24;

}  // namespace vexlume
