// Every field of the emitter keeps its value through the effect file, in
// the first layer (the file's first part and trailer) and in a further one
// (the trailer's layer records).
#include "core/fields/field_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/effectfile/effect_file.h"
#include "core/effectfile/trailer.h"
#include "core/io/byte_source.h"

namespace {

using vexlume::FieldInfo;
using vexlume::FieldKind;

// A value other than the start value that the field takes, by its kind.
std::string OtherValue(const FieldInfo& field) {
    switch (field.kind) {
        case FieldKind::Number:
            // An odd fraction within any of the ranges, exact in a float.
            return field.ranged && field.high <= 1.0 ? "0.71875" : "0.359375";
        case FieldKind::Count:
            return field.high < 37 ? "5" : "37";
        case FieldKind::Text:  // the effect name is one word, the others paths
            return field.gameField == vexlume::EffectField::EffectName ? "sparks_2"
                                                                       : "textures/fx/sparks_2";
        case FieldKind::Blend:
            return "GL_DST_COLOR GL_ONE_MINUS_SRC_ALPHA";
        case FieldKind::Shape:
        case FieldKind::Area:
            return std::to_string(field.lastChoice);
        case FieldKind::Colour:
            return "12 34 56";
    }
    return {};
}

TEST(FieldTable, EveryValueComesBackThroughTheFile) {
    const std::vector<FieldInfo>& fields = vexlume::Fields();
    ASSERT_GT(fields.size(), 40u);
    for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
        const FieldInfo& field = fields[static_cast<std::size_t>(i)];
        SCOPED_TRACE(field.id);
        const std::string text = OtherValue(field);
        for (std::size_t layer : {0u, 1u}) {
            vexlume::Effect effect;
            effect.layers.resize(2);
            effect.layers[1].name = "Second";
            vexlume::Emitter& emitter = effect.layers[layer].emitter;
            // An area's sizes are kept while there is an area.
            if (std::string(field.id).rfind("areaSize", 0) == 0)
                emitter.area = vexlume::AreaShape::Box;
            ASSERT_EQ(vexlume::FieldProblem(emitter, i, text), std::nullopt) << text;
            const std::string before = vexlume::FieldText(emitter, i);
            const vexlume::Emitter unchanged = emitter;
            vexlume::SetFieldText(emitter, i, text);
            const std::string set = vexlume::FieldText(emitter, i);
            ASSERT_NE(set, before) << "the value did not change";
            // Each row reaches a member of its own: no other field moved.
            for (int j = 0; j < static_cast<int>(fields.size()); ++j) {
                if (j == i) continue;
                EXPECT_EQ(vexlume::FieldText(emitter, j), vexlume::FieldText(unchanged, j))
                    << fields[static_cast<std::size_t>(j)].id;
            }
            // Equality sees every field (undo steps and the file's
            // round trip lean on it).
            EXPECT_FALSE(emitter == unchanged);

            const std::string bytes = vexlume::EffectFileBytes(effect);
            vexlume::MemorySource source(bytes);
            const vexlume::EffectFileRead read = vexlume::ReadEffectFile(source);
            EXPECT_EQ(read.note, "");
            ASSERT_EQ(read.effect.layers.size(), 2u);
            EXPECT_EQ(vexlume::FieldText(read.effect.layers[layer].emitter, i), set) << layer;
            EXPECT_TRUE(read.effect.layers[layer].emitter == emitter) << layer;
        }
    }
}

// The trailer's fields of the emitter, each its tag and its size in bytes
// (worked from the file's layout: three shape bytes; a float and a shape;
// a shape and three floats; two colours and a shape; frames, a float and a
// frame).
// A text takes its field alone, as its bytes: "textures/fx/sparks_2" in 20.
const std::map<std::uint16_t, std::size_t> kEmitterTags = {{2, 3}, {3, 5},  {5, 13}, {8, 7},
                                                           {9, 6}, {10, 4}, {11, 20}};

std::uint16_t TagAt(const std::string& trailer, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(trailer[at]) |
                                      (static_cast<unsigned char>(trailer[at + 1]) << 8));
}

