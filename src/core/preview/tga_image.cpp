/*
 * Decodes a Targa file's bytes into the top-row-first RGBA image of tga_image.h. DecodeTga checks
 * the 18-byte header's type, colour map, depth and size, and refuses a file too short for its
 * pixels before allocating anything. It then turns each stored pixel into RGBA through PutPixel,
 * either straight through the data or packet by packet, and turns the rows over unless the header
 * marks them top-down. On failure only `problem` is written; `image` keeps what it held.
 */
#include "core/preview/tga_image.h"

#include <cstddef>

namespace vexlume {

namespace {

constexpr std::size_t kHeaderSize = 18;
// More pixels than any texture the game can hold; refusing them keeps a
// damaged header from asking for gigabytes.
constexpr std::uint64_t kMaxPixels = 8192ull * 8192ull;

// Stores one pixel of `depth` bytes (blue, green, red[, alpha], or grey).
void PutPixel(const std::uint8_t* in, int depth, std::uint8_t* out) {
    // A grey byte fills red, green and blue alike, fully opaque.
    if (depth == 1) {
        out[0] = out[1] = out[2] = in[0];
        out[3] = 255;
        return;
    }
    // Targa stores blue first, so the bytes are reversed; without a fourth byte alpha is 255.
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    out[3] = depth == 4 ? in[3] : 255;
}

}  // namespace

bool DecodeTga(std::span<const std::uint8_t> bytes, RgbaImage& image, std::string& problem) {
    if (bytes.size() < kHeaderSize) {
        problem = "the file is shorter than a Targa header";
        return false;
    }
    const std::uint8_t* h = bytes.data();
    const unsigned idLength = h[0];
    const unsigned colorMapType = h[1];
    const unsigned type = h[2];
    // Little-endian 16-bit fields, so each side is at most 65535.
    const int width = h[12] | (h[13] << 8);
    const int height = h[14] | (h[15] << 8);
    const unsigned bits = h[16];
    // Bit 5 of the descriptor byte says the first row stored is the top one.
    const bool topDown = (h[17] & 0x20) != 0;

    if (type != 2 && type != 3 && type != 10 && type != 11) {
        problem =
            "only true-colour and grey Targa images are read (type " + std::to_string(type) + ")";
        return false;
    }
    if (colorMapType != 0) {
        problem = "Targa images with a colour map are not read";
        return false;
    }
    const bool grey = type == 3 || type == 11;
    if ((grey && bits != 8) || (!grey && bits != 24 && bits != 32)) {
        problem = "a Targa image of " + std::to_string(bits) + " bits per pixel is not read";
        return false;
    }
    if (width == 0 || height == 0) {
        problem = "the image has no pixels";
        return false;
    }
    const std::uint64_t count = std::uint64_t(width) * std::uint64_t(height);
    if (count > kMaxPixels) {
        problem = "the image is larger than any texture";
        return false;
    }
    const int depth = static_cast<int>(bits / 8);
    // The image ID field of idLength bytes sits between header and pixels and is skipped.
    std::size_t at = kHeaderSize + idLength;
    if (at > bytes.size()) {
        problem = "the file ends inside its header";
        return false;
    }
    const std::size_t available = bytes.size() - at;
    const bool encoded = type == 10 || type == 11;
    // A run packet (a count byte and one pixel) gives at most 128 pixels: a
    // file too short for the image is refused before anything is allocated.
    const std::uint64_t least =
        encoded ? (count + 127) / 128 * static_cast<std::uint64_t>(depth + 1) : count * depth;
    // For example, a 256 by 256 encoded 32-bit image has count 65536 and needs at least 512
    // packets of 5 bytes, so 2560 bytes; unencoded it needs 262144.
    if (available < least) {
        problem = "the file is truncated";
        return false;
    }

    std::vector<std::uint8_t> pixels(count * 4);
    if (!encoded) {
        for (std::uint64_t n = 0; n < count; ++n, at += depth)
            PutPixel(bytes.data() + at, depth, pixels.data() + n * 4);
    } else {
        // Packets may run on from one row into the next.
        std::uint64_t n = 0;
        while (n < count) {
            if (at >= bytes.size()) {
                problem = "the file is truncated";
                return false;
            }
            const unsigned packet = bytes[at++];
            // The low seven bits hold the count less one, so a packet covers 1 to 128 pixels; the
            // high bit marks a run of one repeated pixel, otherwise `length` pixels follow.
            const std::uint64_t length = (packet & 0x7f) + 1u;
            // Packets may cross rows but not the image's last pixel.
            if (length > count - n) {
                problem = "a run goes past the end of the image";
                return false;
            }
            const std::size_t need = (packet & 0x80) ? depth : length * depth;
            if (bytes.size() - at < need) {
                problem = "the file is truncated";
                return false;
            }
            for (std::uint64_t k = 0; k < length; ++k, ++n) {
                PutPixel(bytes.data() + at, depth, pixels.data() + n * 4);
                if (!(packet & 0x80)) at += depth;
            }
            // A run's single pixel is stepped past once, after all its copies.
            if (packet & 0x80) at += depth;
        }
    }

    image.width = width;
    image.height = height;
    if (topDown) {
        image.pixels = std::move(pixels);
        return true;
    }
    // Stored from the bottom row up: turn the rows over.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    image.pixels.resize(pixels.size());
    for (int y = 0; y < height; ++y) {
        // Output row y comes from stored row height-1-y: with height 4, row 0 takes stored row 3.
        const std::uint8_t* from = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::copy(from, from + row, image.pixels.data() + static_cast<std::size_t>(y) * row);
    }
    return true;
}

}  // namespace vexlume
