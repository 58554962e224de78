// PNG pictures read as the game's engine reads them (its own reader,
// tr_image_png.c): every colour type and depth made into four bytes a
// pixel, 16-bit samples by their high byte, tRNS as the alpha of palette
// entries or of one colour, interlaced pictures put together, no check
// sums checked; what it does not read is not read.
#include "core/images/png_image.h"

#include <gtest/gtest.h>

#include "picture_files.h"

namespace {

using vexlume::Decoded;
using vexlume::DecodePng;
using vexlume::RgbaImage;
using namespace vexlume::test;

// The pixels of a decoded picture, top row first.
std::vector<Rgba> PixelsOf(const RgbaImage& image) {
    std::vector<Rgba> pixels;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4)
        pixels.push_back(
            {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]});
    return pixels;
}

// One row of samples as the file stores them.
PngSpec OneRow(int width, int colourType, int bitDepth, std::vector<std::uint8_t> samples) {
    PngSpec spec;
    spec.width = width;
    spec.height = 1;
    spec.colourType = colourType;
    spec.bitDepth = bitDepth;
    spec.row = [samples](int, std::vector<std::uint8_t>& row) {
        std::copy(samples.begin(), samples.end(), row.begin());
    };
    return spec;
}

PngSpec WithPalette(PngSpec spec, std::vector<png_color> palette,
                    std::vector<std::uint8_t> alpha = {}) {
    spec.palette = std::move(palette);
    spec.paletteAlpha = std::move(alpha);
    return spec;
}

PngSpec WithTransparent(PngSpec spec, png_color_16 colour) {
    spec.transparent = colour;
    return spec;
}

struct ColourCase {
    const char* name;
    PngSpec spec;
    std::vector<Rgba> pixels;  // what the engine makes of them
};

TEST(PngImage, EveryColourTypeAsTheEngineReadsIt) {
    const png_color red{255, 0, 0};
    const png_color green{0, 255, 0};
    const png_color blue{0, 0, 255};
    const ColourCase cases[] = {
        // Grey below 8 bits is stretched to 0..255 by 255 / (2^bits - 1).
        {"grey, 1 bit",
         OneRow(3, PNG_COLOR_TYPE_GRAY, 1, {0b10100000}),
         {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}},
        {"grey, 2 bits",
         OneRow(4, PNG_COLOR_TYPE_GRAY, 2, {0b00011011}),
         {{0, 0, 0, 255}, {85, 85, 85, 255}, {170, 170, 170, 255}, {255, 255, 255, 255}}},
        {"grey, 4 bits",
         OneRow(3, PNG_COLOR_TYPE_GRAY, 4, {0x01, 0xf0}),
         {{0, 0, 0, 255}, {17, 17, 17, 255}, {255, 255, 255, 255}}},
        {"grey, 8 bits",
         OneRow(2, PNG_COLOR_TYPE_GRAY, 8, {7, 200}),
         {{7, 7, 7, 255}, {200, 200, 200, 255}}},
        {"grey, 16 bits: the high byte",
         OneRow(2, PNG_COLOR_TYPE_GRAY, 16, {0x12, 0x34, 0xff, 0x01}),
         {{0x12, 0x12, 0x12, 255}, {0xff, 0xff, 0xff, 255}}},
        {"grey and alpha, 8 bits",
         OneRow(1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {50, 128}),
         {{50, 50, 50, 128}}},
        {"grey and alpha, 16 bits",
         OneRow(1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0x10, 0x20, 0x80, 0x40}),
         {{0x10, 0x10, 0x10, 0x80}}},
        {"colour, 8 bits",
         OneRow(2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 250, 251, 252}),
         {{1, 2, 3, 255}, {250, 251, 252, 255}}},
        {"colour, 16 bits",
         OneRow(1, PNG_COLOR_TYPE_RGB, 16, {1, 2, 3, 4, 5, 6}),
         {{1, 3, 5, 255}}},
        {"colour and alpha, 8 bits",
         OneRow(1, PNG_COLOR_TYPE_RGBA, 8, {9, 8, 7, 6}),
         {{9, 8, 7, 6}}},
        {"colour and alpha, 16 bits",
         OneRow(1, PNG_COLOR_TYPE_RGBA, 16, {0xa1, 1, 0xb2, 2, 0xc3, 3, 0xd4, 4}),
         {{0xa1, 0xb2, 0xc3, 0xd4}}},
        {"palette, 1 bit",
         WithPalette(OneRow(3, PNG_COLOR_TYPE_PALETTE, 1, {0b01100000}), {red, blue}),
         {{255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}}},
        {"palette, 2 bits",
         WithPalette(OneRow(3, PNG_COLOR_TYPE_PALETTE, 2, {0b10010000}), {red, green, blue}),
         {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}}},
        {"palette, 4 bits",
         WithPalette(OneRow(2, PNG_COLOR_TYPE_PALETTE, 4, {0x21}), {red, green, blue}),
         {{0, 0, 255, 255}, {0, 255, 0, 255}}},
        {"palette, 8 bits",
         WithPalette(OneRow(2, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}), {red, green}),
         {{0, 255, 0, 255}, {255, 0, 0, 255}}},
        // tRNS gives the first entries their alpha; the others stay opaque.
        {"palette with tRNS",
         WithPalette(OneRow(3, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2}), {red, green, blue}, {0, 128}),
         {{255, 0, 0, 0}, {0, 255, 0, 128}, {0, 0, 255, 255}}},
        // tRNS names one colour, fully transparent: at 16 bits all of it
        // counts, though only the high bytes are kept.
        {"grey with tRNS",
         WithTransparent(OneRow(2, PNG_COLOR_TYPE_GRAY, 8, {200, 7}), {0, 0, 0, 0, 200}),
         {{200, 200, 200, 0}, {7, 7, 7, 255}}},
        {"grey of 4 bits with tRNS",
         WithTransparent(OneRow(2, PNG_COLOR_TYPE_GRAY, 4, {0xf1}), {0, 0, 0, 0, 15}),
         {{255, 255, 255, 0}, {17, 17, 17, 255}}},
        {"grey of 16 bits with tRNS",
         WithTransparent(OneRow(2, PNG_COLOR_TYPE_GRAY, 16, {0x12, 0x34, 0x12, 0x35}),
                         {0, 0, 0, 0, 0x1234}),
         {{0x12, 0x12, 0x12, 0}, {0x12, 0x12, 0x12, 255}}},
        {"colour with tRNS",
         WithTransparent(OneRow(2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 1, 2, 4}), {0, 1, 2, 3, 0}),
         {{1, 2, 3, 0}, {1, 2, 4, 255}}},
        {"colour of 16 bits with tRNS",
         WithTransparent(OneRow(2, PNG_COLOR_TYPE_RGB, 16, {1, 2, 3, 4, 5, 6, 1, 0xff, 3, 4, 5, 6}),
                         {0, 0x0102, 0x0304, 0x0506, 0}),
         {{1, 3, 5, 0}, {1, 3, 5, 255}}},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = PngOf(c.spec);
        ASSERT_EQ(PngChunks(file).size(), 3u + !c.spec.palette.empty() +
                                              (!c.spec.paletteAlpha.empty() || c.spec.transparent));
        RgbaImage image;
        std::string problem;
        ASSERT_EQ(DecodePng(AsBytes(file), image, problem), Decoded::Yes) << problem;
        EXPECT_EQ(image.width, c.spec.width);
        EXPECT_EQ(image.height, 1);
        EXPECT_EQ(PixelsOf(image), c.pixels);
    }
}

