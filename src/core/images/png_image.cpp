#include "core/images/png_image.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include <png.h>

namespace vexlume {

namespace {

// The engine's reader (tr_image_png.c) finds its chunks in a way of its own,
// and its own decompression takes only the image data: what it reads, and
// whether it reads the file at all, follows that walk. libpng is given
// exactly what the walk found, in the order libpng reads it, and decodes
// the pixels from it.

std::uint32_t BigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

std::uint32_t TypeOf(const char (&name)[5]) {
    return BigEndian(reinterpret_cast<const std::uint8_t*>(name));
}

// The engine's view of the file: reads that fail past the end (or of no
// bytes at all), skips, and a rewind to the start.
class EngineFile {
public:
    explicit EngineFile(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    const std::uint8_t* Read(std::uint32_t length) {
        if (length == 0 || length > m_bytes.size() - m_at) return nullptr;
        const std::uint8_t* at = m_bytes.data() + m_at;
        m_at += length;
        return at;
    }
    bool Skip(std::uint32_t length) {
        if (length > m_bytes.size() - m_at) return false;
        m_at += length;
        return true;
    }
    void Back(std::size_t length) { m_at -= length; }
    void Restart() { m_at = 0; }
    // The next chunk of `type`, from here on: each other chunk's data and
    // sum skipped (but, as the engine does, not the sum of an empty one).
    // Left at the chunk's start.
    bool Find(std::uint32_t type) {
        for (;;) {
            const std::uint8_t* header = Read(8);
            if (header == nullptr) return false;
            if (BigEndian(header + 4) == type) {
                Back(8);
                return true;
            }
            const std::uint32_t length = BigEndian(header);
            if (length != 0 && !Skip(length + 4)) return false;
        }
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

// What the engine's walk took from a file.
struct EngineChunks {
    const std::uint8_t* header = nullptr;  // IHDR's 13 bytes
    std::span<const std::uint8_t> palette;
    std::span<const std::uint8_t> transparency;       // tRNS, when found
    std::vector<std::span<const std::uint8_t>> data;  // the image data, in order
};

// The engine's walk over the file, or false with the reason it reads none.
bool WalkAsTheEngine(std::span<const std::uint8_t> bytes, EngineChunks& chunks,
                     std::string& problem) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    EngineFile file(bytes);
    problem = "the PNG image cannot be read";
    const std::uint8_t* signature = file.Read(8);
    if (signature == nullptr || std::memcmp(signature, kSignature, 8) != 0) {
        problem += ": it is not a PNG file";
        return false;
    }
    const std::uint8_t* first = file.Read(8);
    if (first == nullptr || BigEndian(first + 4) != TypeOf("IHDR") || BigEndian(first) != 13)
        return false;
    const std::uint8_t* header = file.Read(13);
    if (header == nullptr || file.Read(4) == nullptr) return false;
    const std::uint32_t width = BigEndian(header);
    const std::uint32_t height = BigEndian(header + 4);
    if (width == 0 || height == 0 || width > 0x7fffffffU / 4 / height) {
        problem = "the PNG image has an invalid image size";
        return false;
    }
    const std::uint8_t colourType = header[9];
    if (header[10] != 0 || header[11] != 0 || header[12] > 1) return false;
    chunks.header = header;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        const std::uint8_t* found = file.Find(TypeOf("PLTE")) ? file.Read(8) : nullptr;
        if (found == nullptr) return false;
        const std::uint32_t length = BigEndian(found);
        if (length % 3 != 0) return false;
        const std::uint8_t* palette = file.Read(length);
        if (palette == nullptr || file.Read(4) == nullptr) return false;
        chunks.palette = {palette, length};
    }
    // tRNS after the palette, or after the header: anywhere on, even past
    // the image data.
    if (const std::uint8_t* found = file.Find(TypeOf("tRNS")) ? file.Read(8) : nullptr) {
        const std::uint32_t length = BigEndian(found);
        const std::uint8_t* transparency = file.Read(length);
        if (transparency == nullptr || file.Read(4) == nullptr) return false;
        if (colourType == PNG_COLOR_TYPE_GRAY      ? length != 2
            : colourType == PNG_COLOR_TYPE_RGB     ? length != 6
            : colourType == PNG_COLOR_TYPE_PALETTE ? length > 256
                                                   : true)
            return false;
        chunks.transparency = {transparency, length};
    }
    // The first run of image data chunks, from the start, and the header of
    // the chunk that ends it.
    file.Restart();
    file.Read(8);
    if (!file.Find(TypeOf("IDAT"))) return false;
    std::uint64_t compressed = 0;
    for (;;) {
        const std::uint8_t* next = file.Read(8);
        if (next == nullptr) return false;
        if (BigEndian(next + 4) != TypeOf("IDAT")) break;
        const std::uint32_t length = BigEndian(next);
        if (length == 0) continue;
        const std::uint8_t* data = file.Read(length);
        if (data == nullptr || file.Read(4) == nullptr) return false;
        chunks.data.emplace_back(data, length);
        compressed += length;
    }
    // The zlib stream's header and check value are no part of the data.
    return compressed > 6;
}

void PutBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

void PutChunk(std::string& out, const char* type, std::span<const std::uint8_t> data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    out += type;
    out.append(reinterpret_cast<const char*>(data.data()), data.size());
    out.append(4, '\0');  // a sum never checked
}

// The file libpng reads: the header, the palette and tRNS as the engine
// applies them, one chunk of all the image data under a plain zlib header
// (the engine skips the file's two bytes unread), and an end. `parts` point
// into `head`, `tail` and the file's own bytes.
struct Stream {
    std::string head;
    std::string tail;
    std::vector<std::span<const std::uint8_t>> parts;
    std::size_t part = 0;
    std::size_t at = 0;
    bool hasTransparency = false;
};

void MakeStream(const EngineChunks& chunks, Stream& stream) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    std::string& head = stream.head;
    head.assign(reinterpret_cast<const char*>(kSignature), 8);
    PutChunk(head, "IHDR", {chunks.header, 13});
    const int bitDepth = chunks.header[8];
    const int colourType = chunks.header[9];
    const std::size_t entries = bitDepth <= 8 ? std::size_t{1} << bitDepth : 256;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        // Entries the file does not give are black, as the engine's are;
        // its palette holds 256 at the most.
        std::vector<std::uint8_t> palette(entries * 3, 0);
        std::memcpy(palette.data(), chunks.palette.data(),
                    std::min(chunks.palette.size(), palette.size()));
        PutChunk(head, "PLTE", palette);
    }
    std::span<const std::uint8_t> transparency = chunks.transparency;
    std::uint8_t grey[2] = {0, 0};
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        // An alpha for an entry past the last is never used.
        transparency = transparency.first(std::min(transparency.size(), entries));
    } else if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8 && !transparency.empty()) {
        // The engine compares the grey's low byte with the sample as it is
        // stored: a value past the depth's largest matches no pixel.
        grey[1] = transparency[1];
        transparency = grey[1] < entries ? std::span<const std::uint8_t>(grey, 2)
                                         : std::span<const std::uint8_t>();
    }
    if (!transparency.empty()) PutChunk(head, "tRNS", transparency);
    stream.hasTransparency = !transparency.empty();
    std::uint64_t compressed = 0;
    for (const auto& data : chunks.data) compressed += data.size();
    PutBigEndian(head, static_cast<std::uint32_t>(compressed));
    head += "IDAT";
    head += "\x78\x9c";
    stream.tail.assign(4, '\0');
    PutChunk(stream.tail, "IEND", {});
    stream.parts.emplace_back(reinterpret_cast<const std::uint8_t*>(head.data()), head.size());
    std::size_t skip = 2;  // the file's own zlib header
    for (const auto& data : chunks.data) {
        const std::size_t dropped = std::min(skip, data.size());
        skip -= dropped;
        if (data.size() > dropped) stream.parts.push_back(data.subspan(dropped));
    }
    stream.parts.emplace_back(reinterpret_cast<const std::uint8_t*>(stream.tail.data()),
                              stream.tail.size());
}

