/*
 * Tests that each text field of an effect is checked against what the game's shader parser can
 * read, and that exports refuse a document whose text fails. CheckField gives an optional message
 * for one field, with no value when the field is accepted. CheckShaderNames checks the length of
 * the generated shader names, and CheckPrefabExport applies the same check to a whole document.
 * WritePrefab and WriteShaderScript throw UnreadableNameError, and the tests check that no bytes
 * reach the sink. Documents are built with OnNewDocument, edited through test::Edit, then
 * regenerated with GenerateParticles before each check.
 */
#include "core/engine/game_names.h"

#include <gtest/gtest.h>

#include "core/document/particle_doc.h"
#include "core/io/byte_sink.h"
#include "core/writers/export_checks.h"
#include "core/writers/export_writers.h"
#include "effect_fixtures.h"

namespace {

using vexlume::CheckField;
using vexlume::EffectField;

// One case: the field, the text put in it, and the message CheckField is expected to give.
struct Refused {
    EffectField field;
    std::string text;
    std::string message;  // empty: the game reads it
};

// The shared ending of the messages for characters that stop the parser from reading the shader
// file at all.
const char* const kUnreadable = "the game would not read the shader file.";

// What each field may hold, as the game's parser reads it.
TEST(GameNames, EachFieldRefusesWhatTheGameCannotRead) {
    // "textures/" is 9 characters, so 54 more make 63, the longest the game reads; the cases below
    // add one 'y' to reach 64.
    const std::string name63 = "textures/" + std::string(54, 'x');
    const Refused cases[] = {
        {EffectField::EffectName, "my effect",
         std::string("The effect name cannot contain a blank: ") + kUnreadable},
        {EffectField::EffectName, "my\teffect",
         std::string("The effect name cannot contain a tab: ") + kUnreadable},
        {EffectField::MapFolder, "map\n",
         std::string("The map folder cannot contain a line break: ") + kUnreadable},
        {EffectField::Texture, "a{b",
         std::string("The texture cannot contain a brace ({): ") + kUnreadable},
        {EffectField::EditorImage, "x}",
         std::string("The editor image cannot contain a brace (}): ") + kUnreadable},
        {EffectField::EffectName, "say\"hi",
         std::string("The effect name cannot contain a quotation mark: ") + kUnreadable},
        {EffectField::Texture, "textures//x.tga",
         "The texture cannot contain \"//\": the game would read the rest of the line as a "
         "comment."},
        {EffectField::MapFolder, "a/*b",
         "The map folder cannot contain \"/*\": the game would read the rest of the file as a "
         "comment."},
        {EffectField::EffectName, "smoke.v2",
         "The effect name cannot contain a dot: the game would cut the shader names at it."},
        {EffectField::MapFolder, "maps.v2", ""},  // a dot before the last slash is harmless
        {EffectField::MapFolder, "a/../b",
         "The map folder cannot contain a \"..\" part: the game does not read paths that leave its "
         "folder."},
        {EffectField::Texture, "../x.tga",
         "The texture cannot contain a \"..\" part: the game does not read paths that leave its "
         "folder."},
        {EffectField::Texture, name63, ""},
        {EffectField::Texture, name63 + "y",
         "Texture is 64 characters long: the game reads at most 63."},
        {EffectField::EditorImage, name63 + "y",
         "Editor image is 64 characters long: the game reads at most 63."},
        {EffectField::Blend, "add", ""},
        {EffectField::Blend, "FILTER", ""},
        {EffectField::Blend, "Blend", ""},
        {EffectField::Blend, "GL_ONE GL_ONE", ""},
        {EffectField::Blend, "gl_dst_color gl_zero", ""},
        {EffectField::Blend, "GL_SRC_ALPHA_SATURATE GL_ONE", ""},
        {EffectField::Blend, "GL_ONE GL_SRC_ALPHA_SATURATE",  // only a source factor
         "The blend mode must be add, blend, filter or a source and a destination factor such as "
         "GL_ONE GL_ONE: the game would not blend with \"GL_ONE GL_SRC_ALPHA_SATURATE\"."},
        {EffectField::Blend, "ad",
         "The blend mode must be add, blend, filter or a source and a destination factor such as "
         "GL_ONE GL_ONE: the game would not blend with \"ad\"."},
        {EffectField::Blend, "add\nx",
         std::string("The blend mode cannot contain a line break: ") + kUnreadable},
        // The game's parser reads bytes of 0x80 and above as blanks, in any
        // code page.
        {EffectField::EffectName, "caf\xe9",
         "The effect name cannot contain a character outside plain ASCII (an accented letter, "
         "say): the game reads it as a blank and would not read the shader file."},
        {EffectField::MapFolder, "m\xc3\xa9s",
         "The map folder cannot contain a character outside plain ASCII (an accented letter, "
         "say): the game reads it as a blank and would not read the shader file."},
        {EffectField::Texture, "textures/caf\xe9.tga", ""},  // found by its bytes
    };
    for (const Refused& c : cases) {
        // value_or("") turns an accepted field into the empty message, so accepted and refused
        // cases are compared in one column.
        const auto problem = CheckField(c.field, c.text);
        EXPECT_EQ(problem.value_or(""), c.message) << c.text;
    }
}

// Worked: 9 + 20 + 1 + 28 + 1 is 59, and the four digits of 1000 make 63, which is accepted; the
// five digits of 10000 make 64.
TEST(GameNames, TheLongestShaderNameStaysUnder64) {
    // textures/ (9) + map + / + name + _ + count digits
    EXPECT_FALSE(vexlume::CheckShaderNames(std::string(20, 'm'), std::string(28, 'e'), 1000));
    const auto tooLong =
        vexlume::CheckShaderNames(std::string(20, 'm'), std::string(28, 'e'), 10000);
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(*tooLong,
              "The map folder and the effect name are too long together: the shader names would be "
              "64 characters long, and the game reads at most 63.");
}

// Both exports refuse a name that the particles' count makes too long, also
// when only the count is kept (a prefab from the command line draws no
// particle): "textures/mymap/" + 45 characters + "_100" is 64.
TEST(GameNames, BothExportsRefuseANameTheCountMakesTooLong) {
    // Both modes go through the same length check, so a prefab that only keeps the count is
    // refused just as one with drawn particles.
    for (const bool countOnly : {false, true}) {
        SCOPED_TRACE(countOnly ? "the count alone" : "the particles drawn");
        EffectDocument doc;
        doc.countOnly = countOnly;
        doc.OnNewDocument();
        vexlume::test::Edit(doc)->effectName = std::string(45, 'e');
        // 99 gives "_99": 15 + 45 + 3 is 63 characters, one under the limit, so the check passes
        // before the count is raised to 100.
        vexlume::test::Edit(doc)->particleCount = 99;
        // The particles are regenerated after each count change so that the effect being checked
        // holds the new count.
        doc.GenerateParticles();
        EXPECT_FALSE(vexlume::CheckPrefabExport(doc.GetEffect(), {}, countOnly));
        vexlume::test::Edit(doc)->particleCount = 100;
        doc.GenerateParticles();
        const auto problem = vexlume::CheckPrefabExport(doc.GetEffect(), {}, countOnly);
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->message,
                  "The map folder and the effect name are too long together: the shader names "
                  "would be 64 characters long, and the game reads at most 63.");
        // Both writers share one sink over bytes, so the emptiness check at the end covers every
        // write attempted in this loop pass.
        std::string bytes;
        vexlume::StringSink sink(bytes);
        EXPECT_THROW(vexlume::WritePrefab(doc.GetEffect(), sink, nullptr, countOnly),
                     vexlume::UnreadableNameError);
        // The shader script is only exercised when particles are drawn; the count-only pass tests
        // the prefab writer alone.
        if (!countOnly) {
            EXPECT_THROW(vexlume::WriteShaderScript(doc.GetEffect(), false, sink),
                         vexlume::UnreadableNameError);
        }
        EXPECT_TRUE(bytes.empty());
    }
}

