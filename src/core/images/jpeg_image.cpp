#include "core/images/jpeg_image.h"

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

// Reads the picture into `image`, or (without it) every row in turn into
// one row's room, handed on to `rows` when given, so that whatever the
// library finds wrong on the way decides as it does for the engine's
// reading, without the picture being held. The engine's checks after the
// start of the decompression: a size within its limits and three
// components a pixel.
Decoded Read(std::span<const std::uint8_t> bytes, RgbaImage* image, PictureRows* rows,
             ImageFacts* facts, std::string& problem) {
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    ErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = ErrorExit;
    errors.pub.output_message = OutputMessage;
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
    // the library cannot make so, and says so here.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const std::uint64_t pixels = std::uint64_t{cinfo.output_width} * cinfo.output_height;
    if (cinfo.output_width == 0 || cinfo.output_height == 0 || pixels > 0x1FFFFFFF ||
        cinfo.output_components != 3) {
        problem = "LoadJPG: the image has an invalid image format: " +
                  std::to_string(cinfo.output_width) + "x" + std::to_string(cinfo.output_height) +
                  ", components: " + std::to_string(cinfo.output_components);
        jpeg_destroy_decompress(&cinfo);
        return Decoded::Refused;
    }
    const std::size_t stride = std::size_t{cinfo.output_width} * 4;
    if (image != nullptr) {
        decoded->width = static_cast<int>(cinfo.output_width);
        decoded->height = static_cast<int>(cinfo.output_height);
        decoded->pixels.resize(static_cast<std::size_t>(pixels) * 4);
    } else {
        row->resize(stride);
        if (rows != nullptr)
            rows->Size(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    }
    std::uint8_t* at = image != nullptr ? decoded->pixels.data() : row->data();
    while (cinfo.output_scanline < cinfo.output_height) {
        // Each row read as RGB into the start of its place, then spread
        // to four bytes a pixel from its end backwards.
        JSAMPROW into = at;
        jpeg_read_scanlines(&cinfo, &into, 1);
        if (image == nullptr && rows == nullptr) continue;
        for (std::size_t x = cinfo.output_width; x-- > 0;) {
            at[x * 4 + 3] = 255;
            at[x * 4 + 2] = at[x * 3 + 2];
            at[x * 4 + 1] = at[x * 3 + 1];
            at[x * 4 + 0] = at[x * 3 + 0];
        }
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

Decoded DecodeJpeg(std::span<const std::uint8_t> bytes, RgbaImage& image, std::string& problem) {
    return Read(bytes, &image, nullptr, nullptr, problem);
}

Decoded JpegFacts(std::span<const std::uint8_t> bytes, ImageFacts& facts, std::string& problem) {
    return Read(bytes, nullptr, nullptr, &facts, problem);
}

Decoded JpegRows(std::span<const std::uint8_t> bytes, PictureRows& rows, std::string& problem) {
    return Read(bytes, nullptr, &rows, nullptr, problem);
}

bool JpegSize(std::span<const std::uint8_t> bytes, int& width, int& height) {
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    ErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = ErrorExit;
    errors.pub.output_message = OutputMessage;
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
