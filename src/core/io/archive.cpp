/*
 * Reads and writes a little-endian binary archive. Writing appends to a caller's string. Reading
 * pulls from a ByteSource, which is either the caller's or one the archive owns, made over a
 * string view. Integers and floats take four bytes, floats by their bit pattern. Strings carry a
 * length prefix whose escape values select a 16-bit length, a 32-bit length or a UTF-16 string,
 * which is turned into UTF-8 when read.
 */
#include "core/io/archive.h"

#include <cstring>

#include "core/io/archive_exception.h"

Archive::Archive(std::string& storeInto) : m_store(&storeInto) {}
// The archive owns the MemorySource made over the view and reads through it as through any other
// source.
Archive::Archive(std::string_view loadFrom)
    : m_ownSource(std::make_unique<vexlume::MemorySource>(loadFrom)), m_source(m_ownSource.get()) {}
Archive::Archive(vexlume::ByteSource& loadFrom) : m_source(&loadFrom) {}

void Archive::WriteBytes(const void* data, std::size_t size) {
    m_store->append(static_cast<const char*>(data), size);
}

void Archive::ReadBytes(void* data, std::size_t size) { m_source->Read(data, size); }

std::uint8_t Archive::ReadU8() {
    unsigned char b[1];
    ReadBytes(b, 1);
    return b[0];
}

std::uint16_t Archive::ReadU16() {
    unsigned char b[2];
    ReadBytes(b, 2);
    // Low byte first: the bytes 0x34 0x12 give 0x1234.
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t Archive::ReadU32() {
    unsigned char b[4];
    ReadBytes(b, 4);
    return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
           (std::uint32_t{b[3]} << 24);
}

void Archive::WriteU8(std::uint8_t value) { WriteBytes(&value, 1); }

void Archive::WriteU16(std::uint16_t value) {
    unsigned char b[2] = {static_cast<unsigned char>(value),
                          static_cast<unsigned char>(value >> 8)};
    WriteBytes(b, 2);
}

void Archive::WriteU32(std::uint32_t value) {
    unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                          static_cast<unsigned char>(value >> 16),
                          static_cast<unsigned char>(value >> 24)};
    WriteBytes(b, 4);
}

Archive& Archive::operator<<(std::int32_t value) {
    WriteU32(static_cast<std::uint32_t>(value));
    return *this;
}

Archive& Archive::operator<<(float value) {
    std::uint32_t bits;
    // memcpy takes the float's bits without converting its value, so 1.0f is written as
    // 0x3F800000.
    std::memcpy(&bits, &value, 4);
    WriteU32(bits);
    return *this;
}

// Up to 254 bytes: one length byte; up to 65533: 0xFF and a 16-bit length;
// longer: 0xFF, 0xFFFF and a 32-bit length.
Archive& Archive::operator<<(const std::string& value) {
    const std::size_t n = value.size();
    if (n < 0xFF) {
        WriteU8(static_cast<std::uint8_t>(n));
    } else if (n < 0xFFFE) {
        WriteU8(0xFF);
        WriteU16(static_cast<std::uint16_t>(n));
    } else {
        WriteU8(0xFF);
        WriteU16(0xFFFF);
        WriteU32(static_cast<std::uint32_t>(n));
    }
    WriteBytes(value.data(), n);
    return *this;
}

Archive& Archive::operator>>(std::int32_t& value) {
    value = static_cast<std::int32_t>(ReadU32());
    return *this;
}

Archive& Archive::operator>>(float& value) {
    std::uint32_t bits = ReadU32();
    std::memcpy(&value, &bits, 4);
    return *this;
}

namespace {

// Encodes one code point in one to four bytes chosen by its range: 0xE9 is below 0x800 and becomes
// C3 A9.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The document's strings are UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16LeToUtf8(const unsigned char* units, std::size_t count) {
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t u = units[2 * i] | (units[2 * i + 1] << 8);
        // A high surrogate followed by a low one forms one code point: 0xD83D then 0xDE00 give
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < count) {
            std::uint32_t low = units[2 * i + 2] | (units[2 * i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u < 0xE000) ? 0xFFFD : u);
    }
    return out;
}

}  // namespace

Archive& Archive::operator>>(std::string& value) {
    bool wide = false;
    // Read as the writer writes it, except that 0xFFFE after 0xFF, which the writer never
    // produces, marks a wide string.
    std::uint64_t n = ReadU8();
    if (n == 0xFF) {
        std::uint32_t w = ReadU16();
        if (w == 0xFFFE) {
            // A wide string: its length follows in the ordinary form, and a
            // second wide marker there is not a valid file.
            wide = true;
            n = ReadU8();
            if (n == 0xFF) {
                w = ReadU16();
                if (w == 0xFFFE) throw ArchiveException(ArchiveException::BadIndex);
                n = w == 0xFFFF ? ReadU32() : w;
            }
        } else {
            // 0xFFFF after 0xFF means a 32-bit length follows.
            n = w == 0xFFFF ? ReadU32() : w;
        }
    }
    // Cleared first, so a zero length returns an empty string, and a length that proves too long
    // also leaves `value` empty.
    value.clear();
    if (n == 0) return *this;
    // A wide length counts UTF-16 units of two bytes each: a length of 3 reads 6 bytes.
    const std::uint64_t bytes = wide ? 2 * n : n;
    // Checked before anything is allocated: a corrupt length must not
    // reserve memory the file cannot fill.
    if (bytes > Remaining()) throw ArchiveException(ArchiveException::EndOfFile);
    std::string raw(static_cast<std::size_t>(bytes), '\0');
    ReadBytes(raw.data(), raw.size());
    if (wide)
        value = Utf16LeToUtf8(reinterpret_cast<const unsigned char*>(raw.data()),
                              static_cast<std::size_t>(n));
    else
        value = std::move(raw);
    return *this;
}
