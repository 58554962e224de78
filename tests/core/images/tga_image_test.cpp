#include "core/images/tga_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// An 18-byte header, an image id of `idLength` bytes and the data.
Bytes Tga(int type, int width, int height, int bits, bool topDown, const Bytes& data,
          int idLength = 0, int colorMap = 0) {
    Bytes b = {static_cast<std::uint8_t>(idLength),
               static_cast<std::uint8_t>(colorMap),
               static_cast<std::uint8_t>(type),
               0,
               0,
               0,
               0,
               0,
               0,
               0,
               0,
               0,
               static_cast<std::uint8_t>(width & 0xff),
               static_cast<std::uint8_t>(width >> 8),
               static_cast<std::uint8_t>(height & 0xff),
               static_cast<std::uint8_t>(height >> 8),
               static_cast<std::uint8_t>(bits),
               static_cast<std::uint8_t>(topDown ? 0x28 : 0x08)};
    b.insert(b.end(), static_cast<std::size_t>(idLength), 'x');
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// The RGBA bytes of a 2 x 2 image: red, green / blue, half-white.
const Bytes kExpected = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};

struct GoodCase {
    const char* name;
    Bytes file;
    Bytes rgba;
};

class TgaGoodTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(TgaGoodTest, Decodes) {
    vexlume::RgbaImage image;
    std::string problem;
    ASSERT_TRUE(vexlume::DecodeTga(GetParam().file, image, problem)) << problem;
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, GetParam().rgba);
}

// Pixels are stored blue, green, red, alpha.
INSTANTIATE_TEST_SUITE_P(
    Files, TgaGoodTest,
    ::testing::Values(
        GoodCase{"TrueColour32TopDown",
                 Tga(2, 2, 2, 32, true,
                     {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 128}),
                 kExpected},
        // The usual order: the bottom row first.
        GoodCase{"TrueColour32BottomUp",
                 Tga(2, 2, 2, 32, false,
                     {255, 0, 0, 255, 255, 255, 255, 128, 0, 0, 255, 255, 0, 255, 0, 255}),
                 kExpected},
        GoodCase{"TrueColour24WithAnId",
                 Tga(2, 2, 2, 24, true, {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255}, 5),
                 {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}},
        GoodCase{"Grey",
                 Tga(3, 2, 2, 8, false, {10, 20, 30, 40}),
                 {30, 30, 30, 255, 40, 40, 40, 255, 10, 10, 10, 255, 20, 20, 20, 255}},
        // A run of three pixels that goes on into the next row, then one raw.
        GoodCase{"RunLengthAcrossRows",
                 Tga(10, 2, 2, 32, true, {0x82, 0, 0, 255, 255, 0x00, 255, 255, 255, 128}),
                 {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 255, 255, 128}},
        GoodCase{
            "RunLengthRawPacketsBottomUp",
            Tga(10, 2, 2, 24, false, {0x01, 255, 0, 0, 255, 255, 255, 0x01, 0, 0, 255, 0, 255, 0}),
            {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}},
        // The engine reads a grey image's pixels by their size: 24 bits are
        // blue, green and red as in a true-colour image.
        GoodCase{"GreyOf24BitsIsColour",
                 Tga(3, 2, 2, 24, true, {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255}),
                 {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}},
        // A run that goes on past the last pixel is cut off there, and what
        // follows in the file is never read.
        GoodCase{"RunPastTheImageIsCut",
                 Tga(10, 2, 2, 24, true, {0x85, 0, 0, 255, 0xff}),
                 {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    Bytes file;
};

class TgaBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(TgaBadTest, RefusedWithAReason) {
    vexlume::RgbaImage image;
    std::string problem;
    EXPECT_FALSE(vexlume::DecodeTga(GetParam().file, image, problem));
    EXPECT_EQ(problem.rfind("LoadTGA: ", 0), 0u) << problem;
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, TgaBadTest,
    ::testing::Values(
        BadCase{"Empty", {}},
        BadCase{"ShortHeader", Bytes(17, 0)},
        BadCase{"Truncated", Tga(2, 2, 2, 32, true, Bytes(15, 0))},
        BadCase{"TruncatedRun", Tga(10, 2, 2, 32, true, {0x83, 1, 2, 3})},
        BadCase{"RawPacketPastTheFile", Tga(10, 2, 2, 24, true, {0x03, 1, 2, 3, 4, 5, 6})},
        // The engine reads types 2, 3 and 10 only: run-length grey (11)
        // stops the map's loading with an error.
        BadCase{"RunLengthGrey", Tga(11, 2, 2, 8, true, {0x83, 77})},
        BadCase{"ZeroWidth", Tga(2, 0, 2, 32, true, {})},
        BadCase{"ZeroHeight", Tga(2, 2, 0, 32, true, {})},
        BadCase{"ColourMapped", Tga(1, 2, 2, 8, true, Bytes(4, 0), 0, 1)},
        BadCase{"SixteenBits", Tga(2, 2, 2, 16, true, Bytes(8, 0))},
        BadCase{"GreyOf16Bits", Tga(3, 2, 2, 16, true, Bytes(8, 0))},
        BadCase{"IdPastTheEnd",
                [] {
                    Bytes b = Tga(2, 1, 1, 24, true, {}, 200);
                    b.resize(30);
                    return b;
                }()},
        // A header that asks for four billion pixels of a tiny file.
        BadCase{"HugeHeaderSmallFile", Tga(10, 65535, 65535, 32, true, {0xff, 1, 2, 3, 4})}),
    [](const auto& info) { return std::string(info.param.name); });

// The engine's own words for what it refuses.
TEST(Tga, RefusalsInTheEnginesWords) {
    const struct {
        Bytes file;
        const char* problem;
    } cases[] = {
        {Tga(11, 2, 2, 8, true, {0x83, 77}),
         "LoadTGA: Only type 2 (RGB), 3 (gray), and 10 (RGB) TGA images supported"},
        {Tga(2, 2, 2, 16, true, Bytes(8, 0)),
         "LoadTGA: Only 32 or 24 bit images supported (no colormaps)"},
        {Tga(3, 2, 2, 16, true, Bytes(8, 0)), "LoadTGA: illegal pixel_size '16'"},
        // The engine measures a grey picture's pixels by the header's bits
        // before it finds it has no case for them.
        {Tga(3, 2, 2, 16, true, Bytes(7, 0)), "LoadTGA: file truncated"},
        {Tga(2, 2, 2, 32, true, Bytes(15, 0)), "LoadTGA: file truncated"},
        // Run-length packets hold 128 pixels at the most: a 2049 by 2048
        // picture needs 32,784 packets of five bytes; sixteen bytes are cut
        // short, told before any picture is made (once found by the fuzzer).
        {Tga(10, 2049, 2048, 32, true, Bytes(16, 0xff)), "LoadTGA: file truncated"},
        {Tga(10, 2, 2, 32, true, {0x83, 1, 2, 3}), "LoadTGA: file truncated"},
        {Tga(1, 2, 2, 8, true, Bytes(4, 0), 0, 1),
         "LoadTGA: Only type 2 (RGB), 3 (gray), and 10 (RGB) TGA images supported"},
        {Tga(2, 2, 2, 8, true, Bytes(4, 0), 0, 1), "LoadTGA: colormaps not supported"},
    };
    for (const auto& c : cases) {
        vexlume::RgbaImage image;
        std::string problem;
        EXPECT_FALSE(vexlume::DecodeTga(c.file, image, problem));
        EXPECT_EQ(problem, c.problem);
    }
}

}  // namespace
