#include "core/images/jpeg_image.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace vexlume {

namespace {

// The library reports a fatal error by calling error_exit, which must not
// return: it jumps back to the reader with the library's words.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings go nowhere: the engine prints them and goes on.
void OutputMessage(j_common_ptr /*cinfo*/) {}

// A decompressor about to start, whose errors jump to `errors.jump` (set by
// the caller: the jump must land in a frame still live).
void UseErrors(jpeg_decompress_struct& cinfo, ErrorManager& errors) {
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = ErrorExit;
    errors.pub.output_message = OutputMessage;
}

// The fraction of its size a picture of `width` by `height` may be read at
// (eighths: 8 is the whole) so that neither side comes below `atLeast`
// pixels, or below its own size where that is less.
int ScaleFor(JDIMENSION width, JDIMENSION height, int atLeast) {
    const auto scaled = [](JDIMENSION side, int eighths) {
        return (std::uint64_t{side} * static_cast<std::uint64_t>(eighths) + 7) / 8;
    };
    const auto least = static_cast<std::uint64_t>(std::max(atLeast, 1));
    const std::uint64_t leastWidth = std::min<std::uint64_t>(least, width);
    const std::uint64_t leastHeight = std::min<std::uint64_t>(least, height);
    int eighths = 8;
    while (eighths > 1 && scaled(width, eighths / 2) >= leastWidth &&
           scaled(height, eighths / 2) >= leastHeight)
        eighths /= 2;
    return eighths;
}

// Reads the picture into `image`, or (without it) every row in turn into
// one row's room, handed on to `rows` when given, so that whatever the
// library finds wrong on the way decides as it does for the engine's
// reading, without the picture being held. The engine's checks after the
// start of the decompression: a size within its limits and three
// components a pixel. `atLeast` (above 0, with `image`): the picture may be
// read at a half, a quarter or an eighth of its size, each side at least
// that many pixels.
Decoded Read(std::span<const std::uint8_t> bytes, RgbaImage* image, PictureRows* rows,
             ImageFacts* facts, std::string& problem, int atLeast = 0) {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    UseErrors(cinfo, errors);
    // What lives across the jump is made before it and changed only where
    // it points: a local changed after setjmp is lost by the jump.
    const auto decoded = std::make_unique<RgbaImage>();
    const auto row = std::make_unique<std::vector<std::uint8_t>>();
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        problem = std::string("the JPEG image cannot be read: ") + errors.message;
        return Decoded::No;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Every picture becomes red, green and blue, grey ones too; CMYK ones
    // the library cannot make so, and says so here. The engine asks for
    // three bytes a pixel and spreads them to four, the fourth opaque; the
    // library writes the same three and an opaque fourth itself when asked
    // for four (the spreading took a tenth of a thumbnail's making).
    cinfo.out_color_space = JCS_EXT_RGBA;
    if (image != nullptr && atLeast > 0) {
        cinfo.scale_num =
            static_cast<unsigned int>(ScaleFor(cinfo.image_width, cinfo.image_height, atLeast));
        cinfo.scale_denom = 8;
    }
    jpeg_start_decompress(&cinfo);
    // The engine's limits hold for the picture's own size, whatever size
    // it is read at.
    const std::uint64_t pixels = std::uint64_t{cinfo.image_width} * cinfo.image_height;
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || pixels > 0x1FFFFFFF ||
        cinfo.output_components != 4) {
        problem =
            "LoadJPG: the image has an invalid image format: " + std::to_string(cinfo.image_width) +
            "x" + std::to_string(cinfo.image_height) +
            ", components: " + std::to_string(cinfo.output_components - 1);
        jpeg_destroy_decompress(&cinfo);
        return Decoded::Refused;
    }
    const std::size_t stride = std::size_t{cinfo.output_width} * 4;
    if (image != nullptr) {
        decoded->width = static_cast<int>(cinfo.output_width);
        decoded->height = static_cast<int>(cinfo.output_height);
        decoded->pixels.resize(stride * cinfo.output_height);
    } else {
        row->resize(stride);
        if (rows != nullptr)
            rows->Size(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    }
    std::uint8_t* at = image != nullptr ? decoded->pixels.data() : row->data();
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW into = at;
        jpeg_read_scanlines(&cinfo, &into, 1);
        if (image == nullptr && rows == nullptr) continue;
        if (rows != nullptr)
            rows->Row(static_cast<int>(cinfo.output_scanline) - 1, at);
        else
            at += stride;
    }
    if (facts != nullptr) {
        facts->width = static_cast<int>(cinfo.output_width);
        facts->height = static_cast<int>(cinfo.output_height);
        facts->anyTranslucentPixel = false;
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (image != nullptr) *image = std::move(*decoded);
    return Decoded::Yes;
}

}  // namespace

Decoded DecodeJpeg(std::span<const std::uint8_t> bytes, RgbaImage& image, std::string& problem,
                   int atLeast) {
    return Read(bytes, &image, nullptr, nullptr, problem, atLeast);
}

Decoded JpegFacts(std::span<const std::uint8_t> bytes, ImageFacts& facts, std::string& problem) {
    return Read(bytes, nullptr, nullptr, &facts, problem);
}

Decoded JpegRows(std::span<const std::uint8_t> bytes, PictureRows& rows, std::string& problem) {
    return Read(bytes, nullptr, &rows, nullptr, problem);
}

bool JpegSize(std::span<const std::uint8_t> bytes, int& width, int& height) {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    UseErrors(cinfo, errors);
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    width = static_cast<int>(cinfo.image_width);
    height = static_cast<int>(cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return width > 0 && height > 0;
}

}  // namespace vexlume
