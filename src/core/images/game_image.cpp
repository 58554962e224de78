#include "core/images/game_image.h"

#include "core/images/bmp_image.h"
#include "core/images/jpeg_image.h"
#include "core/images/pcx_image.h"
#include "core/images/png_image.h"
#include "core/images/tga_image.h"

namespace vexlume {

Decoded DecodeGameImage(const std::string& kind, std::span<const std::uint8_t> bytes,
                        RgbaImage& image, std::string& problem) {
    // The engine's Targa reader stops the map's loading on a bad file.
    if (kind == "tga") return DecodeTga(bytes, image, problem) ? Decoded::Yes : Decoded::Refused;
    if (kind == "pcx") return DecodePcx(bytes, image, problem) ? Decoded::Yes : Decoded::No;
    if (kind == "jpg" || kind == "jpeg") return DecodeJpeg(bytes, image, problem);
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
    const Decoded decoded = DecodeGameImage(kind, bytes, image, problem);
    if (decoded != Decoded::Yes) return decoded;
    facts.width = image.width;
    facts.height = image.height;
    facts.anyTranslucentPixel = false;
    for (std::size_t i = 3; i < image.pixels.size(); i += 4)
        if (image.pixels[i] != 255) {
            facts.anyTranslucentPixel = true;
            break;
        }
    return Decoded::Yes;
}

}  // namespace vexlume
