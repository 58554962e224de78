#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/images/tga_image.h"

namespace vexlume {

// Reads a PCX image as the game's engine takes one: version 5, run-length
// encoded, one plane of 8-bit colour indices smaller than 1024 on each side,
// with the 256-colour palette at the end of the file (marked by the byte
// 12). Anything else, and a file that ends before its pixels or palette, is
// refused with a short reason. Never reads past `bytes`.
bool DecodePcx(std::span<const std::uint8_t> bytes, RgbaImage& image, std::string& problem);

}  // namespace vexlume
