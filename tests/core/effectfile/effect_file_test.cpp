/*
 * Checks the effect file's byte layout and the length-prefixed strings that `Archive` reads and
 * writes. A default document must save to exactly the reference bytes, and a saved effect must
 * load back with the same parameters. The string tests cover each width of the length prefix,
 * UTF-16 strings that load as UTF-8 and save in narrow form, and malformed strings that must throw
 * `ArchiveException`.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/document/particle_doc.h"
#include "core/io/archive.h"
#include "core/io/archive_exception.h"
#include "effect_fixtures.h"

namespace {

using vexlume::test::DefaultEffectBytes;

std::string Save(const EffectDocument& doc) { return vexlume::test::SavedBytes(doc); }

void Load(EffectDocument& doc, const std::string& bytes) { vexlume::test::LoadBytes(doc, bytes); }

TEST(Serialize, DefaultDocumentIsThe186BytesOfTheFormat) {
    EffectDocument doc;
    doc.DeleteContents();
    const std::string bytes = Save(doc);
    ASSERT_EQ(bytes.size(), 186u);
    EXPECT_EQ(bytes, DefaultEffectBytes());
    EXPECT_EQ(bytes.substr(174),
              std::string("\x00\x00\x20\x41\x00\x00\x00\x00\x00\x00\x34\x43", 12));
}

// Particles are not stored in the bytes: loading draws new ones, so the first particle moves, yet
// saving the copy still gives identical bytes.
TEST(Serialize, ReadsBackTheParametersAndMakesNewParticles) {
    EffectDocument doc;
    doc.DeleteContents();
    const float firstZ = doc.Particles()[0].move.z;
    {
        auto e = vexlume::test::Edit(doc);
        e->blend = "add";
        e->tweenEndSpread[TweenStretch] = 0.25f;
        e->rotationBase.y = 33;
        e->base[EmitSpeed] = 12;
    }
    const std::string bytes = Save(doc);

    EffectDocument copy;
    copy.DeleteContents();
    Load(copy, bytes);
    EXPECT_EQ(copy.Params().blend, "add");
    EXPECT_EQ(copy.Params().tweenEndSpread[TweenStretch], 0.25f);
    EXPECT_EQ(copy.Params().rotationBase.y, 33.0f);
    EXPECT_EQ(copy.Params().base[EmitSpeed], 12.0f);
    EXPECT_EQ(copy.Particles().size(), 10u);
    EXPECT_NE(copy.Particles()[0].move.z, firstZ);
    EXPECT_EQ(Save(copy), bytes);
}

// `length` is the number of characters to write; `prefix` is the exact bytes expected before them.
struct PrefixCase {
    std::size_t length;
    std::string prefix;
};

class StringPrefixTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(StringPrefixTest, WritesAndReadsEachBoundary) {
    const std::string value(GetParam().length, 'q');
    std::string bytes;
    Archive out(bytes);
    out << value;
    EXPECT_EQ(bytes.substr(0, GetParam().prefix.size()), GetParam().prefix);
    EXPECT_EQ(bytes.size(), GetParam().prefix.size() + value.size());
    Archive in{std::string_view(bytes)};
    std::string read;
    in >> read;
    EXPECT_EQ(read, value);
    // Nothing left over shows that the reader used up exactly the prefix plus the characters, no
    // more and no less.
    EXPECT_EQ(in.Remaining(), 0u);
}

// Lengths up to 254 take one byte. A 0xFF byte switches to a 16-bit little-endian length, so 65533
// becomes FF FD FF. A further 0xFFFF switches to a 32-bit length, which is why 65534 and 1000000
// take seven bytes.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, StringPrefixTest,
    ::testing::Values(PrefixCase{0, std::string("\x00", 1)}, PrefixCase{254, "\xFE"},
                      PrefixCase{255, std::string("\xFF\xFF\x00", 3)},
                      PrefixCase{65533, "\xFF\xFD\xFF"},
                      PrefixCase{65534, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
                      PrefixCase{1000000, std::string("\xFF\xFF\xFF\x40\x42\x0F\x00", 7)}));

// The marker FF FE FF introduces a string of UTF-16LE units, counted in units rather than bytes.
// Loaded, the four units become five UTF-8 bytes, so the narrow string saved back has a length
// byte of 5 and fills the same 6 bytes.
TEST(Serialize, WideStringIsReadAndSavedNarrow) {
    std::string bytes = DefaultEffectBytes();
    // Replace "blend" (at offset 12, 6 bytes) with the wide form of "add\u00e9".
    std::string wide(
        "\xFF\xFE\xFF\x04"
        "a\0d\0d\0\xE9\0",
        12);
    bytes.replace(12, 6, wide);
    EffectDocument doc;
    doc.DeleteContents();
    Load(doc, bytes);
    EXPECT_EQ(doc.Params().blend, "add\xC3\xA9");
    std::string saved = Save(doc);
    EXPECT_EQ(saved.substr(12, 6),
              "\x05"
              "add\xC3\xA9");
}

// Three units: the pair becomes one four-byte UTF-8 character, and the lone high surrogate at the
// end becomes U+FFFD.
TEST(Serialize, WideStringWithSurrogatesAndStrayUnits) {
    // U+1F600 as a pair, then a lone high surrogate.
    std::string bytes(
        "\xFF\xFE\xFF\x03"
        "\x3D\xD8\x00\xDE"
        "\x3D\xD8",
        10);
    Archive in{std::string_view(bytes)};
    std::string s;
    in >> s;
    EXPECT_EQ(s, "\xF0\x9F\x98\x80\xEF\xBF\xBD");
}

// The unit count of a wide string uses the same escape as narrow lengths: FF, then a 16-bit count
// of 2.
TEST(Serialize, WideStringWithLongLengthPrefix) {
    std::string bytes("\xFF\xFE\xFF\xFF\x02\x00", 6);
    bytes += std::string("x\0y\0", 4);
    Archive in{std::string_view(bytes)};
    std::string s;
    in >> s;
    EXPECT_EQ(s, "xy");
}

struct BadStringCase {
    const char* name;
    std::string bytes;
};

class BadStringTest : public ::testing::TestWithParam<BadStringCase> {};

TEST_P(BadStringTest, IsRefusedAsTheWrongFormat) {
    Archive in{std::string_view(GetParam().bytes)};
    std::string s;
    EXPECT_THROW(in >> s, ArchiveException);
}

// Each case either repeats the wide marker or claims more bytes or units than remain. The test
// name comes from each case's `name`.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadStringTest,
    ::testing::Values(
        BadStringCase{"RepeatedWideMarker", std::string("\xFF\xFE\xFF\xFF\xFE\xFF\x01\x00\x00", 9)},
        BadStringCase{"HugeLengthPastTheEnd", std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
                                                          "abc",
                                                          10)},
        BadStringCase{"WideLengthPastTheEnd", std::string("\xFF\xFE\xFF\x05"
                                                          "a\0b\0",
                                                          8)},
        BadStringCase{"CutInsidePrefix", std::string("\xFF\xFF", 2)},
        BadStringCase{"ShortByOne", std::string("\x04"
                                                "abc",
                                                4)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