void ReadBytes(png_structp png, png_bytep into, png_size_t size) {
    auto* stream = static_cast<Stream*>(png_get_io_ptr(png));
    while (size > 0) {
        if (stream->part == stream->parts.size()) png_error(png, "the file ends early");
        const std::span<const std::uint8_t> part = stream->parts[stream->part];
        const std::size_t take = std::min(size, part.size() - stream->at);
        std::memcpy(into, part.data() + stream->at, take);
        into += take;
        size -= take;
        stream->at += take;
        if (stream->at == part.size()) {
            ++stream->part;
            stream->at = 0;
        }
    }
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

// Reads the picture into `image`, or hands its rows on to `rows`, or
// (without either) learns its facts a row at a time.
Decoded Read(std::span<const std::uint8_t> bytes, RgbaImage* image, PictureRows* rows,
             ImageFacts* facts, std::string& problem) {
    EngineChunks chunks;
    if (!WalkAsTheEngine(bytes, chunks, problem)) return Decoded::No;
    // What lives across the jump is made before it and changed only where
    // it points.
    const auto stream = std::make_unique<Stream>();
    MakeStream(chunks, *stream);
    Errors errors;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, Error, Warning);
    if (png == nullptr) {
        problem = "the PNG image cannot be read";
        return Decoded::No;
    }
    png_infop info = png_create_info_struct(png);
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
    png_set_read_fn(png, stream.get(), ReadBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colourType = png_get_color_type(png, info);
    const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || stream->hasTransparency;
    const std::uint64_t size = std::uint64_t{width} * height * 4;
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
    if (image != nullptr || (rows != nullptr && passes > 1)) {
        decoded->width = static_cast<int>(width);
        decoded->height = static_cast<int>(height);
        decoded->pixels.resize(static_cast<std::size_t>(size));
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y)
                png_read_row(png, decoded->pixels.data() + y * stride, nullptr);
        // Nothing after the image data is read: the engine reads no more.
        if (rows != nullptr) {
            rows->Size(decoded->width, decoded->height);
            for (png_uint_32 y = 0; y < height; ++y)
                rows->Row(static_cast<int>(y), decoded->pixels.data() + y * stride);
        } else {
            *image = std::move(*decoded);
        }
    } else if (rows != nullptr) {
        row->resize(stride);
        rows->Size(static_cast<int>(width), static_cast<int>(height));
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, row->data(), nullptr);
            rows->Row(static_cast<int>(y), row->data());
        }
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
    return Read(bytes, &image, nullptr, nullptr, problem);
}

Decoded PngFacts(std::span<const std::uint8_t> bytes, ImageFacts& facts, std::string& problem) {
    return Read(bytes, nullptr, nullptr, &facts, problem);
}

Decoded PngRows(std::span<const std::uint8_t> bytes, PictureRows& rows, std::string& problem) {
    return Read(bytes, nullptr, &rows, nullptr, problem);
}

}  // namespace vexlume
