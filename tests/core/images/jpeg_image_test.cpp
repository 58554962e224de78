// JPEG pictures read as the game's engine reads them (tr_image_jpg.c,
// through the same libjpeg-turbo): converted to red, green and blue, grey
// ones too, every pixel opaque; what the library cannot read is not read.
#include "core/images/jpeg_image.h"

#include <gtest/gtest.h>

#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <vector>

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

// The picture as the engine's loader makes it: the library asked for three
// bytes a pixel (grey pictures too), each row then spread to four bytes, the
// fourth opaque. Empty when the library stops on the file.
RgbaImage AsTheEngineReadsIt(const std::string& file) {
    struct Errors {
        jpeg_error_mgr pub;
        std::jmp_buf jump;
    } errors;
    jpeg_decompress_struct cinfo;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = [](j_common_ptr c) {
        std::longjmp(reinterpret_cast<Errors*>(c->err)->jump, 1);
    };
    errors.pub.output_message = [](j_common_ptr) {};
    jpeg_create_decompress(&cinfo);
    RgbaImage image;
    std::vector<std::uint8_t> row;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(file.data()),
                 static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    image.width = static_cast<int>(cinfo.output_width);
    image.height = static_cast<int>(cinfo.output_height);
    row.resize(std::size_t{cinfo.output_width} * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW into = row.data();
        jpeg_read_scanlines(&cinfo, &into, 1);
        for (std::size_t x = 0; x < cinfo.output_width; ++x) {
            image.pixels.insert(image.pixels.end(), row.begin() + static_cast<long>(x * 3),
                                row.begin() + static_cast<long>(x * 3 + 3));
            image.pixels.push_back(255);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

// Our reading gives the engine's pixels to the byte, whatever the file's
// sampling, scans and size (edges that cut through blocks included), in
// grey, and for a file cut in its scans.
TEST(JpegImage, ThePixelsAreTheEnginesToTheByte) {
    struct Case {
        const char* name;
        int width;
        int height;
        JpegColours colours;
        JpegLayout layout;
        int quality;
    };
    const Case cases[] = {
        {"colour at every pixel", 40, 24, JpegColours::Rgb, {1, 1, false}, 90},
        {"colour at every second pixel across", 33, 17, JpegColours::Rgb, {2, 1, false}, 75},
        {"colour at every second pixel down", 17, 33, JpegColours::Rgb, {1, 2, false}, 75},
        {"colour at every fourth pixel", 31, 29, JpegColours::Rgb, {2, 2, false}, 60},
        {"progressive", 48, 40, JpegColours::Rgb, {2, 2, true}, 85},
        {"grey", 23, 9, JpegColours::Grey, {1, 1, false}, 80},
        {"grey, progressive", 64, 64, JpegColours::Grey, {1, 1, true}, 50},
        {"a single pixel", 1, 1, JpegColours::Rgb, {2, 2, false}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file =
            JpegOf(Pattern(c.width, c.height, false), c.colours, c.quality, c.layout);
        // Cut halfway through its scan, the last part of the file.
        const std::size_t scan = file.find("\xff\xda");
        ASSERT_NE(scan, std::string::npos);
        for (const std::string& bytes : {file, file.substr(0, (scan + file.size()) / 2)}) {
            const RgbaImage expected = AsTheEngineReadsIt(bytes);
            RgbaImage image;
            std::string problem;
            // A progressive file cut between two scans may stop the
            // library in a table: read by neither.
            if (expected.pixels.empty()) {
                EXPECT_EQ(DecodeJpeg(AsBytes(bytes), image, problem), Decoded::No);
                continue;
            }
            ASSERT_EQ(DecodeJpeg(AsBytes(bytes), image, problem), Decoded::Yes) << problem;
            EXPECT_EQ(image.width, expected.width);
            EXPECT_EQ(image.height, expected.height);
            EXPECT_TRUE(image.pixels == expected.pixels);
        }
    }
}

// A small picture of a large one (a thumbnail's) may be read at a half, a
// quarter or an eighth of its size, no side below the size asked for (or
// its own): the same picture, smaller.
TEST(JpegImage, APictureReadSmallerKeepsEachSideAtLeastTheSizeAskedFor) {
    struct Case {
        int width;
        int height;
        int atLeast;
        int readWidth;
        int readHeight;
    };
    const Case cases[] = {
        {1024, 1024, 128, 128, 128},  // an eighth
        {512, 256, 128, 256, 128},    // a half: a quarter would leave 64 down
        {512, 512, 100, 128, 128},    // a quarter: an eighth would leave 64
        {300, 200, 128, 300, 200},    // a half would leave 100 down
        {100, 60, 128, 100, 60},      // smaller than asked for: whole
        {1000, 130, 128, 1000, 130},  // one side small: whole
        {1024, 1024, 0, 1024, 1024},  // nothing asked for: whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at least " +
                     std::to_string(c.atLeast));
        // Quarters of red, green, blue and grey, each a whole number of
        // the smallest reading's blocks.
        Picture picture = Filled({100, 100, 100, 255}, c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (y < c.height / 2 || x < c.width / 2)
                    picture.Set(x, y, y < c.height / 2 ? (x < c.width / 2 ? kRed : kGreen) : kBlue);
        RgbaImage image;
        std::string problem;
        ASSERT_EQ(DecodeJpeg(AsBytes(JpegOf(picture)), image, problem, c.atLeast), Decoded::Yes)
            << problem;
        ASSERT_EQ(image.width, c.readWidth);
        ASSERT_EQ(image.height, c.readHeight);
        ASSERT_EQ(image.pixels.size(), std::size_t(c.readWidth) * c.readHeight * 4);
        // The middle of each quarter keeps its colour.
        const auto at = [&](int x, int y) {
            const std::uint8_t* p = image.pixels.data() + (std::size_t(y) * image.width + x) * 4;
            return Rgba{p[0], p[1], p[2], p[3]};
        };
        const int w = image.width;
        const int h = image.height;
        const std::pair<Rgba, Rgba> middles[] = {{at(w / 4, h / 4), kRed},
                                                 {at(3 * w / 4, h / 4), kGreen},
                                                 {at(w / 4, 3 * h / 4), kBlue},
                                                 {at(3 * w / 4, 3 * h / 4), {100, 100, 100, 255}}};
        for (const auto& [got, expected] : middles) {
            EXPECT_NEAR(got.r, expected.r, 3);
            EXPECT_NEAR(got.g, expected.g, 3);
            EXPECT_NEAR(got.b, expected.b, 3);
            EXPECT_EQ(got.a, 255);
        }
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
