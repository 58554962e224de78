#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/images/rgba_image.h"

namespace vexlume {

// Reads a PNG image as the game's engine takes one: every colour type and
// depth, interlaced or not, palette and transparency made into four bytes a
// pixel, 16-bit samples taken by their high byte; like the engine's own
// reader it does not check the chunks' and the data's check sums nor the
// data's zlib header. Its chunks are found as the engine finds them: the
// palette anywhere after the header, tRNS anywhere after that (a length or
// a colour type it has no use for leaves the file unread), the image data
// the first run of its chunks, which another chunk's header must follow;
// nothing after that is read. Palette entries past those given are black.
// A picture that cannot be read is not read (Decoded::No).
Decoded DecodePng(std::span<const std::uint8_t> bytes, RgbaImage& image, std::string& problem);
// The size, and whether any pixel is translucent, read a row at a time:
// the picture is never held whole.
Decoded PngFacts(std::span<const std::uint8_t> bytes, ImageFacts& facts, std::string& problem);
// The same reading, the picture's rows handed on as they are made (from the
// top down; an interlaced picture, whose rows come whole only at its last
// pass, is made whole first).
Decoded PngRows(std::span<const std::uint8_t> bytes, PictureRows& rows, std::string& problem);

}  // namespace vexlume
