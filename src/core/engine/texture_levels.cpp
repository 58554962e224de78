// The arithmetic of the engine's texture upload, said in our words and done
// with its integers: ResampleTexture's fixed-point steps and truncating
// averages, R_MipMap's halving with its special case for one-pixel rows.
#include "core/engine/texture_levels.h"

#include <algorithm>
#include <vector>

namespace vexlume {

namespace {

// The widest picture the engine resamples.
constexpr int kMaxResampleWidth = 2048;

int RoundedDownPowerOfTwo(int size) {
    int scaled = 1;
    while (scaled < size) scaled <<= 1;
    if (scaled > size) scaled >>= 1;
    return scaled;
}

// Samples the picture at two points a quarter and three quarters into each
// new pixel in both directions and averages the four, with the engine's
// 16.16 fixed-point steps.
std::vector<std::uint8_t> Resample(const RgbaImage& in, int outWidth, int outHeight) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(outWidth) * outHeight * 4);
    std::vector<unsigned> p1(static_cast<std::size_t>(outWidth));
    std::vector<unsigned> p2(static_cast<std::size_t>(outWidth));
    const unsigned fracstep =
        static_cast<unsigned>(in.width) * 0x10000u / static_cast<unsigned>(outWidth);
    unsigned frac = fracstep >> 2;
    for (int i = 0; i < outWidth; ++i) {
        p1[static_cast<std::size_t>(i)] = 4 * (frac >> 16);
        frac += fracstep;
    }
    frac = 3 * (fracstep >> 2);
    for (int i = 0; i < outWidth; ++i) {
        p2[static_cast<std::size_t>(i)] = 4 * (frac >> 16);
        frac += fracstep;
    }
    const std::size_t inRow = static_cast<std::size_t>(in.width) * 4;
    for (int i = 0; i < outHeight; ++i) {
        const auto r1 =
            static_cast<std::size_t>(static_cast<int>((i + 0.25) * in.height / outHeight));
        const auto r2 =
            static_cast<std::size_t>(static_cast<int>((i + 0.75) * in.height / outHeight));
        const std::uint8_t* row1 = in.pixels.data() + r1 * inRow;
        const std::uint8_t* row2 = in.pixels.data() + r2 * inRow;
        std::uint8_t* o = out.data() + static_cast<std::size_t>(i) * outWidth * 4;
        for (int j = 0; j < outWidth; ++j, o += 4) {
            const std::uint8_t* a = row1 + p1[static_cast<std::size_t>(j)];
            const std::uint8_t* b = row1 + p2[static_cast<std::size_t>(j)];
            const std::uint8_t* c = row2 + p1[static_cast<std::size_t>(j)];
            const std::uint8_t* d = row2 + p2[static_cast<std::size_t>(j)];
            for (int k = 0; k < 4; ++k)
                o[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k]) >> 2);
        }
    }
    return out;
}

// Halves the picture into `out`, which may be `in` itself: each new pixel
// the truncated mean of a square of four; a picture one pixel high or wide
// averages pairs.
void MipMap(const std::uint8_t* in, std::uint8_t* out, int width, int height) {
    if (width == 1 && height == 1) {
        if (out != in) std::copy_n(in, 4, out);
        return;
    }
    const int row = width * 4;
    width >>= 1;
    height >>= 1;
    if (width == 0 || height == 0) {
        width += height;  // the larger side
        for (int i = 0; i < width; ++i, out += 4, in += 8)
            for (int k = 0; k < 4; ++k)
                out[k] = static_cast<std::uint8_t>((in[k] + in[k + 4]) >> 1);
        return;
    }
    for (int i = 0; i < height; ++i, in += row) {
        for (int j = 0; j < width; ++j, out += 4, in += 8)
            for (int k = 0; k < 4; ++k)
                out[k] = static_cast<std::uint8_t>(
                    (in[k] + in[k + 4] + in[row + k] + in[row + k + 4]) >> 2);
    }
}

}  // namespace

bool EngineTextureSize(int width, int height, const TextureUploadOptions& options, int& levelWidth,
                       int& levelHeight, std::string& problem) {
    int scaledWidth = RoundedDownPowerOfTwo(width);
    int scaledHeight = RoundedDownPowerOfTwo(height);
    if ((scaledWidth != width || scaledHeight != height) && scaledWidth > kMaxResampleWidth) {
        problem = "ResampleTexture: max width";
        return false;
    }
    scaledWidth >>= options.picmip;
    scaledHeight >>= options.picmip;
    scaledWidth = std::max(scaledWidth, 1);
    scaledHeight = std::max(scaledHeight, 1);
    while (scaledWidth > options.maxTextureSize || scaledHeight > options.maxTextureSize) {
        scaledWidth >>= 1;
        scaledHeight >>= 1;
    }
    // Halved both ways to the card's largest texture, a picture far longer
    // than high (or high than long) keeps no row (or column): the engine's
    // halving towards that size then never ends, and the game never ends
    // loading the map.
    if (scaledWidth == 0 || scaledHeight == 0) {
        problem = "Upload32: halved to the graphics card's largest texture (" +
                  std::to_string(options.maxTextureSize) +
                  " pixels) the picture keeps no pixel on one side, and the engine halves it "
                  "for ever";
        return false;
    }
    levelWidth = scaledWidth;
    levelHeight = scaledHeight;
    return true;
}

bool EngineTextureLevels(const RgbaImage& image, const TextureUploadOptions& options,
                         const TextureLevelSink& upload, std::string& problem) {
    int scaledWidth = 0;
    int scaledHeight = 0;
    if (!EngineTextureSize(image.width, image.height, options, scaledWidth, scaledHeight, problem))
        return false;
    int width = RoundedDownPowerOfTwo(image.width);
    int height = RoundedDownPowerOfTwo(image.height);
    // The picture itself serves until the first change; the work buffer
    // then holds at most the resampled size, usually a quarter of it.
    std::vector<std::uint8_t> work;
    const std::uint8_t* current = image.pixels.data();
    if (width != image.width || height != image.height) {
        work = Resample(image, width, height);
        current = work.data();
    }
    auto halve = [&](int w, int h) {
        if (current != work.data()) {
            work.resize(static_cast<std::size_t>(std::max(w >> 1, 1)) *
                        static_cast<std::size_t>(std::max(h >> 1, 1)) * 4);
            MipMap(current, work.data(), w, h);
            current = work.data();
        } else {
            MipMap(work.data(), work.data(), w, h);
        }
    };
    while (width > scaledWidth || height > scaledHeight) {
        halve(width, height);
        width = std::max(width >> 1, 1);
        height = std::max(height >> 1, 1);
    }
    int level = 0;
    upload(level, scaledWidth, scaledHeight, current);
    while (scaledWidth > 1 || scaledHeight > 1) {
        halve(scaledWidth, scaledHeight);
        scaledWidth = std::max(scaledWidth >> 1, 1);
        scaledHeight = std::max(scaledHeight >> 1, 1);
        upload(++level, scaledWidth, scaledHeight, current);
    }
    return true;
}

RgbaImage EngineDefaultImage() {
    constexpr int kSize = 16;
    RgbaImage image;
    image.width = kSize;
    image.height = kSize;
    image.pixels.assign(std::size_t{kSize} * kSize * 4, 32);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (x != 0 && y != 0 && x != kSize - 1 && y != kSize - 1) continue;
            std::fill_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y * kSize + x) * 4, 4,
                        std::uint8_t{255});
        }
    }
    return image;
}

}  // namespace vexlume
