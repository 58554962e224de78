// The chain of a texture's levels: a picture halved as it is read, and
// levels left out that nothing samples, give to the byte the levels the
// engine's chain makes of the whole picture; a picture the chain would
// halve for ever is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/engine/texture_levels.h"

namespace {

using vexlume::ChainReducer;
using vexlume::RgbaImage;
using vexlume::TextureUploadOptions;

struct Level {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    bool operator==(const Level&) const = default;
};

std::vector<Level> Levels(const RgbaImage& image, const TextureUploadOptions& options) {
    std::vector<Level> levels;
    std::string problem;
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

// Every byte its own value, from a fixed sequence: sums of four pass 255
// and truncate, so a pixel averaged with the wrong neighbours shows.
RgbaImage Noise(int width, int height) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    std::uint32_t state = 12345u + static_cast<std::uint32_t>(width * 31 + height);
    for (int i = 0; i < width * height * 4; ++i) {
        state = state * 1103515245u + 12345u;
        image.pixels.push_back(static_cast<std::uint8_t>(state >> 23));
    }
    return image;
}

TextureUploadOptions Unlimited() {
    TextureUploadOptions options;
    options.maxTextureSize = 1 << 16;
    return options;
}

RgbaImage Reduced(const RgbaImage& image, int times, bool bottomUp) {
    ChainReducer reducer(image.width, image.height, times);
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int i = 0; i < image.height; ++i) {
        const int y = bottomUp ? image.height - 1 - i : i;
        reducer.Row(y, image.pixels.data() + static_cast<std::size_t>(y) * row);
    }
    return reducer.Take();
}

const std::pair<int, int> kShapes[] = {{16, 16}, {32, 4}, {4, 32}, {64, 1},  {1, 64},
                                       {8, 2},   {1, 1},  {2, 1},  {128, 64}};

// Halved row by row, from the top or from the bottom, any number of times:
// the chain's level of that number, byte for byte.
TEST(TextureChain, HalvesAsTheChainHalves) {
    for (const auto& [width, height] : kShapes) {
        const RgbaImage image = Noise(width, height);
        const std::vector<Level> chain = Levels(image, Unlimited());
        for (int times = 0; times < static_cast<int>(chain.size()); ++times) {
            for (const bool bottomUp : {false, true}) {
                SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + ", " +
                             std::to_string(times) + (bottomUp ? " from the bottom" : ""));
                const RgbaImage reduced = Reduced(image, times, bottomUp);
                EXPECT_EQ((Level{reduced.width, reduced.height, reduced.pixels}),
                          chain[static_cast<std::size_t>(times)]);
            }
        }
    }
}

// Levels skipped: the chain handed on is the rest of the whole chain, the
// same levels to the byte, whatever the reduction and the resampling
// before them.
TEST(TextureChain, SkippedLevelsLeaveTheRestAsTheyWere) {
    const std::pair<int, int> sizes[] = {{64, 32}, {16, 1}, {100, 60}, {3, 5}};
    for (const auto& [width, height] : sizes) {
        const RgbaImage image = Noise(width, height);
        for (const int picmip : {0, 1}) {
            TextureUploadOptions options = Unlimited();
            options.picmip = picmip;
            const std::vector<Level> whole = Levels(image, options);
            for (int skip = 1; skip < 9; ++skip) {
                SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + ", picmip " +
                             std::to_string(picmip) + ", " + std::to_string(skip) + " skipped");
                options.skipLevels = skip;
                const std::vector<Level> rest = Levels(image, options);
                const std::size_t from = std::min(static_cast<std::size_t>(skip), whole.size() - 1);
                EXPECT_EQ(rest,
                          std::vector<Level>(whole.begin() + static_cast<long>(from), whole.end()));
            }
        }
    }
}

