// A layer's colour over the life: the form the game draws it in, the
// tinted copies' pixels and files, and the colour's text.
#include "core/colour/layer_colour.h"

#include <gtest/gtest.h>

#include "core/colour/tinted_image.h"

namespace {

using vexlume::ColourForm;
using vexlume::Rgb;

// Takes three decimal values from 0 to 255, split by spaces or commas with spaces around them
// allowed, or # with exactly six hex digits of either case; a value above 255, a sign, a leading
// zero, the wrong count of values or digits, a word or nothing is refused.
TEST(ColourText, TakesThreeBytesOrHexAndRefusesTheRest) {
    struct Row {
        const char* text;
        std::optional<Rgb> colour;
    } rows[] = {
        {"255 128 0", Rgb{255, 128, 0}},
        {"  0,0 , 9 ", Rgb{0, 0, 9}},
        {"#ff8000", Rgb{255, 128, 0}},
        {"#A0b1C2", Rgb{160, 177, 194}},
        {"256 0 0", std::nullopt},
        {"1 2", std::nullopt},
        {"1 2 3 4", std::nullopt},
        {"-1 2 3", std::nullopt},
        {"0255 0 0", std::nullopt},
        {"#ff800", std::nullopt},
        {"#ff80001", std::nullopt},
        {"red", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<Rgb> read = vexlume::ParseColour(row.text);
        // Asserting presence first keeps the dereference below from reaching an empty optional.
        ASSERT_EQ(read.has_value(), row.colour.has_value());
        if (read) {
            EXPECT_TRUE(*read == *row.colour);
        }
    }
    // ColourText writes the bytes in decimal with single spaces, the first form ParseColour takes
    // back.
    EXPECT_EQ(vexlume::ColourText(Rgb{255, 128, 0}), "255 128 0");
}

// Equal default colours give no form and equal other colours a tint; differing colours give
// AddGradient for add and GL_ONE GL_ONE, Gradient for blend and the two other GL pairs shown, and
// fall back to a tint with the change reported dropped for filter, GL_ONE GL_ZERO and GL_DST_COLOR
// GL_ONE.
TEST(ColourForm, ByTheColoursAndTheBlend) {
    struct Row {
        Rgb start;
        Rgb end;
        const char* blend;
        ColourForm form;
        bool dropped;
    } rows[] = {
        {Rgb{}, Rgb{}, "add", ColourForm::None, false},
        {Rgb{255, 0, 0}, Rgb{255, 0, 0}, "filter", ColourForm::Tint, false},
        {Rgb{255, 0, 0}, Rgb{0, 0, 255}, "add", ColourForm::AddGradient, false},
        {Rgb{255, 0, 0}, Rgb{0, 0, 255}, "GL_ONE GL_ONE", ColourForm::AddGradient, false},
        {Rgb{255, 0, 0}, Rgb{0, 0, 255}, "blend", ColourForm::Gradient, false},
        {Rgb{255, 0, 0}, Rgb{0, 0, 255}, "GL_SRC_ALPHA GL_ONE", ColourForm::Gradient, false},
        {Rgb{255, 0, 0}, Rgb{0, 0, 255}, "GL_ONE GL_ONE_MINUS_SRC_ALPHA", ColourForm::Gradient,
         false},
        // Stages of these do not add up to one stage of the sum: the
        // colour at birth stays.
        {Rgb{255, 0, 0}, Rgb{0, 0, 255}, "filter", ColourForm::Tint, true},
        {Rgb{255, 0, 0}, Rgb{0, 0, 255}, "GL_ONE GL_ZERO", ColourForm::Tint, true},
        {Rgb{255, 0, 0}, Rgb{0, 0, 255}, "GL_DST_COLOR GL_ONE", ColourForm::Tint, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.blend);
        vexlume::Emitter e;
        e.colourStart = row.start;
        e.colourEnd = row.end;
        e.blend = row.blend;
        EXPECT_EQ(vexlume::ColourFormOf(e), row.form);
        EXPECT_EQ(vexlume::ColourChangeDropped(e), row.dropped);
    }
}

TEST(TintedCopies, NamedFromTheEffectAndNoneForWhite) {
    vexlume::Emitter e;
    e.texture = "gfx/misc/smokepuff3.tga";
    e.blend = "blend";
    // With the emitter's default colours no copy is made, whatever the texture and prefix.
    EXPECT_TRUE(vexlume::TintedCopiesOf(e, "textures/mymap/fire_").empty());
    e.colourStart = Rgb{40, 120, 255};
    // To white: the second stage reads the texture itself.
    const std::vector<vexlume::TintedCopy> copies =
        vexlume::TintedCopiesOf(e, "textures/mymap/fire_Smoke_");
    // Only the start colour changed: two stages, the first a copy named prefix plus c1.tga, the
    // second the texture's own path, marked by IsTexture.
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].name, "textures/mymap/fire_Smoke_c1.tga");
    EXPECT_EQ(copies[1].name, "gfx/misc/smokepuff3.tga");
    EXPECT_TRUE(copies[1].IsTexture());
    // An added blend's copies are opaque: its alpha carries the brightness.
    e.blend = "add";
    const std::vector<vexlume::TintedCopy> added = vexlume::TintedCopiesOf(e, "textures/m/f_");
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[1].name, "textures/m/f_c2.tga");
    EXPECT_TRUE(added[0].opaque && added[1].opaque);
}

