// The arithmetic of the engine's texture upload, said in our words and done
// with its integers: ResampleTexture's fixed-point steps and truncating
// averages, R_MipMap's halving with its special case for one-pixel rows.
#include "core/engine/texture_levels.h"

#include <algorithm>
#include <cmath>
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

namespace {

bool PowersOfTwo(int width, int height) {
    return RoundedDownPowerOfTwo(width) == width && RoundedDownPowerOfTwo(height) == height;
}

// The first level handed on: the engine's first, halved further for the
// levels nothing draws, as the chain halves it.
void SkipLevels(int skip, int& width, int& height) {
    for (int k = 0; k < skip && (width > 1 || height > 1); ++k) {
        width = std::max(width >> 1, 1);
        height = std::max(height >> 1, 1);
    }
}

// From `current`, width by height, halves down to the first level handed
// on, then hands on every level from there. `work` holds the halvings.
void HandOn(const std::uint8_t* current, std::vector<std::uint8_t>& work, int width, int height,
            int firstWidth, int firstHeight, const TextureLevelSink& upload) {
    // The picture itself serves until the first change; the work buffer
    // then holds at most the first halving, a quarter of it.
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
    while (width > firstWidth || height > firstHeight) {
        halve(width, height);
        width = std::max(width >> 1, 1);
        height = std::max(height >> 1, 1);
    }
    int level = 0;
    upload(level, firstWidth, firstHeight, current);
    while (firstWidth > 1 || firstHeight > 1) {
        halve(firstWidth, firstHeight);
        firstWidth = std::max(firstWidth >> 1, 1);
        firstHeight = std::max(firstHeight >> 1, 1);
        upload(++level, firstWidth, firstHeight, current);
    }
}

}  // namespace

bool EngineTextureLevels(const RgbaImage& image, const TextureUploadOptions& options,
                         const TextureLevelSink& upload, std::string& problem) {
    int scaledWidth = 0;
    int scaledHeight = 0;
    if (!EngineTextureSize(image.width, image.height, options, scaledWidth, scaledHeight, problem))
        return false;
    SkipLevels(options.skipLevels, scaledWidth, scaledHeight);
    const int width = RoundedDownPowerOfTwo(image.width);
    const int height = RoundedDownPowerOfTwo(image.height);
    std::vector<std::uint8_t> work;
    const std::uint8_t* current = image.pixels.data();
    if (width != image.width || height != image.height) {
        work = Resample(image, width, height);
        current = work.data();
    }
    HandOn(current, work, width, height, scaledWidth, scaledHeight, upload);
    return true;
}

int ChainHalvings(int width, int height, const TextureUploadOptions& options) {
    int firstWidth = 0;
    int firstHeight = 0;
    std::string unused;
    if (width < 1 || height < 1 || !PowersOfTwo(width, height) ||
        !EngineTextureSize(width, height, options, firstWidth, firstHeight, unused))
        return 0;
    SkipLevels(options.skipLevels, firstWidth, firstHeight);
    int halvings = 0;
    while (width > firstWidth || height > firstHeight) {
        width = std::max(width >> 1, 1);
        height = std::max(height >> 1, 1);
        ++halvings;
    }
    return halvings;
}

bool EngineTextureLevelsOfReduced(const RgbaImage& reduced, int width, int height, int halved,
                                  const TextureUploadOptions& options,
                                  const TextureLevelSink& upload, std::string& problem) {
    if (halved == 0) return EngineTextureLevels(reduced, options, upload, problem);
    int firstWidth = 0;
    int firstHeight = 0;
    if (!EngineTextureSize(width, height, options, firstWidth, firstHeight, problem)) return false;
    SkipLevels(options.skipLevels, firstWidth, firstHeight);
    if (halved > ChainHalvings(width, height, options)) {
        problem = "the picture was reduced further than its first level";
        return false;
    }
    for (int k = 0; k < halved; ++k) {
        width = std::max(width >> 1, 1);
        height = std::max(height >> 1, 1);
    }
    if (reduced.width != width || reduced.height != height ||
        reduced.pixels.size() != static_cast<std::size_t>(width) * height * 4) {
        problem = "the reduced picture is not of its size";
        return false;
    }
    std::vector<std::uint8_t> work;
    HandOn(reduced.pixels.data(), work, width, height, firstWidth, firstHeight, upload);
    return true;
}

int LevelsNeverSampled(double finestStep, int width, int height) {
    int last = 0;
    while ((width >> last) > 1 || (height >> last) > 1) ++last;
    if (!(finestStep > 0.0)) return 0;
    if (std::isinf(finestStep)) return last;
    // The texels a pixel spans at the least: across the narrower side, the
    // step is the least a pixel moves either way.
    const double lod = std::floor(std::log2(finestStep * std::min(width, height)));
    if (lod - 1.0 <= 0.0) return 0;
    return std::min(static_cast<int>(lod) - 1, last);
}

ChainReducer::ChainReducer(int width, int height, int times) {
    for (int k = 0; k < times; ++k) {
        Step step;
        step.width = width;
        step.height = height;
        step.pending.resize(static_cast<std::size_t>(width) * 4);
        width = std::max(width >> 1, 1);
        height = std::max(height >> 1, 1);
        step.halved.resize(static_cast<std::size_t>(width) * 4);
        m_steps.push_back(std::move(step));
    }
    m_result.width = width;
    m_result.height = height;
    m_result.pixels.resize(static_cast<std::size_t>(width) * height * 4);
}

void ChainReducer::Row(int y, const std::uint8_t* pixels) { Feed(0, y, pixels); }

void ChainReducer::Feed(std::size_t step, int y, const std::uint8_t* pixels) {
    if (step == m_steps.size()) {
        const std::size_t row = static_cast<std::size_t>(m_result.width) * 4;
        std::copy_n(pixels, row, m_result.pixels.data() + static_cast<std::size_t>(y) * row);
        return;
    }
    Step& s = m_steps[step];
    std::uint8_t* out = s.halved.data();
    if (s.height == 1) {
        // One row: pairs along it, as R_MipMap halves a picture one pixel
        // high (or copies a single pixel).
        if (s.width == 1) {
            std::copy_n(pixels, 4, out);
        } else {
            for (int i = 0; i < s.width / 2; ++i, out += 4, pixels += 8)
                for (int k = 0; k < 4; ++k)
                    out[k] = static_cast<std::uint8_t>((pixels[k] + pixels[k + 4]) >> 1);
        }
        Feed(step + 1, 0, s.halved.data());
        return;
    }
    if (s.pendingY < 0) {
        std::copy_n(pixels, s.pending.size(), s.pending.data());
        s.pendingY = y;
        return;
    }
    const std::uint8_t* a = s.pending.data();
    const std::uint8_t* b = pixels;
    if (s.width == 1) {
        // One pixel wide: pairs down the column.
        for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>((a[k] + b[k]) >> 1);
    } else {
        for (int i = 0; i < s.width / 2; ++i, out += 4, a += 8, b += 8)
            for (int k = 0; k < 4; ++k)
                out[k] = static_cast<std::uint8_t>((a[k] + a[k + 4] + b[k] + b[k + 4]) >> 2);
    }
    s.pendingY = -1;
    Feed(step + 1, y >> 1, s.halved.data());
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
