/*
 * Archive writes numbers into a std::string as little-endian bytes and reads them back from a
 * std::string_view, throwing ArchiveException once the bytes run out; a NaN float keeps its bits.
 */
#include "core/io/archive.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/io/archive_exception.h"

namespace {

TEST(Archive, NumbersAreLittleEndian) {
    std::string bytes;
    Archive out(bytes);
    out << std::int32_t{-2} << 1.0f;
    // -2 in two's complement is FF FF FF FE and 1.0f is 3F 80 00 00, each stored low byte first.
    EXPECT_EQ(bytes, std::string("\xFE\xFF\xFF\xFF\x00\x00\x80\x3F", 8));
    Archive in{std::string_view(bytes)};
    std::int32_t i;
    float f;
    in >> i >> f;
    EXPECT_EQ(i, -2);
    EXPECT_EQ(f, 1.0f);
    EXPECT_THROW(in >> i, ArchiveException);
}

TEST(Archive, NotANumberKeepsItsBits) {
    std::string bytes("\x01\x00\xC0\x7F", 4);
    Archive in{std::string_view(bytes)};
    float f;
    in >> f;
    EXPECT_TRUE(std::isnan(f));
    std::string again;
    Archive out(again);
    out << f;
    EXPECT_EQ(again, bytes);
}

}  // namespace
