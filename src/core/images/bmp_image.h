#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/images/rgba_image.h"

namespace vexlume {

// Reads a BMP image as the game's engine does, and refuses what it refuses
// (the engine stops loading the map then): uncompressed pictures of 8 bits
// (a palette of 256 colours), 24 or 32 bits (the fourth byte alpha), their
// rows from the bottom up, taken one after another without the padding to
// four bytes that BMP files put after each row; the file's stated size
// must be its size. 16-bit pictures are refused as well: the engine's
// reader writes them past the end of its picture.
Decoded DecodeBmp(std::span<const std::uint8_t> bytes, RgbaImage& image, std::string& problem);
Decoded BmpFacts(std::span<const std::uint8_t> bytes, ImageFacts& facts, std::string& problem);

}  // namespace vexlume
