#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/images/rgba_image.h"

namespace vexlume {

// Reads a Targa image exactly as the game's engine does, and refuses what it
// refuses, with the engine's own words: types 2 (true colour) and 10 (the
// same, run-length encoded) of 24 or 32 bits, and type 3 (grey), whose
// pixels the engine reads by their size: 8 bits as grey, 24 and 32 bits as
// colour. Rows stored from the bottom up or (attribute bit 5) from the top
// down; no colour map. A run-length packet that runs past the image's end
// is cut off there and the rest of the file is ignored; a file that ends
// before the image is complete is refused. Never reads past `bytes`.
bool DecodeTga(std::span<const std::uint8_t> bytes, RgbaImage& result, std::string& problem);
// The same checks over the same bytes, the picture's size and whether any
// pixel is translucent learnt without making the picture.
bool TgaFacts(std::span<const std::uint8_t> bytes, ImageFacts& facts, std::string& problem);
// The same reading, the picture's rows handed on as they are made.
bool TgaRows(std::span<const std::uint8_t> bytes, PictureRows& rows, std::string& problem);

}  // namespace vexlume
