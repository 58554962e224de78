/*
 * Chooses a reader by the lower-case kind and turns its answer into a Decoded value. Targa
 * failures map to Refused and PCX failures to No, while the JPEG, PNG and BMP readers choose their
 * own result; an unknown kind gives No with a reason. Facts and rows go to a streaming reader
 * where the kind has one. Otherwise the picture is decoded whole through DecodeGameImage and then
 * scanned or cut into rows. GameImageSize stands apart, reading only header fields.
 */
#include "core/images/game_image.h"

#include <algorithm>

#include "core/images/bmp_image.h"
#include "core/images/jpeg_image.h"
#include "core/images/pcx_image.h"
#include "core/images/png_image.h"
#include "core/images/tga_image.h"

namespace vexlume {

Decoded DecodeGameImage(const std::string& kind, std::span<const std::uint8_t> bytes,
                        RgbaImage& image, std::string& problem, int atLeast) {
    // The engine's Targa reader stops the map's loading on a bad file.
    if (kind == "tga") return DecodeTga(bytes, image, problem) ? Decoded::Yes : Decoded::Refused;
    if (kind == "pcx") return DecodePcx(bytes, image, problem) ? Decoded::Yes : Decoded::No;
    if (kind == "jpg" || kind == "jpeg") return DecodeJpeg(bytes, image, problem, atLeast);
    if (kind == "png") return DecodePng(bytes, image, problem);
    if (kind == "bmp") return DecodeBmp(bytes, image, problem);
    problem = "the game reads no pictures of this kind";
    return Decoded::No;
}

Decoded GameImageFacts(const std::string& kind, std::span<const std::uint8_t> bytes,
                       ImageFacts& facts, std::string& problem) {
    if (kind == "tga") return TgaFacts(bytes, facts, problem) ? Decoded::Yes : Decoded::Refused;
    if (kind == "jpg" || kind == "jpeg") return JpegFacts(bytes, facts, problem);
    if (kind == "png") return PngFacts(bytes, facts, problem);
    if (kind == "bmp") return BmpFacts(bytes, facts, problem);
    // A PCX picture is at most 1023 pixels a side: read whole.
    RgbaImage image;
    // Reached for PCX and for unknown kinds, whose No and reason pass straight back.
    const Decoded decoded = DecodeGameImage(kind, bytes, image, problem);
    if (decoded != Decoded::Yes) return decoded;
    facts.width = image.width;
    facts.height = image.height;
    facts.anyTranslucentPixel = false;
    // Index 3 is the first pixel's alpha, and stepping by four visits each alpha once.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4)
        if (image.pixels[i] != 255) {
            facts.anyTranslucentPixel = true;
            break;
        }
    return Decoded::Yes;
}

Decoded ReadGameImageRows(const std::string& kind, std::span<const std::uint8_t> bytes,
                          PictureRows& rows, std::string& problem) {
    if (kind == "tga") return TgaRows(bytes, rows, problem) ? Decoded::Yes : Decoded::Refused;
    if (kind == "jpg" || kind == "jpeg") return JpegRows(bytes, rows, problem);
    if (kind == "png") return PngRows(bytes, rows, problem);
    RgbaImage image;
    const Decoded decoded = DecodeGameImage(kind, bytes, image, problem);
    if (decoded != Decoded::Yes) return decoded;
    // Whole pictures are handed on top-down, row 0 first, from the decoded buffer.
    rows.Size(image.width, image.height);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        rows.Row(y, image.pixels.data() + static_cast<std::size_t>(y) * stride);
    return Decoded::Yes;
}

bool GameImageSize(const std::string& kind, std::span<const std::uint8_t> bytes, int& width,
                   int& height) {
    const std::uint8_t* h = bytes.data();
    // Assembles `size` bytes from the highest address down, so bytes 0x20,0x01 at offset 12 give
    // 0x0120, which is 288.
    auto little = [h](std::size_t at, int size) {
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | h[at + static_cast<std::size_t>(i)];
        return value;
    };
    auto big = [h](std::size_t at) {
        return (std::uint32_t{h[at]} << 24) | (std::uint32_t{h[at + 1]} << 16) |
               (std::uint32_t{h[at + 2]} << 8) | h[at + 3];
    };
    std::uint32_t w = 0;
    std::uint32_t r = 0;
    if (kind == "tga" && bytes.size() >= 18) {
        w = little(12, 2);
        r = little(14, 2);
    } else if (kind == "png" && bytes.size() >= 24 && big(8) == 13 &&
               std::equal(h + 12, h + 16, "IHDR")) {
        // Reached only when the first chunk after the signature has length 13 and type IHDR. Width
        // and height are its first two big-endian words.
        w = big(16);
        r = big(20);
    } else if (kind == "bmp" && bytes.size() >= 54) {
        w = little(18, 4);
        const auto rows = static_cast<std::int32_t>(little(22, 4));
        // Negating in unsigned arithmetic avoids signed overflow: a stored -2147483648 becomes
        // 2147483648, which the range check below then rejects.
        r = rows < 0 ? 0u - static_cast<std::uint32_t>(rows) : static_cast<std::uint32_t>(rows);
    } else if (kind == "jpg" || kind == "jpeg") {
        return JpegSize(bytes, width, height);
    } else {
        return false;
    }
    // Both sides must fit in a positive int, and zero on either side means the header gave no
    // size.
    if (w == 0 || r == 0 || w > 0x7fffffffU || r > 0x7fffffffU) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(r);
    return true;
}

}  // namespace vexlume
