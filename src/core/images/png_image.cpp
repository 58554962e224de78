#include "core/images/png_image.h"

#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include <png.h>

namespace vexlume {

namespace {

struct Input {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

void ReadBytes(png_structp png, png_bytep into, png_size_t size) {
    auto* input = static_cast<Input*>(png_get_io_ptr(png));
    if (size > input->bytes.size() - input->at) png_error(png, "the file ends early");
    std::memcpy(into, input->bytes.data() + input->at, size);
    input->at += size;
}

struct Errors {
    char message[256] = {};
};

void Error(png_structp png, png_const_charp text) {
    auto* errors = static_cast<Errors*>(png_get_error_ptr(png));
    std::strncpy(errors->message, text, sizeof errors->message - 1);
    png_longjmp(png, 1);
}

void Warning(png_structp /*png*/, png_const_charp /*text*/) {}

// Reads the picture into `image`, or (without it) learns its facts a row at
// a time.
Decoded Read(std::span<const std::uint8_t> bytes, RgbaImage* image, ImageFacts* facts,
             std::string& problem) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        problem = "the PNG image cannot be read: it is not a PNG file";
        return Decoded::No;
    }
    Errors errors;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, Error, Warning);
    if (png == nullptr) {
        problem = "the PNG image cannot be read";
        return Decoded::No;
    }
    png_infop info = png_create_info_struct(png);
    // What lives across the jump is made before it and changed only where
    // it points.
    const auto input = std::make_unique<Input>(Input{bytes, 0});
    const auto decoded = std::make_unique<RgbaImage>();
    const auto row = std::make_unique<std::vector<std::uint8_t>>();
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
        problem = std::string("the PNG image cannot be read: ") + errors.message;
        return Decoded::No;
    }
    // The engine's reader checks no sums.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    // As large as the engine reads.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_set_chunk_malloc_max(png, 0);
    png_set_read_fn(png, input.get(), ReadBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colourType = png_get_color_type(png, info);
    const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 ||
                          png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const std::uint64_t size = std::uint64_t{width} * height * 4;
    if (width == 0 || height == 0 || size > kMaxDecodedImageBytes) {
        png_destroy_read_struct(&png, &info, nullptr);
        problem = "the PNG image has an invalid image size";
        return Decoded::No;
    }
    // Four bytes a pixel, whatever is stored.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t stride = std::size_t{width} * 4;
    if (png_get_rowbytes(png, info) != stride) {
        png_destroy_read_struct(&png, &info, nullptr);
        problem = "the PNG image cannot be read";
        return Decoded::No;
    }
    if (image != nullptr) {
        decoded->width = static_cast<int>(width);
        decoded->height = static_cast<int>(height);
        decoded->pixels.resize(static_cast<std::size_t>(size));
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y)
                png_read_row(png, decoded->pixels.data() + y * stride, nullptr);
        png_read_end(png, nullptr);
        *image = std::move(*decoded);
    } else {
        // Each pixel comes in one pass of an interlaced picture, put in
        // its place in the row: a row filled opaque before each read shows
        // the pass's pixels against opaque ones.
        row->resize(stride);
        bool translucent = false;
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y) {
                if (hasAlpha) std::memset(row->data(), 0xff, stride);
                png_read_row(png, row->data(), nullptr);
                if (hasAlpha && !translucent)
                    for (std::size_t x = 3; x < stride; x += 4)
                        if ((*row)[x] != 255) {
                            translucent = true;
                            break;
                        }
            }
        facts->width = static_cast<int>(width);
        facts->height = static_cast<int>(height);
        facts->anyTranslucentPixel = translucent;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return Decoded::Yes;
}

}  // namespace

Decoded DecodePng(std::span<const std::uint8_t> bytes, RgbaImage& image, std::string& problem) {
    return Read(bytes, &image, nullptr, problem);
}

Decoded PngFacts(std::span<const std::uint8_t> bytes, ImageFacts& facts, std::string& problem) {
    return Read(bytes, nullptr, &facts, problem);
}

}  // namespace vexlume
