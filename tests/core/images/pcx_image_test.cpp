#include "core/images/pcx_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A PCX file of the kind the engine reads: the 128-byte header, the
// run-length data and the palette (its mark, then 256 colours) where colour
// i is (i, 255 - i, 7).
Bytes Pcx(int width, int height, const Bytes& data, int version = 5, int bits = 8,
          bool palette = true) {
    Bytes b;
    b.reserve(128 + data.size() + 769);
    b.resize(128, 0);
    b[0] = 0x0a;
    b[1] = static_cast<std::uint8_t>(version);
    b[2] = 1;
    b[3] = static_cast<std::uint8_t>(bits);
    b[8] = static_cast<std::uint8_t>((width - 1) & 0xff);
    b[9] = static_cast<std::uint8_t>((width - 1) >> 8);
    b[10] = static_cast<std::uint8_t>((height - 1) & 0xff);
    b[11] = static_cast<std::uint8_t>((height - 1) >> 8);
    b[65] = 1;
    for (std::uint8_t d : data) b.push_back(d);
    if (palette) {
        b.push_back(0x0c);
        for (int i = 0; i < 256; ++i) {
            b.push_back(static_cast<std::uint8_t>(i));
            b.push_back(static_cast<std::uint8_t>(255 - i));
            b.push_back(7);
        }
    }
    return b;
}

TEST(Pcx, DecodesRunsAndLiteralsThroughThePalette) {
    // A run of three of index 2 (0xC3 2), then index 9 as it stands.
    vexlume::RgbaImage image;
    std::string problem;
    ASSERT_TRUE(vexlume::DecodePcx(Pcx(2, 2, {0xC3, 2, 9}), image, problem)) << problem;
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels,
              Bytes({2, 253, 7, 255, 2, 253, 7, 255, 2, 253, 7, 255, 9, 246, 7, 255}));
}

TEST(Pcx, RefusesWhatTheEngineRefuses) {
    const struct {
        Bytes file;
        const char* problem;
    } cases[] = {
        {Bytes(100, 0), "PCX truncated"},
        {Pcx(2, 2, {0xC4, 1}, 3), "Bad or unsupported pcx file"},
        {Pcx(2, 2, {0xC4, 1}, 5, 4), "Bad or unsupported pcx file"},
        {Pcx(1024, 1, {0xC4, 1}), "Bad or unsupported pcx file"},
        {Pcx(2, 2, {0xC2, 1}), "PCX missing palette"},  // its pixels eat into the palette
        {Pcx(2, 2, {0xC4, 1}, 5, 8, false), "PCX missing palette"},
        {Pcx(3, 3, {0xC4, 1}, 5, 8, false), "PCX file truncated"},
        {Pcx(4, 4, {0xC4, 1}), "PCX missing palette"},
    };
    for (const auto& c : cases) {
        vexlume::RgbaImage image;
        std::string problem;
        EXPECT_FALSE(vexlume::DecodePcx(c.file, image, problem));
        EXPECT_EQ(problem, c.problem);
    }
}

}  // namespace
