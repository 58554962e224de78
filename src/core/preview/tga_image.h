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

// Reads a Targa image as the game does: true colour (24 or 32 bits) or
// grey (8 bits), plain or run-length encoded, its rows stored from the
// bottom up or from the top down, no colour map. Returns false with a short
// reason in `problem` for anything else, a truncated file or an image of
// no pixels; never reads past `bytes`.
bool DecodeTga(std::span<const std::uint8_t> bytes, RgbaImage& image, std::string& problem);

}  // namespace vexlume
