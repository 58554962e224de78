#pragma once

#include <optional>
#include <string>

#include "core/colour/layer_colour.h"
#include "core/images/rgba_image.h"

// The file of a tinted copy as the export writes it beside the shaders.
namespace vexlume {

// The source picture tinted as the copy says (TintPixels), as an
// uncompressed 32-bit Targa file: an 18-byte header (image type 2, the
// width and height as little-endian 16-bit numbers, 32 bits a pixel, 8 of
// them alpha, rows from the bottom up), then blue, green, red and alpha
// of each pixel. Nothing for a picture too large for the format (a side
// above 65,535 pixels).
std::optional<std::string> TintedCopyFile(const RgbaImage& source, const TintedCopy& copy);

}  // namespace vexlume
