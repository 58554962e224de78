// BMP pictures read as the game's engine reads them (tr_image_bmp.c),
// quirks and all, and refused where it refuses them, with its words.
#include "core/images/bmp_image.h"

#include <gtest/gtest.h>

#include "picture_files.h"

namespace {

using vexlume::DecodeBmp;
using vexlume::Decoded;
using vexlume::RgbaImage;
using namespace vexlume::test;

std::vector<Rgba> PixelsOf(const RgbaImage& image) {
    std::vector<Rgba> pixels;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4)
        pixels.push_back(
            {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]});
    return pixels;
}

// A 2 by 2 picture: red, green on top; blue, half-transparent grey below.
Picture TwoByTwo() {
    Picture picture = Filled({}, 2, 2);
    picture.Set(0, 0, kRed);
    picture.Set(1, 0, kGreen);
    picture.Set(0, 1, kBlue);
    picture.Set(1, 1, {100, 100, 100, 128});
    return picture;
}

struct ReadCase {
    const char* name;
    std::string file;
    int width;
    int height;
    std::vector<Rgba> pixels;  // top row first
};

TEST(BmpImage, ReadAsTheEngineReadsThem) {
    const Picture square = TwoByTwo();
    // Palette entries 10, 20, 30 and 40, taken by the pixels' red bytes.
    Picture indices = Filled({}, 2, 2);
    indices.Set(0, 0, {10, 0, 0, 255});
    indices.Set(1, 0, {20, 0, 0, 255});
    indices.Set(0, 1, {30, 0, 0, 255});
    indices.Set(1, 1, {40, 0, 0, 255});
    std::vector<Rgba> palette(256, Rgba{1, 1, 1, 255});
    palette[10] = {200, 0, 0, 255};
    palette[20] = {0, 200, 0, 255};
    palette[30] = {0, 0, 200, 255};
    palette[40] = {9, 8, 7, 255};
    // Three pixels a row of 24 bits: nine bytes, padded to twelve in a BMP
    // file. The engine takes the rows one after another without the
    // padding: the three padding bytes of the bottom row become the top
    // row's first pixel, which shifts the rest.
    Picture wide = Filled({}, 3, 2);
    wide.Set(0, 0, {1, 2, 3, 255});
    wide.Set(1, 0, {4, 5, 6, 255});
    wide.Set(2, 0, {7, 8, 9, 255});
    wide.Set(0, 1, {11, 12, 13, 255});
    wide.Set(1, 1, {14, 15, 16, 255});
    wide.Set(2, 1, {17, 18, 19, 255});
    const ReadCase cases[] = {
        {"8 bits, a palette",
         BmpOf(indices, 8, false, false, palette),
         2,
         2,
         {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {9, 8, 7, 255}}},
        {"24 bits", BmpOf(square, 24), 2, 2, {kRed, kGreen, kBlue, {100, 100, 100, 255}}},
        {"32 bits, the fourth byte alpha",
         BmpOf(square, 32),
         2,
         2,
         {kRed, kGreen, kBlue, {100, 100, 100, 128}}},
        {"24 bits, rows padded to four bytes",
         BmpOf(wide, 24, true),
         3,
         2,
         {{0, 0, 0, 255},
          {1, 2, 3, 255},
          {4, 5, 6, 255},
          {11, 12, 13, 255},
          {14, 15, 16, 255},
          {17, 18, 19, 255}}},
        // A negative height says the top row comes first; the engine takes
        // the first row stored as the bottom one all the same.
        {"negative height",
         BmpOf(square, 24, false, true),
         2,
         2,
         {kBlue, {100, 100, 100, 255}, kRed, kGreen}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        RgbaImage image;
        std::string problem;
        ASSERT_EQ(DecodeBmp(AsBytes(c.file), image, problem), Decoded::Yes) << problem;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(PixelsOf(image), c.pixels);
    }
}

std::string Patched(std::string file, std::size_t at, std::uint32_t value, int bytes) {
    std::string field;
    PutLittle(field, value, bytes);
    return file.replace(at, static_cast<std::size_t>(bytes), field);
}

// Each refusal of the engine's reader, in its order and with its words
// (the engine adds the file's name, which the lookup adds here): the game
// stops loading the map on any of them.
TEST(BmpImage, RefusedAsTheEngineRefusesThem) {
    const std::string good = BmpOf(TwoByTwo(), 24);
    const std::uint32_t size = static_cast<std::uint32_t>(good.size());
    struct RefusalCase {
        const char* name;
        std::string file;
        std::string problem;
    };
    std::string eightBits = Patched(good, 28, 8, 2);
    const RefusalCase cases[] = {
        {"shorter than its header", good.substr(0, 53), "LoadBMP: header too short"},
        {"8 bits without a whole palette", eightBits, "LoadBMP: header too short"},
        {"the pixels' place past the end", Patched(good, 10, size + 1, 4),
         "LoadBMP: invalid offset value in header"},
        {"neither byte of \"BM\"", "XX" + good.substr(2),
         "LoadBMP: only Windows-style BMP files supported"},
        {"a stated size that is not the file's", Patched(good, 2, size + 4, 4),
         "LoadBMP: header size does not match file size (" + std::to_string(size + 4) + " vs. " +
             std::to_string(size) + ")"},
        {"compressed", Patched(good, 30, 1, 4), "LoadBMP: only uncompressed BMP files supported"},
        {"4 bits", Patched(good, 28, 4, 2),
         "LoadBMP: monochrome and 4-bit BMP files not supported"},
        {"12 bits", Patched(good, 28, 12, 2), "LoadBMP: illegal pixel_size '12'"},
        {"no width", Patched(good, 18, 0, 4), "LoadBMP: the image has an invalid image size"},
        {"a negative width", Patched(good, 18, static_cast<std::uint32_t>(-2), 4),
         "LoadBMP: the image has an invalid image size"},
        {"no height", Patched(good, 22, 0, 4), "LoadBMP: the image has an invalid image size"},
        {"more pixels than the engine takes", Patched(Patched(good, 18, 0x10000, 4), 22, 0x2000, 4),
         "LoadBMP: the image has an invalid image size"},
        {"sides whose product wraps round to a small number",
         Patched(Patched(good, 18, 0x10000, 4), 22, 0x10001, 4),
         "LoadBMP: the image has an invalid image size"},
        {"fewer pixels than its size", Patched(good, 22, 3, 4), "LoadBMP: file truncated"},
        // The engine writes a 16-bit picture's pixels past its end.
        {"16 bits", Patched(good, 28, 16, 2),
         "LoadBMP: 16-bit BMP files are read past the end of the picture"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        RgbaImage image;
        std::string problem;
        EXPECT_EQ(DecodeBmp(AsBytes(c.file), image, problem), Decoded::Refused);
        EXPECT_EQ(problem, c.problem);
        EXPECT_TRUE(image.pixels.empty());
    }
}

// The engine tests its "BM" with "and": only a file whose first byte is not
// 'B' and whose second is not 'M' is refused; "BX" and "XM" are read.
TEST(BmpImage, TheMarkIsTestedAsTheEngineTestsIt) {
    const std::string good = BmpOf(TwoByTwo(), 32);
    for (const std::string& mark : {std::string("BX"), std::string("XM")}) {
        SCOPED_TRACE(mark);
        RgbaImage image;
        std::string problem;
        EXPECT_EQ(DecodeBmp(AsBytes(mark + good.substr(2)), image, problem), Decoded::Yes)
            << problem;
        EXPECT_EQ(image.pixels, TwoByTwo().rgba);
    }
}

}  // namespace