// Each field the trailer holds, changed alone, writes its own tag's field
// and only that one, of the tag's size; at its start value it writes none,
// and the effect's bytes stay those of a new effect.
TEST(FieldTable, EachTrailerFieldWritesItsTagAlone) {
    std::set<std::uint16_t> tagsSeen;
    for (int i = 0; i < static_cast<int>(vexlume::Fields().size()); ++i) {
        const FieldInfo& field = vexlume::Fields()[static_cast<std::size_t>(i)];
        vexlume::Effect effect;
        vexlume::Emitter& emitter = effect.layers[0].emitter;
        if (field.trailerTag == 0) {
            // A field of the first part never makes a trailer.
            vexlume::SetFieldText(emitter, i, OtherValue(field));
            EXPECT_FALSE(emitter.UsesAdditions()) << field.id;
            continue;
        }
        SCOPED_TRACE(field.id);
        EXPECT_EQ(vexlume::EncodeTrailer(effect), "");
        vexlume::SetFieldText(emitter, i, OtherValue(field));
        EXPECT_TRUE(emitter.UsesAdditions());
        const std::string trailer = vexlume::EncodeTrailer(effect);
        ASSERT_TRUE(kEmitterTags.contains(field.trailerTag));
        const std::size_t size = kEmitterTags.at(field.trailerTag);
        // "VXTR", the version, the length; then the one field's tag,
        // length and bytes.
        ASSERT_EQ(trailer.size(), 12u + 6u + size);
        EXPECT_EQ(trailer.substr(0, 4), "VXTR");
        EXPECT_EQ(TagAt(trailer, 12), field.trailerTag);
        EXPECT_EQ(static_cast<unsigned char>(trailer[14]), size);
        tagsSeen.insert(field.trailerTag);
    }
    EXPECT_EQ(tagsSeen.size(), kEmitterTags.size());
}

// A row's place in its trailer field: within the field's bytes, the rows of
// one field tiling them with no byte left over or shared, away from the
// tags the trailer keeps for itself (the arrangement, the export options,
// the name, the layers).
TEST(FieldTable, TheTrailerRowsTileTheirFields) {
    std::map<std::uint16_t, std::vector<int>> bytesOf;
    for (const FieldInfo& field : vexlume::Fields()) {
        if (field.trailerTag == 0) continue;
        SCOPED_TRACE(field.id);
        EXPECT_FALSE(field.trailerTag == 1 || field.trailerTag == 4 || field.trailerTag == 6 ||
                     field.trailerTag == 7);
        EXPECT_NE(*field.trailerGarbled, '\0');
        // A number says what is wrong when it is none.
        EXPECT_EQ(field.kind == FieldKind::Number, *field.trailerNoNumber != '\0');
        const int width = field.kind == FieldKind::Number   ? 4
                          : field.kind == FieldKind::Colour ? 3
                          : field.kind == FieldKind::Text
                              ? static_cast<int>(kEmitterTags.at(field.trailerTag))
                              : 1;
        std::vector<int>& bytes = bytesOf[field.trailerTag];
        for (int b = field.trailerAt; b < field.trailerAt + width; ++b) bytes.push_back(b);
    }
    for (auto& [tag, bytes] : bytesOf) {
        SCOPED_TRACE(tag);
        std::sort(bytes.begin(), bytes.end());
        ASSERT_EQ(bytes.size(), kEmitterTags.at(tag));
        for (std::size_t b = 0; b < bytes.size(); ++b) EXPECT_EQ(bytes[b], static_cast<int>(b));
    }
}

// Equality takes a float bit for bit (a value stored is the value read
// back, the sign of zero included), while a field is in use only when its
// value differs from a new emitter's: -0 rises nowhere and writes nothing.
TEST(FieldTable, EqualityIsBitwiseAndUseIsByValue) {
    for (const FieldInfo& field : vexlume::Fields()) {
        if (field.kind != FieldKind::Number) continue;
        vexlume::Emitter start;
        vexlume::Emitter emitter;
        if (field.number(start) != 0.0f) continue;
        SCOPED_TRACE(field.id);
        field.number(emitter) = -0.0f;
        EXPECT_FALSE(emitter == start);
        EXPECT_FALSE(emitter.UsesAdditions());
    }
}

}  // namespace