// Each byte times the tint's over 255, to the nearest byte.
TEST(TintedCopies, PixelsOfAWorkedExample) {
    // Worked: 100 × 128 / 255 = 50.2 rounds to 50, and 1 × 128 / 255 = 0.502 rounds up to 1; the
    // tint's 0 channel zeroes every blue.
    std::vector<std::uint8_t> pixels = {200, 100, 51,  128,  // 200, 50.2, 0
                                        255, 255, 255, 0,    // the tint itself
                                        1,   1,   1,   255,  // 1, 0.502 -> 1, 0
                                        3,   2,   0,   7};   // 3, 1.004 -> 1, 0
    // An untouched copy of the pixels for the opaque pass.
    std::vector<std::uint8_t> opaque = pixels;
    // Without opaque each alpha byte stays as it was.
    vexlume::TintPixels(pixels, Rgb{255, 128, 0}, false);
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{200, 50, 0, 128, 255, 128, 0, 0, 1, 1, 0, 255, 3,
                                                 1, 0, 7}));
    // With opaque the colours come out the same, but every alpha becomes 255.
    vexlume::TintPixels(opaque, Rgb{255, 128, 0}, true);
    EXPECT_EQ(opaque, (std::vector<std::uint8_t>{200, 50, 0, 255, 255, 128, 0, 255, 1, 1, 0, 255, 3,
                                                 1, 0, 255}));
}

// The file: Targa's header, then blue, green, red and alpha, the bottom
// row first.
TEST(TintedCopies, FileOfAWorkedExample) {
    // A 2 by 2 picture under a tint of (255, 255, 0) keeps red and green and zeroes blue before
    // the bytes are reordered.
    vexlume::RgbaImage picture;
    picture.width = 2;
    picture.height = 2;
    picture.pixels = {10, 20,  30,  40,  50,  60,  70,  80,    // top row
                      90, 100, 110, 120, 255, 255, 255, 255};  // bottom row
    vexlume::TintedCopy copy;
    copy.tint = Rgb{255, 255, 0};
    // The result is optional: a picture that cannot be written gives no file.
    const std::optional<std::string> file = vexlume::TintedCopyFile(picture, copy);
    ASSERT_TRUE(file.has_value());
    const std::string expected =
        std::string("\0\0\2\0\0\0\0\0\0\0\0\0\2\0\2\0\x20\x08", 18) +
        std::string("\0\x64\x5a\x78\0\xff\xff\xff", 8) +  // bottom: (90,100,0,120) (255,255,0,255)
        std::string("\0\x14\x0a\x28\0\x3c\x32\x50", 8);   // top: (10,20,0,40) (50,60,0,80)
    EXPECT_EQ(*file, expected);
    // A width of 70000 is more than the 65535 that Targa's two-byte width field holds, and no file
    // is returned.
    picture.width = 70000;
    EXPECT_FALSE(vexlume::TintedCopyFile(picture, copy).has_value());
}

}  // namespace
