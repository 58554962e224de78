// The facts of a picture that the Game Check takes (its size, whether any
// pixel is translucent, and whether the engine reads it at all), learnt
// without keeping the picture, agree with the full decoding for every kind
// of picture the engine reads; so do the size its header gives and its rows
// handed on one at a time.
#include "core/images/game_image.h"

#include <gtest/gtest.h>

#include "picture_files.h"

namespace {

using vexlume::Decoded;
using vexlume::ImageFacts;
using vexlume::RgbaImage;
using namespace vexlume::test;

// A PCX file of the kind the engine reads, each pixel a run of one: the
// pixels' red bytes are palette indices into a palette where colour i is
// (i, 255 - i, 7).
std::string PcxOf(const Picture& picture) {
    std::string bytes(128, '\0');
    bytes[0] = 0x0a;
    bytes[1] = 5;
    bytes[2] = 1;
    bytes[3] = 8;
    bytes[8] = static_cast<char>((picture.width - 1) & 0xff);
    bytes[9] = static_cast<char>((picture.width - 1) >> 8);
    bytes[10] = static_cast<char>((picture.height - 1) & 0xff);
    bytes[11] = static_cast<char>((picture.height - 1) >> 8);
    bytes[65] = 1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            bytes += {'\xc1', static_cast<char>(picture.At(x, y).r)};
    bytes += '\x0c';
    for (int i = 0; i < 256; ++i)
        bytes += {static_cast<char>(i), static_cast<char>(255 - i), '\x07'};
    return bytes;
}

// A picture opaque but for one pixel, which an interlaced PNG file holds in
// its last pass only.
Picture OneSoftPixel(int width, int height, int x, int y) {
    Picture picture = Pattern(width, height, false);
    picture.Set(x, y, {1, 2, 3, 254});
    return picture;
}

// The rows handed on, put in their places.
struct Assembled : vexlume::PictureRows {
    RgbaImage image;
    std::vector<int> order;  // the rows' y in the order they came
    void Size(int width, int height) override {
        image.width = width;
        image.height = height;
        image.pixels.assign(std::size_t(width) * height * 4, 0);
    }
    void Row(int y, const std::uint8_t* pixels) override {
        const std::size_t stride = std::size_t(image.width) * 4;
        std::copy_n(pixels, stride, image.pixels.begin() + static_cast<long>(y * stride));
        order.push_back(y);
    }
};

struct Case {
    const char* name;
    const char* kind;
    std::string file;
    Decoded result;    // as the engine's loader has it
    bool translucent;  // when read
};

TEST(GameImage, FactsAgreeWithTheFullDecoding) {
    const std::string png = PngOf(Pattern(6, 4));
    const PngChunk iend = PngChunks(png).back();
    const std::string jpeg = JpegOf(Pattern(24, 16, false));
    std::string bmpSixteen = BmpOf(Pattern(2, 2), 24);
    bmpSixteen[28] = 16;
    PngSpec palette;
    palette.width = 3;
    palette.colourType = PNG_COLOR_TYPE_PALETTE;
    palette.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    palette.paletteAlpha = {255, 255, 0};
    palette.row = [](int, std::vector<std::uint8_t>& row) { row = {0, 1, 2}; };
    PngSpec opaquePalette = palette;
    opaquePalette.row = [](int, std::vector<std::uint8_t>& row) { row = {0, 1, 1}; };

    const Case cases[] = {
        {"Targa, translucent", "tga", TgaOf(Pattern(5, 3)), Decoded::Yes, true},
        {"Targa, opaque", "tga", TgaOf(Pattern(5, 3, false)), Decoded::Yes, false},
        {"Targa, run-length, one soft pixel", "tga", TgaOf(OneSoftPixel(7, 5, 6, 4), true),
         Decoded::Yes, true},
        {"Targa, stored from the top down", "tga",
         TgaHeader(2, 2, 2, 24, true) + std::string("abcdefghijkl"), Decoded::Yes, false},
        {"Targa, 24 bits", "tga", TgaHeader(2, 2, 1, 24) + "abcdef", Decoded::Yes, false},
        {"Targa, cut short", "tga", TgaOf(Pattern(5, 3)).substr(0, 40), Decoded::Refused, false},
        {"Targa, 16 bits", "tga", TgaHeader(2, 2, 2, 16) + std::string(8, '\0'), Decoded::Refused,
         false},
        {"JPEG", "jpg", jpeg, Decoded::Yes, false},
        {"JPEG, grey", "jpeg", JpegOf(Pattern(8, 8, false), JpegColours::Grey), Decoded::Yes,
         false},
        {"JPEG, cut in its scan", "jpg", jpeg.substr(0, (jpeg.find("\xff\xda") + jpeg.size()) / 2),
         Decoded::Yes, false},
        {"JPEG, CMYK", "jpg", JpegOf(Pattern(8, 8, false), JpegColours::Cmyk), Decoded::No, false},
        {"JPEG, not one", "jpg", "GIF89a", Decoded::No, false},
        {"PNG, translucent", "png", png, Decoded::Yes, true},
        {"PNG, opaque", "png", PngOf(Pattern(6, 4, false)), Decoded::Yes, false},
        {"PNG, interlaced, the soft pixel in the last pass", "png",
         PngOf(OneSoftPixel(6, 4, 3, 1), true), Decoded::Yes, true},
        {"PNG, interlaced, opaque", "png", PngOf(Pattern(6, 4, false), true), Decoded::Yes, false},
        {"PNG, a palette with a transparent entry", "png", PngOf(palette), Decoded::Yes, true},
        {"PNG, a palette whose transparent entry is not used", "png", PngOf(opaquePalette),
         Decoded::Yes, false},
        {"PNG, without the last chunk's sum", "png", png.substr(0, iend.at + 8), Decoded::Yes,
         true},
        {"PNG, cut after the image data", "png", png.substr(0, iend.at), Decoded::No, false},
        {"PNG, tRNS with alpha", "png", PngWithChunk(png, "IDAT", "tRNS", "\x01\x02"), Decoded::No,
         false},
        {"BMP, 32 bits", "bmp", BmpOf(Pattern(3, 2), 32), Decoded::Yes, true},
        {"BMP, 32 bits, opaque", "bmp", BmpOf(Pattern(3, 2, false), 32), Decoded::Yes, false},
        {"BMP, 24 bits", "bmp", BmpOf(Pattern(3, 2), 24, true), Decoded::Yes, false},
        {"BMP, 16 bits", "bmp", bmpSixteen, Decoded::Refused, false},
        {"PCX", "pcx", PcxOf(Pattern(4, 3)), Decoded::Yes, false},
        {"PCX, cut short", "pcx", PcxOf(Pattern(4, 3)).substr(0, 140), Decoded::No, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RgbaImage image;
        std::string decodeProblem;
        const Decoded decoded =
            vexlume::DecodeGameImage(c.kind, AsBytes(c.file), image, decodeProblem);
        EXPECT_EQ(decoded, c.result) << decodeProblem;
        ImageFacts facts;
        std::string factsProblem;
        EXPECT_EQ(vexlume::GameImageFacts(c.kind, AsBytes(c.file), facts, factsProblem), decoded);
        EXPECT_EQ(factsProblem, decodeProblem);
        // Row by row, the same picture, each row once, in order from the
        // top or from the bottom.
        Assembled rows;
        std::string rowsProblem;
        EXPECT_EQ(vexlume::ReadGameImageRows(c.kind, AsBytes(c.file), rows, rowsProblem), decoded);
        EXPECT_EQ(rowsProblem, decodeProblem);
        if (decoded != Decoded::Yes) continue;
        EXPECT_EQ(rows.image.pixels, image.pixels);
        ASSERT_EQ(rows.order.size(), static_cast<std::size_t>(image.height));
        for (std::size_t i = 0; i < rows.order.size(); ++i)
            EXPECT_TRUE(rows.order[i] == static_cast<int>(i) ||
                        rows.order[i] == image.height - 1 - static_cast<int>(i));
        EXPECT_EQ(facts.width, image.width);
        EXPECT_EQ(facts.height, image.height);
        // The header's size, where it gives one, is the picture's.
        int width = 0;
        int height = 0;
        EXPECT_EQ(vexlume::GameImageSize(c.kind, AsBytes(c.file), width, height),
                  std::string(c.kind) != "pcx");
        if (std::string(c.kind) != "pcx") {
            EXPECT_EQ(width, image.width);
            EXPECT_EQ(height, image.height);
        }
        bool translucent = false;
        for (std::size_t i = 3; i < image.pixels.size(); i += 4)
            translucent = translucent || image.pixels[i] != 255;
        EXPECT_EQ(translucent, c.translucent);
        EXPECT_EQ(facts.anyTranslucentPixel, translucent);
    }
}

}  // namespace
