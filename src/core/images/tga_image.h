#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vexlume {

// An image as four bytes per pixel (red, green, blue, alpha), its top row
// first.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Reads a Targa image exactly as the game's engine does, and refuses what it
// refuses, with the engine's own words: types 2 (true colour) and 10 (the
// same, run-length encoded) of 24 or 32 bits, and type 3 (grey), whose
// pixels the engine reads by their size: 8 bits as grey, 24 and 32 bits as
// colour. Rows stored from the bottom up or (attribute bit 5) from the top
// down; no colour map. A run-length packet that runs past the image's end
// is cut off there and the rest of the file is ignored; a file that ends
// before the image is complete is refused. Never reads past `bytes`.
bool DecodeTga(std::span<const std::uint8_t> bytes, RgbaImage& result, std::string& problem);

// The most bytes a decoded image of the engine may take: it refuses any
// whose four bytes a pixel pass 2^31 - 1.
inline constexpr std::uint64_t kMaxDecodedImageBytes = 0x7FFFFFFF;

}  // namespace vexlume
