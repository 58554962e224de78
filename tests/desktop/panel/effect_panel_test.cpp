// The Effect panel, driven by keys and the mouse on its real fields.
#include "desktop/panel/effect_panel.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QUndoStack>

#include "core/document/particle_doc.h"
#include "core/model/random_generator.h"
#include "core/fields/field_table.h"
#include "core/fields/number_text.h"
#include "core/properties/transfer.h"
#include "desktop/fake_ui_services.h"

namespace {

using vexlume::test::FakeUiServices;

class EffectPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        RandomGenerator::Seed(7);
        doc.OnNewDocument();
        doc.SetModifiedFlag(false);
        panel.ShowDocument();
        doc.AddView([this] {
            ++updates;
            panel.ShowDocument();
        });
        panel.SetStatusReporter([this](const QString& text) { status = text; });
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }

    QWidget* Field(const char* id) {
        auto* field = panel.findChild<QWidget*>(id);
        EXPECT_NE(field, nullptr) << id;
        return field;
    }
    QLineEdit* Edit(const char* id) {
        QWidget* field = Field(id);
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
            return spin->findChild<QLineEdit*>();
        if (auto* combo = qobject_cast<QComboBox*>(field)) return combo->lineEdit();
        return qobject_cast<QLineEdit*>(field);
    }
    // Selects the field's text and types over it, as a user does.
    void Type(const char* id, const QString& text) {
        QLineEdit* edit = Edit(id);
        Field(id)->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    std::vector<float> SpawnTimes() const {
        std::vector<float> times;
        for (const auto& p : doc.m_particles) times.push_back(p->m_fValue[EMIT_SPAWNTIME]);
        return times;
    }

    FakeUiServices ui;
    CParticleDoc doc;
    QUndoStack stack;
    EffectPanel panel{doc, &stack, nullptr};
    QString status;
    int updates = 0;
};

// Each field typed into changes its value in the effect at once, as one
// step named after it; the particles keep their random draws.
TEST_F(EffectPanelTest, TypingChangesTheEffectAtOnce) {
    const struct {
        const char* id;
        const char* text;
        std::function<bool(const CParticleDoc&)> holds;
        const char* step;
    } rows[] = {
        {"speed", "75", [](const CParticleDoc& d) { return d.m_fBase[EMIT_SPEED] == 75.0f; },
         "Speed"},
        {"axisSpreadZ", "30", [](const CParticleDoc& d) { return d.m_vRotationSpread.z == 30.0f; },
         "Spread about Z"},
        {"life", "3.5", [](const CParticleDoc& d) { return d.m_fBase[EMIT_LIFE] == 3.5f; }, "Life"},
        {"particles", "25", [](const CParticleDoc& d) { return d.m_particles.size() == 25; },
         "Number of Particles"},
        {"opacityEnd", "0.25",
         [](const CParticleDoc& d) { return d.m_fTweenEnd[TWEEN_OPACITY] == 0.25f; },
         "Opacity End"},
        {"rise", "-40", [](const CParticleDoc& d) { return d.m_extras.rise == -40.0f; }, "Rise"},
        {"texture", "gfx/misc/flare.tga",
         [](const CParticleDoc& d) { return d.m_strTexture == "gfx/misc/flare.tga"; }, "Texture"},
        {"blend", "add", [](const CParticleDoc& d) { return d.m_strBlend == "add"; }, "Blend Mode"},
        {"effectName", "sparks",
         [](const CParticleDoc& d) { return d.m_strEffectName == "sparks"; }, "Effect Name"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const std::vector<float> before = SpawnTimes();
        const int steps = stack.count();
        const int seen = updates;
        Type(row.id, row.text);
        EXPECT_TRUE(row.holds(doc));
        EXPECT_GT(updates, seen);  // the views were told: the preview draws it next
        EXPECT_EQ(stack.count(), steps + 1);
        EXPECT_EQ(stack.undoText(), row.step);
        EXPECT_TRUE(doc.IsModified());
        // Only what the field does changes: the random draws stay.
        const std::vector<float> after = SpawnTimes();
        const std::size_t common = std::min(before.size(), after.size());
        EXPECT_TRUE(
            std::equal(before.begin(), before.begin() + static_cast<long>(common), after.begin()));
        QTest::keyClick(Field(row.id), Qt::Key_Tab);
    }
    EXPECT_TRUE(ui.messages.empty());
    // Undone one by one, back to the start.
    while (stack.canUndo()) stack.undo();
    EXPECT_EQ(doc.m_fBase[EMIT_SPEED], 40.0f);
    EXPECT_EQ(Edit("speed")->text(), "40");
    EXPECT_EQ(doc.m_particles.size(), 10u);
}

// What the sheet refuses is marked where it was typed, with the sheet's
// message, and never applied (what was typed on the way may be: "6" on the
// way to "61"); no box pops up; Esc brings back the value from before the
// typing, leaving no step behind.
TEST_F(EffectPanelTest, RefusedValuesAreMarkedNotApplied) {
    const struct {
        const char* id;
        const char* text;
        const char* message;
    } rows[] = {
        {"life", "61", "Please enter a number between 0 and 60."},
        {"speed", "fast", "Please enter a number."},
        {"speed", "1,5", "Please enter a number."},
        {"axisBaseX", "361", "Please enter a number between 0 and 360."},
        {"spawnTime", "1.5", "Please enter a number between 0 and 1."},
        {"particles", "0", "Please enter an integer between 1 and 1000."},
        {"particles", "2.5", "Please enter an integer."},
        {"effectName", "my effect",
         "The effect name cannot contain a blank: the game would not read the shader file."},
        {"texture", "x{y",
         "The texture cannot contain a brace ({): the game would not read the shader file."},
        {"mapFolder", "a/../b",
         "The map folder cannot contain a \"..\" part: the game does not read paths that leave "
         "its folder."},
        {"blend", "lighten",
         "The blend mode must be add, blend, filter or a source and a destination factor such as "
         "GL_ONE GL_ONE: the game would not blend with \"lighten\"."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.id) + " " + row.text);
        const int index = vexlume::FieldIndex(row.id);
        const std::string before = vexlume::FieldText(doc, index);
        const QString shown = Edit(row.id)->text();
        Type(row.id, row.text);
        EXPECT_EQ(panel.Problem(row.id), row.message);
        EXPECT_EQ(Field(row.id)->toolTip(), row.message);
        EXPECT_TRUE(Field(row.id)->styleSheet().contains("border"));
        EXPECT_EQ(status, row.message);
        EXPECT_NE(vexlume::FieldText(doc, index), row.text);
        EXPECT_LE(stack.count(), 1);
        QTest::keyClick(Field(row.id), Qt::Key_Escape);
        EXPECT_EQ(vexlume::FieldText(doc, index), before);
        EXPECT_EQ(stack.count(), 0);
        EXPECT_EQ(Edit(row.id)->text(), shown);
        EXPECT_EQ(panel.Problem(row.id), "");
        EXPECT_EQ(Field(row.id)->styleSheet(), "");
    }
    EXPECT_TRUE(ui.messages.empty());
}

