// Every field of the emitter keeps its value through the effect file, in
// the first layer (the file's first part and trailer) and in a further one
// (the trailer's layer records).
#include "core/fields/field_table.h"

#include <gtest/gtest.h>

#include "core/effectfile/effect_file.h"
#include "core/platform/byte_source.h"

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

}  // namespace