// An export of a document that holds such text writes nothing at all; valid
// text exports as always.
TEST(GameNames, ExportsWriteNothingForUnreadableText) {
    EffectDocument doc;
    doc.OnNewDocument();
    std::string bytes;
    vexlume::StringSink sink(bytes);
    // A blank in the texture makes the shader script unreadable to the game, but the prefab writer
    // is unaffected by it.
    vexlume::test::Edit(doc)->texture = "my texture.tga";
    EXPECT_THROW(vexlume::WriteShaderScript(doc.GetEffect(), false, sink),
                 vexlume::UnreadableNameError);
    EXPECT_NO_THROW(vexlume::WritePrefab(doc.GetEffect(), sink));  // the prefab names no texture
    // The successful prefab write above filled bytes, so it is cleared before the failing write is
    // tested.
    bytes.clear();
    vexlume::test::Edit(doc)->effectName = "a.b";
    // A try block is used rather than EXPECT_THROW so the caught error can be asked which field it
    // refused: the dot in "a.b" is in the effect name.
    try {
        vexlume::WritePrefab(doc.GetEffect(), sink);
        FAIL() << "no error";
    } catch (const vexlume::UnreadableNameError& e) {
        EXPECT_EQ(e.Problem().field, EffectField::EffectName);
    }
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
