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

namespace {

struct TgaHeader {
    unsigned columns = 0;
    unsigned rows = 0;
    unsigned type = 0;
    unsigned depth = 0;  // bytes a pixel
    bool topDown = false;
    std::size_t pixelsAt = 0;
};

// The header's checks, in the engine's order, and the fewest bytes the
// pixels can take.
bool ReadHeader(std::span<const std::uint8_t> bytes, TgaHeader& tga, std::string& problem) {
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
    // The fewest bytes the pixels can take: each of them as it is (the
    // engine counts them by the header's bits before it looks at them), or
    // in run-length packets of at most 128 pixels and at least one header
    // byte and one pixel. A file shorter than that is cut short whatever it
    // holds: said before a picture of its claimed size is made.
    const std::uint64_t pixelCount = std::uint64_t{columns} * rows;
    if (type != 10 && at + pixelCount * bits / 8 > end) {
        problem = "LoadTGA: file truncated";
        return false;
    }
    // Grey images take their pixels by their size; 16 bits or any other
    // size the engine has no case for is an error there.
    if (bits != 8 && bits != 24 && bits != 32) {
        problem = "LoadTGA: illegal pixel_size '" + std::to_string(bits) + "'";
        return false;
    }
    const unsigned depth = bits / 8;
    if (type == 10 && at + (pixelCount + 127) / 128 * (1 + depth) > end) {
        problem = "LoadTGA: file truncated";
        return false;
    }
    tga.columns = columns;
    tga.rows = rows;
    tga.type = type;
    tga.depth = depth;
    tga.topDown = (h[17] & 0x20) != 0;
    tga.pixelsAt = at;
    return true;
}

// Every pixel in the order the file stores them, as the engine reads them:
// `take(index, pixel)` with its index in that order. Runs past the last
// pixel are dropped.
template <typename Take>
bool WalkPixels(std::span<const std::uint8_t> bytes, const TgaHeader& tga, std::string& problem,
                Take&& take) {
    const unsigned depth = tga.depth;
    auto put = [depth](const std::uint8_t* in, std::uint8_t* out) {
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
    const std::size_t end = bytes.size();
    std::size_t at = tga.pixelsAt;
    const std::uint64_t count = std::uint64_t{tga.columns} * tga.rows;
    std::uint8_t pixel[4] = {0, 0, 0, 0};
    if (tga.type == 2 || tga.type == 3) {
        for (std::uint64_t n = 0; n < count; ++n, at += depth) {
            put(bytes.data() + at, pixel);
            take(n, pixel);
        }
        return true;
    }
    std::uint64_t n = 0;
    while (n < count) {
        if (at + 1 > end) {
            problem = "LoadTGA: file truncated";
            return false;
        }
        const unsigned header = bytes[at++];
        const unsigned length = 1 + (header & 0x7f);
        const bool run = (header & 0x80) != 0;
        if (at + (run ? depth : depth * length) > end) {
            problem = "LoadTGA: file truncated";
            return false;
        }
        if (run) {
            put(bytes.data() + at, pixel);
            at += depth;
        }
        // A packet may run on into the next row; past the last row the
        // rest of it is dropped.
        for (unsigned j = 0; j < length && n < count; ++j, ++n) {
            if (!run) {
                put(bytes.data() + at, pixel);
                at += depth;
            }
            take(n, pixel);
        }
    }
    return true;
}

}  // namespace

bool DecodeTga(std::span<const std::uint8_t> bytes, RgbaImage& result, std::string& problem) {
    TgaHeader tga;
    if (!ReadHeader(bytes, tga, problem)) return false;
    RgbaImage image;
    image.width = static_cast<int>(tga.columns);
    image.height = static_cast<int>(tga.rows);
    image.pixels.assign(std::size_t{tga.columns} * tga.rows * 4, 0);
    // The first row stored is the bottom row of the picture; the rows are
    // turned over afterwards for a picture stored from the top down.
    std::uint8_t* pixels = image.pixels.data();
    const std::size_t stride = std::size_t{tga.columns} * 4;
    unsigned row = tga.rows - 1;
    unsigned column = 0;
    std::uint8_t* out = pixels + row * stride;
    if (!WalkPixels(bytes, tga, problem, [&](std::uint64_t, const std::uint8_t* pixel) {
            std::copy_n(pixel, 4, out);
            out += 4;
            if (++column == tga.columns && row > 0) {
                column = 0;
                out = pixels + --row * stride;
            }
        }))
        return false;
    if (tga.topDown) {
        for (unsigned r = 0; r < tga.rows / 2; ++r)
            std::swap_ranges(pixels + r * stride, pixels + (r + 1) * stride,
                             pixels + (tga.rows - 1 - r) * stride);
    }
    result = std::move(image);
    return true;
}

bool TgaFacts(std::span<const std::uint8_t> bytes, ImageFacts& facts, std::string& problem) {
    TgaHeader tga;
    if (!ReadHeader(bytes, tga, problem)) return false;
    bool translucent = false;
    if (tga.depth == 4) {
        if (!WalkPixels(bytes, tga, problem, [&](std::uint64_t, const std::uint8_t* pixel) {
                translucent = translucent || pixel[3] != 255;
            }))
            return false;
    } else if (!WalkPixels(bytes, tga, problem, [](std::uint64_t, const std::uint8_t*) {})) {
        return false;
    }
    facts.width = static_cast<int>(tga.columns);
    facts.height = static_cast<int>(tga.rows);
    facts.anyTranslucentPixel = translucent;
    return true;
}

bool TgaRows(std::span<const std::uint8_t> bytes, PictureRows& rows, std::string& problem) {
    TgaHeader tga;
    if (!ReadHeader(bytes, tga, problem)) return false;
    rows.Size(static_cast<int>(tga.columns), static_cast<int>(tga.rows));
    std::vector<std::uint8_t> row(std::size_t{tga.columns} * 4);
    std::uint8_t* out = row.data();
    unsigned column = 0;
    unsigned stored = 0;  // rows stored before this one
    return WalkPixels(bytes, tga, problem, [&](std::uint64_t, const std::uint8_t* pixel) {
        std::copy_n(pixel, 4, out);
        out += 4;
        if (++column < tga.columns) return;
        // The first row stored is the bottom one, or the top one for a
        // picture stored from the top down.
        rows.Row(static_cast<int>(tga.topDown ? stored : tga.rows - 1 - stored), row.data());
        ++stored;
        column = 0;
        out = row.data();
    });
}

}  // namespace vexlume