// A field typed into letter by letter, stepped with the keys or dragged with
// its slider is one undo step.
TEST_F(EffectPanelTest, DragsAndTypingMergeIntoOneStep) {
    Type("speed", "125");
    EXPECT_EQ(doc.m_fBase[EMIT_SPEED], 125.0f);
    EXPECT_EQ(stack.count(), 1);
    QTest::keyClick(Field("speed"), Qt::Key_Return);

    for (int i = 0; i < 5; ++i) QTest::keyClick(Field("life"), Qt::Key_Up);
    EXPECT_FLOAT_EQ(doc.m_fBase[EMIT_LIFE], 2.5f);
    EXPECT_EQ(Edit("life")->text(), "2.5");
    EXPECT_EQ(stack.count(), 2);
    EXPECT_EQ(stack.undoText(), "Life");

    auto* slider = panel.findChild<QSlider*>("opacityStartSlider");
    ASSERT_NE(slider, nullptr);
    QTest::mousePress(slider, Qt::LeftButton, {},
                      QPoint(slider->width() - 4, slider->height() / 2));
    for (int x = slider->width() - 4; x > slider->width() / 2; x -= 10)
        QTest::mouseMove(slider, QPoint(x, slider->height() / 2));
    QTest::mouseRelease(slider, Qt::LeftButton, {},
                        QPoint(slider->width() / 2, slider->height() / 2));
    EXPECT_LT(doc.m_fTweenStart[TWEEN_OPACITY], 0.7f);
    EXPECT_GT(doc.m_fTweenStart[TWEEN_OPACITY], 0.3f);
    EXPECT_EQ(Edit("opacityStart")->text().toStdString(),
              vexlume::FormatGeneral6(double{doc.m_fTweenStart[TWEEN_OPACITY]}));
    EXPECT_EQ(stack.count(), 3);
    EXPECT_EQ(stack.undoText(), "Opacity Start");
    stack.undo();
    EXPECT_EQ(doc.m_fTweenStart[TWEEN_OPACITY], 1.0f);
    EXPECT_EQ(slider->value(), 100);
}

// The sheet's OK or Apply shows in the panel, and the panel's edits in the
// sheet's pages when it opens.
TEST_F(EffectPanelTest, TheSheetAndThePanelAgree) {
    EmitterPageFields emitter;
    GraphicPageFields graphic;
    ShaderPageFields shader;
    TransferToPages(doc, emitter, graphic, shader);
    emitter.m_fSpeed = 12;
    graphic.m_strBlend = "filter";
    graphic.m_tweenShape[TWEEN_BRIGHTNESS] = vexlume::TweenShape::Step;
    ApplyPageValues(doc, emitter, graphic, shader);
    EXPECT_EQ(Edit("speed")->text(), "12");
    EXPECT_EQ(Edit("blend")->text(), "filter");
    EXPECT_EQ(panel.findChild<QComboBox*>("brightnessShape")->currentText(), "Step");

    Type("lifeSpread", "0.5");
    auto* shape = panel.findChild<QComboBox*>("opacityShape");
    shape->setFocus();
    QTest::keyClick(shape, Qt::Key_Down);  // Line to In and out
    EXPECT_EQ(doc.m_extras.tweenShape[TWEEN_OPACITY], vexlume::TweenShape::InAndOut);
    EXPECT_EQ(stack.undoText(), "Opacity Shape");
    TransferToPages(doc, emitter, graphic, shader);
    EXPECT_EQ(emitter.m_fLifeSpread, 0.5f);
    EXPECT_EQ(graphic.m_tweenShape[TWEEN_OPACITY], vexlume::TweenShape::InAndOut);
}

}  // namespace
