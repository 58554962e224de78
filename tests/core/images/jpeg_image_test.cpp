// JPEG pictures read as the game's engine reads them (tr_image_jpg.c,
// through the same libjpeg-turbo): converted to red, green and blue, grey
// ones too, every pixel opaque; what the library cannot read is not read.
#include "core/images/jpeg_image.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "picture_files.h"

namespace {

using vexlume::Decoded;
using vexlume::DecodeJpeg;
using vexlume::RgbaImage;
using namespace vexlume::test;

// A 16 by 16 picture of four 8 by 8 blocks: red, green / blue, grey 100.
Picture Quarters() {
    Picture picture = Filled({100, 100, 100, 255}, 16, 16);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) picture.Set(x, y, x < 8 ? kRed : kGreen);
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 8; ++x) picture.Set(x, y, kBlue);
    return picture;
}

// Each pixel within `tolerance` of the expected one in every channel (JPEG
// is lossy), alpha exactly.
void ExpectNear(const RgbaImage& image, const Picture& expected, int tolerance) {
    ASSERT_EQ(image.width, expected.width);
    ASSERT_EQ(image.height, expected.height);
    int worst = 0;
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const int difference = std::abs(image.pixels[i] - expected.rgba[i]);
        if (i % 4 == 3)
            EXPECT_EQ(difference, 0) << "alpha at " << i / 4;
        else
            worst = std::max(worst, difference);
    }
    EXPECT_LE(worst, tolerance);
}

TEST(JpegImage, ColourAndGreyAsTheEngineReadsThem) {
    const Picture colour = Quarters();
    RgbaImage image;
    std::string problem;
    ASSERT_EQ(DecodeJpeg(AsBytes(JpegOf(colour)), image, problem), Decoded::Yes) << problem;
    ExpectNear(image, colour, 3);

    // A grey picture becomes red, green and blue alike: its grey levels are
    // the red channel of the picture written.
    Picture grey = Filled({}, 16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const auto level = static_cast<std::uint8_t>(x < 8 ? 40 : 220);
            grey.Set(x, y, {level, level, level, 255});
        }
    ASSERT_EQ(DecodeJpeg(AsBytes(JpegOf(grey, JpegColours::Grey)), image, problem), Decoded::Yes)
        << problem;
    ExpectNear(image, grey, 2);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        EXPECT_EQ(image.pixels[i], image.pixels[i + 1]);
        EXPECT_EQ(image.pixels[i], image.pixels[i + 2]);
    }
}

// The library ends its reading of a file whose scan data stops early with a
// warning and fills the rest: the engine reads such a picture, the rows
// before the cut as they were.
TEST(JpegImage, AFileCutInItsScanIsReadAsTheEngineReadsIt) {
    const Picture picture = Pattern(64, 64, false);
    const std::string whole = JpegOf(picture);
    // Cut halfway through the scan, the last part of the file.
    const std::size_t scan = whole.find("\xff\xda");
    ASSERT_NE(scan, std::string::npos);
    const std::string cut = whole.substr(0, (scan + whole.size()) / 2);
    RgbaImage image;
    std::string problem;
    ASSERT_EQ(DecodeJpeg(AsBytes(cut), image, problem), Decoded::Yes) << problem;
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 64);
    // The first row of blocks came whole.
    RgbaImage top = image;
    top.height = 8;
    top.pixels.resize(64 * 8 * 4);
    Picture expected = picture;
    expected.height = 8;
    expected.rgba.resize(64 * 8 * 4);
    ExpectNear(top, expected, 4);
}

// What is not read: the game goes on to the texture's next name, the
// library's words kept for the message.
TEST(JpegImage, WhatTheEngineDoesNotRead) {
    const std::string whole = JpegOf(Quarters());
    // The frame header (SOF0) gives the height at 5 bytes into its data.
    const std::size_t frame = whole.find("\xff\xc0");
    ASSERT_NE(frame, std::string::npos);
    std::string noHeight = whole;
    noHeight[frame + 5] = 0;
    noHeight[frame + 6] = 0;
    struct Case {
        const char* name;
        std::string file;
        std::string problem;
    };
    const Case cases[] = {
        {"CMYK", JpegOf(Quarters(), JpegColours::Cmyk),
         "the JPEG image cannot be read: Unsupported color conversion request"},
        {"not a JPEG file", "GIF89a and more",
         "the JPEG image cannot be read: Not a JPEG file: starts with 0x47 0x49"},
        {"an empty file", "", "the JPEG image cannot be read: Empty input file"},
        {"cut in its header", whole.substr(0, frame),
         "the JPEG image cannot be read: JPEG datastream contains no image"},
        {"a frame of no height", noHeight,
         "the JPEG image cannot be read: Empty JPEG image (DNL not supported)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RgbaImage image;
        std::string problem;
        EXPECT_EQ(DecodeJpeg(AsBytes(c.file), image, problem), Decoded::No);
        EXPECT_EQ(problem, c.problem);
        EXPECT_TRUE(image.pixels.empty());
    }
}

}  // namespace
