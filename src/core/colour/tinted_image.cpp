/*
 * Builds a Targa file from a tinted picture: the pixels are tinted in a private copy, so the
 * source stays as it was, then written after a fixed header with the row order reversed and red
 * and blue swapped.
 */
#include "core/colour/tinted_image.h"

namespace vexlume {

std::optional<std::string> TintedCopyFile(const RgbaImage& source, const TintedCopy& copy) {
    if (source.width <= 0 || source.height <= 0 || source.width > 65535 || source.height > 65535)
        return std::nullopt;
    std::vector<std::uint8_t> pixels = source.pixels;
    TintPixels(pixels, copy.tint, copy.opaque);
    const auto w = static_cast<std::size_t>(source.width);
    const auto h = static_cast<std::size_t>(source.height);
    // For a 2 by 3 picture this is 18 + 24 bytes; header bytes not set below stay zero.
    std::string file(18 + w * h * 4, '\0');
    file[2] = 2;  // uncompressed true colour
    file[12] = static_cast<char>(w & 0xff);
    file[13] = static_cast<char>(w >> 8);
    file[14] = static_cast<char>(h & 0xff);
    file[15] = static_cast<char>(h >> 8);
    file[16] = 32;
    file[17] = 8;  // eight bits of alpha, the bottom row first
    char* out = file.data() + 18;
    for (std::size_t row = 0; row < h; ++row) {
        // Output row 0 reads the last source row: with h = 3, row 0 takes source row 2.
        const std::uint8_t* in = pixels.data() + (h - 1 - row) * w * 4;
        for (std::size_t x = 0; x < w; ++x, in += 4, out += 4) {
            out[0] = static_cast<char>(in[2]);
            out[1] = static_cast<char>(in[1]);
            out[2] = static_cast<char>(in[0]);
            out[3] = static_cast<char>(in[3]);
        }
    }
    return file;
}

}  // namespace vexlume
