#pragma once

// Picture files made for tests, as the bytes a file holds, without any
// toolkit: Targa and BMP written by hand, PNG through libpng, JPEG through
// libjpeg. Pictures are given as four bytes a pixel, their top row first.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace vexlume::test {

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    bool operator==(const Rgba&) const = default;
};

inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};

// A picture's pixels, four bytes each, the top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Rgba At(int x, int y) const {
        const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    void Set(int x, int y, Rgba colour) {
        std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
        p[3] = colour.a;
    }
};

inline Picture Filled(Rgba colour, int width = 8, int height = 8) {
    Picture picture{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.Set(x, y, colour);
    return picture;
}

// Every pixel of its own colour: red across, green down, blue and alpha
// from both, so that a pixel out of its place shows.
inline Picture Pattern(int width, int height, bool translucent = true) {
    Picture picture = Filled({}, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.Set(
                x, y,
                {static_cast<std::uint8_t>(x * 37 + 5), static_cast<std::uint8_t>(y * 53 + 9),
                 static_cast<std::uint8_t>((x + y) * 29 + 3),
                 static_cast<std::uint8_t>(translucent ? 255 - x * 7 - y * 3 : 255)});
    return picture;
}

inline std::span<const std::uint8_t> AsBytes(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

inline void PutLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A Targa header of the given type, size and bits a pixel, without an id or
// colour map; rows bottom up unless topDown.
inline std::string TgaHeader(int type, int width, int height, int bits, bool topDown = false) {
    std::string header(18, '\0');
    header[2] = static_cast<char>(type);
    header[12] = static_cast<char>(width & 0xff);
    header[13] = static_cast<char>(width >> 8);
    header[14] = static_cast<char>(height & 0xff);
    header[15] = static_cast<char>(height >> 8);
    header[16] = static_cast<char>(bits);
    header[17] = static_cast<char>(topDown ? 0x28 : 0x08);
    return header;
}

// An uncompressed 32-bit Targa picture, bottom row first (the usual order),
// or run-length encoded with one packet a pixel.
inline std::string TgaOf(const Picture& picture, bool runLength = false) {
    std::string bytes = TgaHeader(runLength ? 10 : 2, picture.width, picture.height, 32);
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgba p = picture.At(x, y);
            if (runLength) bytes += '\x80';  // a run of one
            bytes += {static_cast<char>(p.b), static_cast<char>(p.g), static_cast<char>(p.r),
                      static_cast<char>(p.a)};
        }
    }
    return bytes;
}

// A BMP file as the engine reads one: the 54-byte header, for 8 bits the
// palette of 256 colours (blue, green, red, unused), then the rows from
// the bottom up, each padded to four bytes when `padded` (as BMP files
// are; the engine reads them without). 8 bits take the pixels as palette
// indices (their red byte), 24 and 32 bits as blue, green, red (, alpha).
// A negative height says "top row first"; the rows are then stored so.
inline std::string BmpOf(const Picture& picture, int bits, bool padded = false,
                         bool topDown = false, const std::vector<Rgba>& palette = {}) {
    std::string pixels;
    const int rowBytes = picture.width * bits / 8;
    for (int i = 0; i < picture.height; ++i) {
        const int y = topDown ? i : picture.height - 1 - i;
        for (int x = 0; x < picture.width; ++x) {
            const Rgba p = picture.At(x, y);
            if (bits == 8) {
                pixels += static_cast<char>(p.r);
            } else {
                pixels += {static_cast<char>(p.b), static_cast<char>(p.g), static_cast<char>(p.r)};
                if (bits == 32) pixels += static_cast<char>(p.a);
            }
        }
        if (padded) pixels.append(static_cast<std::size_t>((4 - rowBytes % 4) % 4), '\0');
    }
    std::string table;
    if (bits == 8) {
        for (int i = 0; i < 256; ++i) {
            const Rgba c = i < static_cast<int>(palette.size()) ? palette[std::size_t(i)] : Rgba{};
            table += {static_cast<char>(c.b), static_cast<char>(c.g), static_cast<char>(c.r), '\0'};
        }
    }
    const std::uint32_t offset = 54 + static_cast<std::uint32_t>(table.size());
    std::string bytes = "BM";
    PutLittle(bytes, offset + static_cast<std::uint32_t>(pixels.size()), 4);  // the file's size
    PutLittle(bytes, 0, 4);
    PutLittle(bytes, offset, 4);
    PutLittle(bytes, 40, 4);  // the info header's size
    PutLittle(bytes, static_cast<std::uint32_t>(picture.width), 4);
    PutLittle(bytes, static_cast<std::uint32_t>(topDown ? -picture.height : picture.height), 4);
    PutLittle(bytes, 1, 2);  // planes
    PutLittle(bytes, static_cast<std::uint32_t>(bits), 2);
    PutLittle(bytes, 0, 4);  // no compression
    PutLittle(bytes, static_cast<std::uint32_t>(pixels.size()), 4);
    bytes.append(16, '\0');  // resolution and colour counts
    return bytes + table + pixels;
}

// A PNG file of any colour type and depth, written by libpng: each row's
// samples as the file stores them (several to a byte below 8 bits, the
// high byte first at 16 bits), made by `row` as it is written.
struct PngSpec {
    int width = 1;
    int height = 1;
    int colourType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> paletteAlpha;   // a tRNS chunk for a palette
    std::optional<png_color_16> transparent;  // a tRNS chunk for grey or RGB
    int compression = 6;
    std::function<void(int y, std::vector<std::uint8_t>& row)> row;
};

inline std::string PngOf(const PngSpec& spec) {
    struct Output {
        std::string bytes;
    } output;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the test's picture");
    }
    png_set_write_fn(
        png, &output,
        [](png_structp p, png_bytep data, png_size_t size) {
            static_cast<Output*>(png_get_io_ptr(p))
                ->bytes.append(reinterpret_cast<char*>(data), size);
        },
        nullptr);
    png_set_compression_level(png, spec.compression);
    png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width),
                 static_cast<png_uint_32>(spec.height), spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    if (!spec.paletteAlpha.empty())
        png_set_tRNS(png, info, spec.paletteAlpha.data(),
                     static_cast<int>(spec.paletteAlpha.size()), nullptr);
    if (spec.transparent) {
        png_color_16 colour = *spec.transparent;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    std::vector<std::uint8_t> row(png_get_rowbytes(png, info));
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < spec.height; ++y) {
            std::fill(row.begin(), row.end(), 0);
            spec.row(y, row);
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return output.bytes;
}

