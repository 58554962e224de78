/*
 * Decodes an 8-bit single-plane run-length PCX into opaque RGBA in three steps. It checks the
 * header, expands the runs into palette indices, then looks each index up in the palette at the
 * file's end. Every failure returns false with a reason and leaves `image` untouched.
 */
#include "core/images/pcx_image.h"

#include <cstddef>
#include <vector>

namespace vexlume {

namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteSize = 769;  // the mark and 256 colours

}  // namespace

bool DecodePcx(std::span<const std::uint8_t> bytes, RgbaImage& image, std::string& problem) {
    if (bytes.size() < kHeaderSize) {
        problem = "PCX truncated";
        return false;
    }
    const std::uint8_t* h = bytes.data();
    // The stored 16-bit value plus one: 319 gives 320, so a side can range from 1 to 65536 before
    // the limit below.
    const unsigned width = (h[8] | (h[9] << 8)) + 1u;
    const unsigned height = (h[10] | (h[11] << 8)) + 1u;
    // The engine reads the picture as one plane of width x height bytes and
    // takes no other kind.
    if (h[0] != 0x0a || h[1] != 5 || h[2] != 1 || h[65] != 1 || h[3] != 8 || width >= 1024 ||
        height >= 1024) {
        problem = "Bad or unsupported pcx file";
        return false;
    }
    const std::size_t size = std::size_t{width} * height;
    std::vector<std::uint8_t> indices;
    indices.reserve(size);
    std::size_t at = kHeaderSize;
    const std::size_t end = bytes.size();
    while (indices.size() < size && at < end) {
        std::uint8_t value = bytes[at++];
        std::size_t run = 1;
        // A byte with both top bits set starts a run, so 0xC3 then 0x07 yields three 7s, and a
        // count of 0 adds nothing. A run reaching past the picture is cut at `size`.
        if ((value & 0xC0) == 0xC0) {
            if (at >= end) break;
            run = value & 0x3F;
            value = bytes[at++];
        }
        for (; run > 0 && indices.size() < size; --run) indices.push_back(value);
    }
    if (indices.size() < size) {
        problem = "PCX file truncated";
        return false;
    }
    // The pixel runs must end at or before the point where the final 769 palette bytes begin.
    if (end < kHeaderSize + kPaletteSize || at > end - kPaletteSize ||
        bytes[end - kPaletteSize] != 0x0c) {
        problem = "PCX missing palette";
        return false;
    }
    const std::uint8_t* palette = bytes.data() + end - 768;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(size * 4);
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t* colour = palette + std::size_t{indices[i]} * 3;
        image.pixels[i * 4] = colour[0];
        image.pixels[i * 4 + 1] = colour[1];
        image.pixels[i * 4 + 2] = colour[2];
        image.pixels[i * 4 + 3] = 255;
    }
    return true;
}

}  // namespace vexlume
