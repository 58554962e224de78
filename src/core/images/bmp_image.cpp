/*
 * Decodes an uncompressed BMP held in memory into RGBA pixels, or reports its size and whether any
 * 32-bit pixel has alpha below 255. Both public functions run ReadHeader first. Its checks run in
 * a fixed order and `problem` gets the first one that fails, so a file with several faults always
 * reports the same one. On failure the caller returns Decoded::Refused and leaves its output
 * untouched. On success BmpHeader carries the size, depth, palette pointer and pixel offset that
 * the pixel loops read from.
 */
#include "core/images/bmp_image.h"

#include <cstring>

namespace vexlume {

namespace {

constexpr std::size_t kHeaderSize = 54;
constexpr std::size_t kPaletteSize = std::size_t{256} * 4;

// Little-endian 32-bit read: bytes 0x36,0x00,0x00,0x00 give 54. The caller must have four readable
// bytes at p.
std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

// ReadHeader's output on success: columns and rows positive, bits one of 8, 24 or 32, and palette
// set only for 8 bits.
struct BmpHeader {
    int columns = 0;
    int rows = 0;
    unsigned bits = 0;
    const std::uint8_t* palette = nullptr;
    std::size_t pixelsAt = 0;
};

// The engine's checks in its order, with its words.
bool ReadHeader(std::span<const std::uint8_t> bytes, BmpHeader& bmp, std::string& problem) {
    if (bytes.size() < kHeaderSize) {
        problem = "LoadBMP: header too short";
        return false;
    }
    const std::uint8_t* h = bytes.data();
    const std::uint32_t fileSize = U32(h + 2);
    const std::uint32_t dataOffset = U32(h + 10);
    const auto width = static_cast<std::int32_t>(U32(h + 18));
    const auto height = static_cast<std::int32_t>(U32(h + 22));
    const unsigned bits = h[28] | (h[29] << 8);
    const std::uint32_t compression = U32(h + 30);
    if (bits == 8) {
        // The 256 four-byte palette entries are taken straight after the 54-byte header, not from
        // the data offset. An 8-bit file therefore needs at least 1078 bytes before any later
        // check runs.
        if (kHeaderSize + kPaletteSize > bytes.size()) {
            problem = "LoadBMP: header too short";
            return false;
        }
        bmp.palette = h + kHeaderSize;
    }
    if (dataOffset > bytes.size()) {
        problem = "LoadBMP: invalid offset value in header";
        return false;
    }
    // Only a file whose first two bytes are both not "BM" is refused here.
    if (h[0] != 'B' && h[1] != 'M') {
        problem = "LoadBMP: only Windows-style BMP files supported";
        return false;
    }
    if (fileSize != bytes.size()) {
        problem = "LoadBMP: header size does not match file size (" + std::to_string(fileSize) +
                  " vs. " + std::to_string(bytes.size()) + ")";
        return false;
    }
    if (compression != 0) {
        problem = "LoadBMP: only uncompressed BMP files supported";
        return false;
    }
    if (bits < 8) {
        problem = "LoadBMP: monochrome and 4-bit BMP files not supported";
        return false;
    }
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        problem = "LoadBMP: illegal pixel_size '" + std::to_string(bits) + "'";
        return false;
    }
    const std::int64_t columns = width;
    // A negative height only flips sign here, so -3 gives 3 rows. Widening to 64 bits first keeps
    // the negation and the product from overflowing.
    const std::int64_t rows = height < 0 ? -std::int64_t{height} : height;
    const std::int64_t pixels = columns * rows;
    if (columns <= 0 || rows == 0 || pixels > 0x1FFFFFFF) {
        problem = "LoadBMP: the image has an invalid image size";
        return false;
    }
    // Rows are counted packed with no padding, so 10 columns by 3 rows at 24 bits need 90 bytes
    // from the data offset.
    if (dataOffset + static_cast<std::uint64_t>(pixels) * bits / 8 > bytes.size()) {
        problem = "LoadBMP: file truncated";
        return false;
    }
    if (bits == 16) {
        problem = "LoadBMP: 16-bit BMP files are read past the end of the picture";
        return false;
    }
    bmp.columns = static_cast<int>(columns);
    bmp.rows = static_cast<int>(rows);
    bmp.bits = bits;
    bmp.pixelsAt = dataOffset;
    return true;
}

}  // namespace

Decoded DecodeBmp(std::span<const std::uint8_t> bytes, RgbaImage& image, std::string& problem) {
    BmpHeader bmp;
    if (!ReadHeader(bytes, bmp, problem)) return Decoded::Refused;
    RgbaImage decoded;
    decoded.width = bmp.columns;
    decoded.height = bmp.rows;
    const std::size_t stride = std::size_t(bmp.columns) * 4;
    decoded.pixels.resize(stride * static_cast<std::size_t>(bmp.rows));
    const std::uint8_t* in = bytes.data() + bmp.pixelsAt;
    // The first pixels stored are the bottom row's, whatever the sign of
    // the stated height.
    for (int row = bmp.rows - 1; row >= 0; --row) {
        // Input is consumed in order while rows fill from the last one upward, so the output's
        // first row is the file's last.
        std::uint8_t* out = decoded.pixels.data() + static_cast<std::size_t>(row) * stride;
        for (int column = 0; column < bmp.columns; ++column, out += 4) {
            switch (bmp.bits) {
                case 8: {
                    // Palette entries are stored blue, green, red, then a fourth byte. Index 5
                    // reads bytes 20 to 22, which are swapped into red, green, blue with full
                    // alpha.
                    const std::uint8_t* colour = bmp.palette + std::size_t{*in++} * 4;
                    out[0] = colour[2];
                    out[1] = colour[1];
                    out[2] = colour[0];
                    out[3] = 255;
                    break;
                }
                case 24:
                    out[2] = in[0];
                    out[1] = in[1];
                    out[0] = in[2];
                    out[3] = 255;
                    in += 3;
                    break;
                // Only 32 bits reaches here, and its fourth byte is kept as alpha.
                default:
                    out[2] = in[0];
                    out[1] = in[1];
                    out[0] = in[2];
                    out[3] = in[3];
                    in += 4;
                    break;
            }
        }
    }
    image = std::move(decoded);
    return Decoded::Yes;
}

Decoded BmpFacts(std::span<const std::uint8_t> bytes, ImageFacts& facts, std::string& problem) {
    BmpHeader bmp;
    if (!ReadHeader(bytes, bmp, problem)) return Decoded::Refused;
    facts.width = bmp.columns;
    facts.height = bmp.rows;
    facts.anyTranslucentPixel = false;
    // Only 32-bit pixels carry alpha; 8 and 24 bits decode opaque, so their scan is skipped. The
    // scan stops at the first alpha below 255.
    if (bmp.bits == 32) {
        const std::size_t count = std::size_t(bmp.columns) * static_cast<std::size_t>(bmp.rows);
        const std::uint8_t* in = bytes.data() + bmp.pixelsAt;
        for (std::size_t n = 0; n < count; ++n)
            if (in[n * 4 + 3] != 255) {
                facts.anyTranslucentPixel = true;
                break;
            }
    }
    return Decoded::Yes;
}

}  // namespace vexlume
