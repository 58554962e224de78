#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/images/rgba_image.h"

namespace vexlume {

// Reads a JPEG image as the game's engine does, through the same library
// (libjpeg-turbo) with the same settings: converted to RGB (grey pictures
// too), every pixel opaque. A picture the library cannot read is not read
// (Decoded::No: the game goes on to the texture's next name); one that does
// not come out as three components a pixel, or whose size the engine
// refuses, stops the game's loading of the map (Decoded::Refused). With
// `atLeast` above 0 (a small picture of it, not the engine's), the picture
// may come at a half, a quarter or an eighth of its size (the library's
// reduced reading, several times faster), as small as leaves each side at
// least `atLeast` pixels or at its own size where that is less; the
// engine's limits still hold for its own size.
Decoded DecodeJpeg(std::span<const std::uint8_t> bytes, RgbaImage& image, std::string& problem,
                   int atLeast = 0);
// The size, read as the picture is read (a row at a time, the picture never
// held whole), and what the engine makes of it: a JPEG holds no alpha.
Decoded JpegFacts(std::span<const std::uint8_t> bytes, ImageFacts& facts, std::string& problem);
// The same reading, the picture's rows handed on as they are made, from
// the top down.
Decoded JpegRows(std::span<const std::uint8_t> bytes, PictureRows& rows, std::string& problem);
// The size the picture's header gives; false when the header cannot be read.
bool JpegSize(std::span<const std::uint8_t> bytes, int& width, int& height);

}  // namespace vexlume