// An interlaced picture's seven passes are put together into the picture.
TEST(PngImage, InterlacedPicturesArePutTogether) {
    for (const auto& [width, height] : {std::pair{5, 3}, {9, 9}, {1, 1}, {16, 2}}) {
        SCOPED_TRACE(std::to_string(width) + " by " + std::to_string(height));
        const Picture picture = Pattern(width, height);
        RgbaImage image;
        std::string problem;
        ASSERT_EQ(DecodePng(AsBytes(PngOf(picture, true)), image, problem), Decoded::Yes)
            << problem;
        EXPECT_EQ(image.pixels, picture.rgba);
    }
}

// The engine's reader checks no chunk's sum, nor the data's Adler-32 or
// zlib header: a file with any of them wrong is read as though they were
// right.
TEST(PngImage, WrongCheckSumsAreReadAsTheEngineReadsThem) {
    const Picture picture = Pattern(7, 5);
    const std::string good = PngOf(picture);
    std::vector<std::pair<std::string, std::string>> files;
    for (const PngChunk& chunk : PngChunks(good)) {
        std::string bad = good;
        bad[chunk.at + 8 + chunk.length] ^= 0x5a;  // the chunk's sum
        files.emplace_back(chunk.type + "'s sum", bad);
    }
    const PngChunk idat = PngChunks(good).at(1);
    ASSERT_EQ(idat.type, "IDAT");
    std::string adler = good;
    adler[idat.at + 8 + idat.length - 1] ^= 0x5a;  // the last byte of the data's Adler-32
    files.emplace_back("the data's Adler-32", adler);
    // The engine skips the zlib header's two bytes unread.
    std::string zlib = good;
    zlib[idat.at + 8] = 0;
    zlib[idat.at + 9] = 0;
    files.emplace_back("the data's zlib header", zlib);
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        RgbaImage image;
        std::string problem;
        ASSERT_EQ(DecodePng(AsBytes(file), image, problem), Decoded::Yes) << problem;
        EXPECT_EQ(image.pixels, picture.rgba);
    }
}