// A picture as an 8-bit RGBA PNG file.
inline std::string PngOf(const Picture& picture, bool interlaced = false) {
    PngSpec spec;
    spec.width = picture.width;
    spec.height = picture.height;
    spec.interlaced = interlaced;
    spec.row = [&picture](int y, std::vector<std::uint8_t>& row) {
        std::memcpy(row.data(), picture.rgba.data() + std::size_t(y) * picture.width * 4,
                    std::size_t(picture.width) * 4);
    };
    return PngOf(spec);
}

// The bytes of a PNG file's chunks: where each starts (its length field),
// its type and the length of its data.
struct PngChunk {
    std::size_t at = 0;
    std::string type;
    std::size_t length = 0;
};
inline std::vector<PngChunk> PngChunks(const std::string& png) {
    std::vector<PngChunk> chunks;
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(png.data() + at);
        const std::size_t length =
            (std::size_t{p[0]} << 24) | (std::size_t{p[1]} << 16) | (std::size_t{p[2]} << 8) | p[3];
        chunks.push_back({at, png.substr(at + 4, 4), length});
        at += 12 + length;
    }
    return chunks;
}

// The check sum of a PNG chunk (over its type and data).
inline std::uint32_t PngCrc(const std::string& typeAndData) {
    std::uint32_t crc = 0xffffffffu;
    for (const char c : typeAndData) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

// The file with a chunk of `type` and `data`, its check sum right, put
// before the first chunk of type `before`.
inline std::string PngWithChunk(const std::string& png, const std::string& before,
                                const std::string& type, const std::string& data) {
    std::string chunk;
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk += static_cast<char>((data.size() >> shift) & 0xff);
    chunk += type + data;
    const std::uint32_t crc = PngCrc(type + data);
    for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>((crc >> shift) & 0xff);
    for (const PngChunk& c : PngChunks(png))
        if (c.type == before) return png.substr(0, c.at) + chunk + png.substr(c.at);
    throw std::runtime_error("no " + before + " chunk");
}

// The file without its first chunk of `type`, and that chunk's data.
inline std::string PngWithoutChunk(const std::string& png, const std::string& type,
                                   std::string* data = nullptr) {
    for (const PngChunk& c : PngChunks(png)) {
        if (c.type != type) continue;
        if (data != nullptr) *data = png.substr(c.at + 8, c.length);
        return png.substr(0, c.at) + png.substr(c.at + 12 + c.length);
    }
    throw std::runtime_error("no " + type + " chunk");
}

enum class JpegColours { Rgb, Grey, Cmyk };

// How a JPEG file lays out its picture: the brightness sampled at 1 or 2
// times the colour across and down (1 and 1: colour at every pixel, as the
// engine's own writer keeps it at a high quality, so that blocks of one
// colour keep their colour to their edges), and the scans all at once or
// progressive.
struct JpegLayout {
    int across = 1;
    int down = 1;
    bool progressive = false;
};

// A picture as a JPEG file through libjpeg: in colour, in grey (its red
// channel), or as CMYK (from its red, green and blue as C, M, Y and no K).
inline std::string JpegOf(const Picture& picture, JpegColours colours = JpegColours::Rgb,
                          int quality = 100, JpegLayout layout = {}) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(picture.width);
    cinfo.image_height = static_cast<JDIMENSION>(picture.height);
    switch (colours) {
        case JpegColours::Rgb:
            cinfo.input_components = 3;
            cinfo.in_color_space = JCS_RGB;
            break;
        case JpegColours::Grey:
            cinfo.input_components = 1;
            cinfo.in_color_space = JCS_GRAYSCALE;
            break;
        case JpegColours::Cmyk:
            cinfo.input_components = 4;
            cinfo.in_color_space = JCS_CMYK;
            break;
    }
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.comp_info[0].h_samp_factor = layout.across;
    cinfo.comp_info[0].v_samp_factor = layout.down;
    if (layout.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row(std::size_t(picture.width) * 4);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < picture.width; ++x) {
            const Rgba p = picture.At(x, y);
            std::uint8_t* out = row.data() + std::size_t(x) * cinfo.input_components;
            if (colours == JpegColours::Grey) {
                out[0] = p.r;
            } else {
                out[0] = p.r;
                out[1] = p.g;
                out[2] = p.b;
                if (colours == JpegColours::Cmyk) out[3] = 0;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

}  // namespace vexlume::test