// How often the chain halves a picture before its first level handed on.
TEST(TextureChain, HalvingsBeforeTheFirstLevel) {
    struct Row {
        int width;
        int height;
        int picmip;
        int maxSize;
        int skip;
        int halvings;
    };
    const Row rows[] = {
        {16384, 16384, 0, 16384, 0, 0}, {16384, 16384, 0, 16384, 3, 3},
        {16384, 16384, 1, 16384, 0, 1}, {16384, 16384, 0, 8192, 0, 1},
        {16384, 16384, 2, 2048, 1, 4},  {16384, 4, 3, 2048, 0, 3},
        {16, 16, 0, 2048, 20, 4},       {100, 64, 0, 2048, 2, 0},
        {4096, 4096, 0, 2048, 0, 1},    {1, 1, 0, 2048, 3, 0},
    };
    for (const Row& row : rows) {
        TextureUploadOptions options;
        options.picmip = row.picmip;
        options.maxTextureSize = row.maxSize;
        options.skipLevels = row.skip;
        EXPECT_EQ(vexlume::ChainHalvings(row.width, row.height, options), row.halvings)
            << row.width << "x" << row.height << " picmip " << row.picmip << " max " << row.maxSize
            << " skip " << row.skip;
    }
}

// A picture reduced as it was read makes the very levels the whole picture
// makes, for each number of halvings up to the chain's own.
TEST(TextureChain, LevelsOfAReducedPictureAreTheWholePicturesLevels) {
    for (const auto& [width, height] : kShapes) {
        const RgbaImage image = Noise(width, height);
        for (const int picmip : {0, 2}) {
            for (const int skip : {0, 1, 3}) {
                TextureUploadOptions options;
                options.picmip = picmip;
                options.maxTextureSize = 32;
                options.skipLevels = skip;
                // Pictures the chain would halve for ever are refused, below.
                int firstWidth = 0;
                int firstHeight = 0;
                std::string refused;
                if (!vexlume::EngineTextureSize(width, height, options, firstWidth, firstHeight,
                                                refused))
                    continue;
                const std::vector<Level> whole = Levels(image, options);
                const int halvings = vexlume::ChainHalvings(width, height, options);
                for (int halved = 0; halved <= halvings; ++halved) {
                    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) +
                                 ", picmip " + std::to_string(picmip) + ", skip " +
                                 std::to_string(skip) + ", halved " + std::to_string(halved));
                    const RgbaImage reduced = Reduced(image, halved, halved % 2 == 1);
                    std::vector<Level> levels;
                    std::string problem;
                    ASSERT_TRUE(vexlume::EngineTextureLevelsOfReduced(
                        reduced, width, height, halved, options,
                        [&](int, int w, int h, const std::uint8_t* p) {
                            levels.push_back(
                                {w, h, std::vector<std::uint8_t>(p, p + std::size_t(w) * h * 4)});
                        },
                        problem))
                        << problem;
                    EXPECT_EQ(levels, whole);
                }
            }
        }
    }
}

// Halved both ways to the card's largest texture, a picture far longer than
// high keeps no row: the engine's halving towards that size never ends (the
// game hangs loading the map). Refused, where a picture one halving less
// long is taken.
TEST(TextureChain, APictureHalvedToNothingIsRefused) {
    struct Row {
        int width;
        int height;
        int picmip;
        int maxSize;
        bool taken;
    };
    const Row rows[] = {
        {32768, 1, 0, 16384, false}, {16384, 1, 0, 16384, true}, {1, 32768, 0, 16384, false},
        {4096, 1, 0, 2048, false},   {4096, 1, 1, 2048, true},   {8192, 2, 0, 2048, false},
        {8192, 4, 0, 2048, true},
    };
    for (const Row& row : rows) {
        TextureUploadOptions options;
        options.picmip = row.picmip;
        options.maxTextureSize = row.maxSize;
        int width = 0;
        int height = 0;
        std::string problem;
        EXPECT_EQ(
            vexlume::EngineTextureSize(row.width, row.height, options, width, height, problem),
            row.taken)
            << row.width << "x" << row.height;
        if (row.taken) continue;
        EXPECT_EQ(problem, "Upload32: halved to the graphics card's largest texture (" +
                               std::to_string(row.maxSize) +
                               " pixels) the picture keeps no pixel on one side, and the engine "
                               "halves it for ever");
        // Nothing is handed on, and the levels' making ends.
        RgbaImage image;
        image.width = row.width;
        image.height = row.height;
        image.pixels.assign(std::size_t(row.width) * row.height * 4, 7);
        EXPECT_FALSE(vexlume::EngineTextureLevels(
            image, options, [](int, int, int, const std::uint8_t*) { ADD_FAILURE(); }, problem));
    }
}

}  // namespace
