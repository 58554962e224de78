// The engine's Targa reader, in our words: the same types, the same checks
// in the same order and the same messages (without the file's name, which
// the caller adds), the same treatment of runs that overflow the image.
#include "core/images/tga_image.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vexlume {

namespace {

constexpr std::size_t kHeaderSize = 18;

}  // namespace

bool DecodeTga(std::span<const std::uint8_t> bytes, RgbaImage& result, std::string& problem) {
    RgbaImage image;
    if (bytes.size() < kHeaderSize) {
        problem = "LoadTGA: header too short";
        return false;
    }
    const std::uint8_t* h = bytes.data();
    const unsigned idLength = h[0];
    const unsigned colorMapType = h[1];
    const unsigned type = h[2];
    const unsigned columns = h[12] | (h[13] << 8);
    const unsigned rows = h[14] | (h[15] << 8);
    const unsigned bits = h[16];
    const bool topDown = (h[17] & 0x20) != 0;

    if (type != 2 && type != 10 && type != 3) {
        problem = "LoadTGA: Only type 2 (RGB), 3 (gray), and 10 (RGB) TGA images supported";
        return false;
    }
    if (colorMapType != 0) {
        problem = "LoadTGA: colormaps not supported";
        return false;
    }
    if (bits != 32 && bits != 24 && type != 3) {
        problem = "LoadTGA: Only 32 or 24 bit images supported (no colormaps)";
        return false;
    }
    const std::uint64_t size = std::uint64_t{columns} * rows * 4;
    if (columns == 0 || rows == 0 || size > kMaxDecodedImageBytes) {
        problem = "LoadTGA: the image has an invalid image size";
        return false;
    }
    std::size_t at = kHeaderSize;
    const std::size_t end = bytes.size();
    if (idLength != 0) {
        if (at + idLength > end) {
            problem = "LoadTGA: header too short";
            return false;
        }
        at += idLength;  // the image's comment
    }
    // Grey images take their pixels by their size; 16 bits or any other
    // size the engine has no case for is an error there.
    if (bits != 8 && bits != 24 && bits != 32) {
        problem = "LoadTGA: illegal pixel_size '" + std::to_string(bits) + "'";
        return false;
    }
    const unsigned depth = bits / 8;
    // The fewest bytes the pixels can take: each of them as it is, or in
    // run-length packets of at most 128 pixels and at least one header byte
    // and one pixel. A file shorter than that is cut short whatever it holds:
    // said before a picture of its claimed size is made.
    const std::uint64_t pixelCount = std::uint64_t{columns} * rows;
    const std::uint64_t fewest =
        type == 10 ? (pixelCount + 127) / 128 * (1 + depth) : pixelCount * depth;
    if (at + fewest > end) {
        problem = "LoadTGA: file truncated";
        return false;
    }

    image.width = static_cast<int>(columns);
    image.height = static_cast<int>(rows);
    image.pixels.assign(static_cast<std::size_t>(size), 0);
    auto put = [&](const std::uint8_t* in, std::uint8_t* out) {
        if (depth == 1) {
            out[0] = out[1] = out[2] = in[0];
            out[3] = 255;
        } else {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = depth == 4 ? in[3] : 255;
        }
    };
    // The first row stored is the bottom row of the picture; the rows are
    // turned over afterwards for a picture stored from the top down.
    auto rowStart = [&](unsigned row) {
        return image.pixels.data() + std::size_t{row} * columns * 4;
    };

    if (type == 2 || type == 3) {
        if (at + std::uint64_t{columns} * rows * depth > end) {
            problem = "LoadTGA: file truncated";
            return false;
        }
        for (unsigned r = rows; r-- > 0;) {
            std::uint8_t* out = rowStart(r);
            for (unsigned c = 0; c < columns; ++c, at += depth, out += 4)
                put(bytes.data() + at, out);
        }
    } else {
        unsigned row = rows - 1;
        unsigned column = 0;
        std::uint8_t* out = rowStart(row);
        bool full = false;
        while (!full) {
            if (at + 1 > end) {
                problem = "LoadTGA: file truncated";
                return false;
            }
            const unsigned header = bytes[at++];
            const unsigned count = 1 + (header & 0x7f);
            const bool run = (header & 0x80) != 0;
            if (at + (run ? depth : depth * count) > end) {
                problem = "LoadTGA: file truncated";
                return false;
            }
            std::uint8_t pixel[4];
            if (run) {
                put(bytes.data() + at, pixel);
                at += depth;
            }
            for (unsigned j = 0; j < count; ++j) {
                if (!run) {
                    put(bytes.data() + at, pixel);
                    at += depth;
                }
                std::copy_n(pixel, 4, out);
                out += 4;
                if (++column == columns) {
                    // A packet may run on into the next row; past the last
                    // row the rest of it is dropped.
                    column = 0;
                    if (row == 0) {
                        full = true;
                        break;
                    }
                    out = rowStart(--row);
                }
            }
        }
    }
    if (topDown) {
        const std::size_t stride = std::size_t{columns} * 4;
        for (unsigned r = 0; r < rows / 2; ++r)
            std::swap_ranges(rowStart(r), rowStart(r) + stride, rowStart(rows - 1 - r));
    }
    result = std::move(image);
    return true;
}

}  // namespace vexlume
