#include "core/images/jpeg_image.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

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

// Reads the picture (its header alone without `image`). The engine's checks
// after the start of the decompression: a size within its limits and three
// components a pixel.
Decoded Read(std::span<const std::uint8_t> bytes, RgbaImage* image, ImageFacts* facts,
             std::string& problem) {
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    ErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = ErrorExit;
    errors.pub.output_message = OutputMessage;
    // What lives across the jump is made before it and changed only where
    // it points: a local changed after setjmp is lost by the jump.
    const auto decoded = std::make_unique<RgbaImage>();
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        problem = std::string("the JPEG image cannot be read: ") + errors.message;
        return Decoded::No;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Every picture becomes red, green and blue, grey ones too.
    cinfo.out_color_space = JCS_RGB;
    if (image == nullptr) {
        jpeg_calc_output_dimensions(&cinfo);
    } else {
        jpeg_start_decompress(&cinfo);
    }
    const std::uint64_t pixels = std::uint64_t{cinfo.output_width} * cinfo.output_height;
    if (cinfo.output_width == 0 || cinfo.output_height == 0 || pixels > 0x1FFFFFFF ||
        cinfo.output_components != 3) {
        problem = "LoadJPG: the image has an invalid image format: " +
                  std::to_string(cinfo.output_width) + "x" + std::to_string(cinfo.output_height) +
                  ", components: " + std::to_string(cinfo.output_components);
        jpeg_destroy_decompress(&cinfo);
        return Decoded::Refused;
    }
    if (facts != nullptr) {
        facts->width = static_cast<int>(cinfo.output_width);
        facts->height = static_cast<int>(cinfo.output_height);
        facts->anyTranslucentPixel = false;
    }
    if (image != nullptr) {
        decoded->width = static_cast<int>(cinfo.output_width);
        decoded->height = static_cast<int>(cinfo.output_height);
        decoded->pixels.resize(static_cast<std::size_t>(pixels) * 4);
        const std::size_t stride = std::size_t{cinfo.output_width} * 4;
        std::uint8_t* row = decoded->pixels.data();
        while (cinfo.output_scanline < cinfo.output_height) {
            // Each row read as RGB into the start of its place, then spread
            // to four bytes a pixel from its end backwards.
            JSAMPROW into = row;
            jpeg_read_scanlines(&cinfo, &into, 1);
            for (std::size_t x = cinfo.output_width; x-- > 0;) {
                row[x * 4 + 3] = 255;
                row[x * 4 + 2] = row[x * 3 + 2];
                row[x * 4 + 1] = row[x * 3 + 1];
                row[x * 4 + 0] = row[x * 3 + 0];
            }
            row += stride;
        }
        jpeg_finish_decompress(&cinfo);
        *image = std::move(*decoded);
    }
    jpeg_destroy_decompress(&cinfo);
    return Decoded::Yes;
}

}  // namespace

Decoded DecodeJpeg(std::span<const std::uint8_t> bytes, RgbaImage& image, std::string& problem) {
    return Read(bytes, &image, nullptr, problem);
}

Decoded JpegFacts(std::span<const std::uint8_t> bytes, ImageFacts& facts, std::string& problem) {
    return Read(bytes, nullptr, &facts, problem);
}

}  // namespace vexlume
