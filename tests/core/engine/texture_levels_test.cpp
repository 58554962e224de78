#include "core/engine/texture_levels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vexlume::RgbaImage;

struct Level {
    int width;
    int height;
    std::vector<std::uint8_t> pixels;
};

std::vector<Level> Levels(const RgbaImage& image, int picmip, int maxSize = 2048) {
    std::vector<Level> levels;
    std::string problem;
    vexlume::TextureUploadOptions options;
    options.picmip = picmip;
    options.maxTextureSize = maxSize;
    EXPECT_TRUE(vexlume::EngineTextureLevels(
        image, options,
        [&](int level, int w, int h, const std::uint8_t* p) {
            EXPECT_EQ(level, static_cast<int>(levels.size()));
            levels.push_back({w, h, std::vector<std::uint8_t>(p, p + std::size_t(w) * h * 4)});
        },
        problem))
        << problem;
    return levels;
}

// A grey picture whose pixel (x, y) has the value `value(x, y)` in red,
// green and blue and 255 in alpha.
template <typename F>
RgbaImage Grey(int width, int height, F value) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto v = static_cast<std::uint8_t>(value(x, y));
            image.pixels.insert(image.pixels.end(), {v, v, v, 255});
        }
    return image;
}

std::vector<int> Reds(const Level& level) {
    std::vector<int> reds;
    for (std::size_t i = 0; i < level.pixels.size(); i += 4) reds.push_back(level.pixels[i]);
    return reds;
}

// A 4 x 4 pattern at the engine's default reduction (r_picmip 1): R_MipMap
// averages each square of four with a truncating shift, so 10, 11, 20, 21
// give 15 (62 / 4 = 15.5 cut to 15).
TEST(TextureLevels, ReducedDetailHalvesWithTruncatedMeans) {
    const int values[16] = {10, 11, 50, 51, 20, 21, 60, 62, 100, 100, 0, 255, 100, 101, 1, 255};
    const RgbaImage image = Grey(4, 4, [&](int x, int y) { return values[y * 4 + x]; });
    const auto full = Levels(image, 0);
    ASSERT_EQ(full.size(), 3u);
    EXPECT_EQ(full[0].pixels, image.pixels);
    EXPECT_EQ(Reds(full[1]), (std::vector<int>{15, 55, 100, 127}));
    EXPECT_EQ(Reds(full[2]), (std::vector<int>{74}));  // (15 + 55 + 100 + 127) / 4 = 74.25

    const auto reduced = Levels(image, 1);
    ASSERT_EQ(reduced.size(), 2u);
    EXPECT_EQ(reduced[0].width, 2);
    EXPECT_EQ(Reds(reduced[0]), (std::vector<int>{15, 55, 100, 127}));
    const auto low = Levels(image, 2);
    ASSERT_EQ(low.size(), 1u);
    EXPECT_EQ(Reds(low[0]), (std::vector<int>{74}));
}

// A size that is not a power of two is rounded down (r_roundImagesDown 1)
// and resampled by ResampleTexture: 3 pixels to 2, sampling at a quarter and
// three quarters of each new pixel with 16.16 steps (fracstep 0x18000).
TEST(TextureLevels, ResampledToTheSmallerPowerOfTwo) {
    const RgbaImage image = Grey(3, 1, [](int x, int) { return std::vector<int>{0, 100, 200}[x]; });
    const auto levels = Levels(image, 0);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].width, 2);
    EXPECT_EQ(levels[0].height, 1);
    // p1 = 4 * (0x6000 >> 16) = 0 and 4 * (0x1E000 >> 16) = 4 (pixels 0, 1);
    // p2 = 4 * (0x12000 >> 16) = 4 and 4 * (0x2A000 >> 16) = 8 (pixels 1, 2).
    EXPECT_EQ(Reds(levels[0]), (std::vector<int>{50, 150}));
    // One pixel high: the next level averages pairs, (50 + 150) >> 1.
    EXPECT_EQ(Reds(levels[1]), (std::vector<int>{100}));
}

TEST(TextureLevels, LimitsOfTheEngine) {
    int w = 0;
    int h = 0;
    std::string problem;
    vexlume::TextureUploadOptions options;
    options.maxTextureSize = 1024;
    // Larger than the card takes: halved on both sides alike.
    ASSERT_TRUE(vexlume::EngineTextureSize(4096, 1024, options, w, h, problem));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 256);
    // A picture that needs resampling wider than 2048 stops the map's loading.
    EXPECT_FALSE(vexlume::EngineTextureSize(5000, 16, options, w, h, problem));
    EXPECT_EQ(problem, "ResampleTexture: max width");
    EXPECT_TRUE(vexlume::EngineTextureSize(4096, 16, options, w, h, problem));
    // Reduction never goes below one pixel.
    options.picmip = 4;
    ASSERT_TRUE(vexlume::EngineTextureSize(8, 2, options, w, h, problem));
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
}

TEST(TextureLevels, TheEnginesDefaultPicture) {
    const RgbaImage image = vexlume::EngineDefaultImage();
    ASSERT_EQ(image.width, 16);
    auto at = [&](int x, int y) { return image.pixels[std::size_t(y * 16 + x) * 4]; };
    EXPECT_EQ(at(0, 0), 255);
    EXPECT_EQ(at(15, 7), 255);
    EXPECT_EQ(at(7, 15), 255);
    EXPECT_EQ(at(1, 1), 32);
    EXPECT_EQ(at(8, 8), 32);
    EXPECT_EQ(image.pixels[std::size_t(8 * 16 + 8) * 4 + 3], 32);  // alpha too
}

}  // namespace