// The chunks are found as the engine's reader finds them: the palette and
// tRNS wherever they stand (the palette first, tRNS after it), a palette
// entry past those the file gives black and opaque.
TEST(PngImage, ChunksWhereTheEngineFindsThem) {
    const png_color red{255, 0, 0};
    const png_color green{0, 255, 0};
    const std::string palette =
        PngOf(WithPalette(OneRow(3, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2}), {red, green}));
    std::string plte;
    const std::string withoutPalette = PngWithoutChunk(palette, "PLTE", &plte);
    const std::string alpha("\x40\x80", 2);
    struct Case {
        const char* name;
        std::string file;
        std::vector<Rgba> pixels;
    };
    const Case cases[] = {
        {"an index past the palette",
         palette,
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 0, 255}}},
        {"tRNS after the image data",
         PngWithChunk(palette, "IEND", "tRNS", alpha),
         {{255, 0, 0, 0x40}, {0, 255, 0, 0x80}, {0, 0, 0, 255}}},
        {"tRNS with an entry for an index past the palette",
         PngWithChunk(palette, "IDAT", "tRNS", alpha + '\x20'),
         {{255, 0, 0, 0x40}, {0, 255, 0, 0x80}, {0, 0, 0, 0x20}}},
        {"tRNS before the palette, not looked for there",
         PngWithChunk(PngWithChunk(withoutPalette, "IDAT", "tRNS", alpha), "IDAT", "PLTE", plte),
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 0, 255}}},
        {"the palette after the image data",
         PngWithChunk(withoutPalette, "IEND", "PLTE", plte),
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 0, 255}}},
        // The engine compares the stored sample with the tRNS grey's low
        // byte: 7 matches no sample of two bits (3 is white).
        {"a tRNS grey past the depth's largest",
         PngWithChunk(PngOf(OneRow(2, PNG_COLOR_TYPE_GRAY, 2, {0b11010000})), "IDAT", "tRNS",
                      std::string("\x00\x07", 2)),
         {{255, 255, 255, 255}, {85, 85, 85, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RgbaImage image;
        std::string problem;
        ASSERT_EQ(DecodePng(AsBytes(c.file), image, problem), Decoded::Yes) << problem;
        EXPECT_EQ(PixelsOf(image), c.pixels);
    }
}

// What the engine's reader does not read: the game goes on to the texture's
// next name. It reads the chunks up to the image data and the header of
// the chunk after it, and nothing more.
TEST(PngImage, WhatTheEngineDoesNotRead) {
    const Picture picture = Pattern(6, 4);
    const std::string good = PngOf(picture);
    const std::vector<PngChunk> chunks = PngChunks(good);
    const PngChunk& idat = chunks.at(1);
    const PngChunk& iend = chunks.at(2);
    ASSERT_EQ(idat.type, "IDAT");
    ASSERT_EQ(iend.type, "IEND");
    const std::string grey = PngOf(OneRow(2, PNG_COLOR_TYPE_GRAY, 8, {1, 2}));
    struct Case {
        const char* name;
        std::string file;
        Decoded result;
    };
    const Case cases[] = {
        {"cut in the image data", good.substr(0, idat.at + 8 + idat.length / 2), Decoded::No},
        {"cut after the image data's sum", good.substr(0, iend.at), Decoded::No},
        {"cut in the last chunk's header", good.substr(0, iend.at + 5), Decoded::No},
        {"cut in the last chunk's sum", good.substr(0, iend.at + 10), Decoded::Yes},
        {"without the last chunk's sum", good.substr(0, iend.at + 8), Decoded::Yes},
        {"without the image data", PngWithoutChunk(good, "IDAT"), Decoded::No},
        {"not a PNG file", "GIF89a and more bytes", Decoded::No},
        {"an empty file", "", Decoded::No},
        {"the signature alone", good.substr(0, 8), Decoded::No},
        {"a tRNS chunk in a picture with alpha", PngWithChunk(good, "IDAT", "tRNS", "\x01\x02"),
         Decoded::No},
        {"a tRNS chunk of the wrong length for grey",
         PngWithChunk(grey, "IDAT", "tRNS", std::string(4, '\0')), Decoded::No},
        {"a tRNS chunk of the wrong length for colour",
         PngWithChunk(PngOf(OneRow(1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3})), "IDAT", "tRNS",
                      std::string(2, '\0')),
         Decoded::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RgbaImage image;
        std::string problem;
        EXPECT_EQ(DecodePng(AsBytes(c.file), image, problem), c.result) << problem;
        if (c.result == Decoded::Yes) {
            EXPECT_EQ(image.pixels, picture.rgba);
        } else {
            EXPECT_EQ(image.pixels.size(), 0u);
            EXPECT_EQ(problem.rfind("the PNG image cannot be read", 0), 0u) << problem;
        }
    }
}

}  // namespace
