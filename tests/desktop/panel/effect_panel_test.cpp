// The Effect panel, driven by keys and the mouse on its real fields.
#include "desktop/panel/effect_panel.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTest>
#include <QTextDocumentFragment>
#include <QUndoStack>

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "core/document/particle_doc.h"
#include "core/fields/field_table.h"
#include "core/fields/number_text.h"
#include "desktop/fake_ui_services.h"
#include "desktop/properties/sheet_pages.h"
#include "effect_fixtures.h"

namespace {

using vexlume::test::FakeUiServices;

// A tooltip's text as the user reads it.
QString Plain(const QString& toolTip) {
    return QTextDocumentFragment::fromHtml(toolTip).toPlainText();
}

class EffectPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SeedGenerator(7);
        doc.OnNewDocument();
        doc.SetModifiedFlag(false);
        changes = doc.Subscribe([this](const vexlume::EffectChange& change) {
            if (change.what != vexlume::EffectChange::FileState) ++updates;
        });
        // As the main window does: Ctrl+Z and Ctrl+Y in a field are the
        // effect's undo and redo.
        QObject::connect(&panel, &EffectPanel::UndoRequested, &stack, &QUndoStack::undo);
        QObject::connect(&panel, &EffectPanel::RedoRequested, &stack, &QUndoStack::redo);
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
        for (const Particle& p : doc.Particles()) times.push_back(p.value[EmitSpawnTime]);
        return times;
    }

    FakeUiServices ui;
    EffectDocument doc;
    QUndoStack stack;
    EffectPanel panel{doc, &stack, nullptr};
    QString status;
    int updates = 0;
    vexlume::ChangeSubscription changes;
};

// Each field typed into changes its value in the effect at once, as one
// step named after it; the particles keep their random draws.
TEST_F(EffectPanelTest, TypingChangesTheEffectAtOnce) {
    const struct {
        const char* id;
        const char* text;
        std::function<bool(const vexlume::Emitter&, const EffectDocument&)> holds;
        const char* step;
    } rows[] = {
        {"speed", "75",
         [](const vexlume::Emitter& e, const EffectDocument&) {
             return e.base[EmitSpeed] == 75.0f;
         },
         "Speed"},
        {"axisSpreadZ", "30",
         [](const vexlume::Emitter& e, const EffectDocument&) {
             return e.rotationSpread.z == 30.0f;
         },
         "Spread about Z"},
        {"life", "3.5",
         [](const vexlume::Emitter& e, const EffectDocument&) { return e.base[EmitLife] == 3.5f; },
         "Life"},
        {"particles", "25",
         [](const vexlume::Emitter&, const EffectDocument& d) {
             return d.Particles().size() == 25;
         },
         "Number of Particles"},
        {"opacityEnd", "0.25",
         [](const vexlume::Emitter& e, const EffectDocument&) {
             return e.tweenEnd[TweenOpacity] == 0.25f;
         },
         "Opacity End"},
        {"rise", "-40",
         [](const vexlume::Emitter& e, const EffectDocument&) { return e.rise == -40.0f; }, "Rise"},
        {"texture", "gfx/misc/flare.tga",
         [](const vexlume::Emitter& e, const EffectDocument&) {
             return e.texture == "gfx/misc/flare.tga";
         },
         "Texture"},
        {"blend", "add",
         [](const vexlume::Emitter& e, const EffectDocument&) { return e.blend == "add"; },
         "Blend Mode"},
        {"effectName", "sparks",
         [](const vexlume::Emitter& e, const EffectDocument&) { return e.effectName == "sparks"; },
         "Effect Name"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const std::vector<float> before = SpawnTimes();
        const int steps = stack.count();
        const int seen = updates;
        Type(row.id, row.text);
        EXPECT_TRUE(row.holds(doc.Params(), doc));
        EXPECT_GT(updates, seen);  // the views were told: the preview draws it next
        EXPECT_TRUE(doc.IsModified());
        // The step is pushed when the edit ends.
        EXPECT_EQ(stack.count(), steps);
        // Only what the field does changes: the random draws stay.
        const std::vector<float> after = SpawnTimes();
        const std::size_t common = std::min(before.size(), after.size());
        EXPECT_TRUE(
            std::equal(before.begin(), before.begin() + static_cast<long>(common), after.begin()));
        QTest::keyClick(Field(row.id), Qt::Key_Tab);
        EXPECT_EQ(stack.count(), steps + 1);
        EXPECT_EQ(stack.undoText(), row.step);
        EXPECT_TRUE(row.holds(doc.Params(), doc));
    }
    EXPECT_TRUE(ui.messages.empty());
    // Undone one by one, back to the start.
    while (stack.canUndo()) stack.undo();
    EXPECT_EQ(doc.Params().base[EmitSpeed], 40.0f);
    EXPECT_EQ(Edit("speed")->text(), "40");
    EXPECT_EQ(doc.Particles().size(), 10u);
}

// A shape chosen for the emission area shows at once: the sizes it uses
// start at 64 units, not at 0 (the emitter's point); a size typed before
// stays when the shape changes again.
TEST_F(EffectPanelTest, AnAreaChosenHasASizeThatShows) {
    auto* area = qobject_cast<QComboBox*>(Field("area"));
    ASSERT_NE(area, nullptr);
    area->setFocus();
    QTest::keyClick(area, Qt::Key_Down);
    ASSERT_EQ(doc.Params().area, vexlume::AreaShape::Box);
    for (float size : doc.Params().areaSize) EXPECT_EQ(size, 64.0f);
    EXPECT_EQ(Edit("areaSizeX")->text(), "64");
    EXPECT_EQ(Edit("areaSizeZ")->text(), "64");
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), "Emission Area");
    const bool spread = std::any_of(doc.Particles().begin(), doc.Particles().end(),
                                    [](const Particle& p) { return p.start.x != 0.0f; });
    EXPECT_TRUE(spread) << "every particle still starts at the emitter";

    Type("areaSizeX", "100");
    QTest::keyClick(Field("areaSizeX"), Qt::Key_Tab);
    area->setFocus();
    QTest::keyClick(area, Qt::Key_Up);  // Point
    QTest::keyClick(area, Qt::Key_Down);
    QTest::keyClick(area, Qt::Key_Down);  // Disc: the radius typed for the box stays
    ASSERT_EQ(doc.Params().area, vexlume::AreaShape::Disc);
    EXPECT_EQ(doc.Params().areaSize[0], 100.0f);
    stack.undo();
    EXPECT_EQ(doc.Params().area, vexlume::AreaShape::Box);
    while (stack.canUndo()) stack.undo();
    EXPECT_EQ(doc.Params().area, vexlume::AreaShape::Point);
    EXPECT_EQ(doc.Params().areaSize[0], 0.0f);
}

// What the sheet refuses is marked where it was typed, with the sheet's
// message, and never applied (what was typed on the way may be: "6" on the
// way to "61"); no box pops up. Esc, or leaving the field, puts the effect
// back exactly as it was before the typing, leaving no step behind, and
// shows its value again.
TEST_F(EffectPanelTest, RefusedValuesAreMarkedNotApplied) {
    // The status line names the field before the message.
    const struct {
        const char* id;
        const char* text;
        const char* label;
        const char* message;
    } rows[] = {
        {"life", "61", "Life", "Please enter a number between 0 and 60."},
        {"speed", "fast", "Speed", "Please enter a number."},
        {"speed", "1,5", "Speed", "Please enter a number."},
        {"axisBaseX", "361", "Turn about X", "Please enter a number between 0 and 360."},
        {"spawnTime", "1.5", "Spawn Time", "Please enter a number between 0 and 1."},
        {"particles", "0", "Number of Particles", "Please enter an integer between 1 and 1000."},
        {"particles", "200000", "Number of Particles",
         "Please enter an integer between 1 and 1000."},
        {"particles", "2.5", "Number of Particles", "Please enter an integer."},
        {"effectName", "my effect", "Effect Name",
         "The effect name cannot contain a blank: the game would not read the shader file."},
        {"texture", "x{y", "Texture",
         "The texture cannot contain a brace ({): the game would not read the shader file."},
        {"texture", "../../etc/passwd", "Texture",
         "The texture cannot contain a \"..\" part: the game does not read paths that leave its "
         "folder."},
        {"mapFolder", "a/../b", "Map Texture Folder",
         "The map folder cannot contain a \"..\" part: the game does not read paths that leave "
         "its folder."},
        {"blend", "lighten", "Blend Mode",
         "The blend mode must be add, blend, filter or a source and a destination factor such as "
         "GL_ONE GL_ONE: the game would not blend with \"lighten\"."},
    };
    for (const Qt::Key leave : {Qt::Key_Escape, Qt::Key_Tab}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.id) + " " + row.text +
                         (leave == Qt::Key_Tab ? " then Tab" : " then Esc"));
            const int index = vexlume::FieldIndex(row.id);
            const std::string bytes = vexlume::test::SavedBytes(doc);
            const std::vector<float> times = SpawnTimes();
            const QString shown = Edit(row.id)->text();
            Type(row.id, row.text);
            EXPECT_EQ(panel.Problem(row.id), row.message);
            EXPECT_EQ(Plain(Field(row.id)->toolTip()), row.message);
            EXPECT_TRUE(Field(row.id)->styleSheet().contains("border"));
            EXPECT_EQ(status, QString(row.label) + ": " + row.message);
            EXPECT_NE(vexlume::FieldText(doc.Params(), index), row.text);
            EXPECT_EQ(stack.count(), 0);
            QTest::keyClick(Field(row.id), leave);
            EXPECT_EQ(vexlume::test::SavedBytes(doc), bytes);
            EXPECT_EQ(SpawnTimes(), times);
            EXPECT_EQ(stack.count(), 0);
            EXPECT_FALSE(doc.IsModified());
            EXPECT_EQ(Edit(row.id)->text(), shown);
            EXPECT_EQ(panel.Problem(row.id), "");
            EXPECT_EQ(Field(row.id)->styleSheet(), "");
            EXPECT_EQ(status,
                      QString(row.label) + ": " + row.message + " The value was not applied.");
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

// A valid edit left with Esc is dropped as a refused one is; Ctrl+Z in a
// field then undoes the effect's last step, and Ctrl+Y redoes it.
TEST_F(EffectPanelTest, EscThenCtrlZUndoesTheStepBefore) {
    Type("speed", "75");
    QTest::keyClick(Field("speed"), Qt::Key_Tab);
    ASSERT_EQ(stack.count(), 1);
    const std::string afterSpeed = vexlume::test::SavedBytes(doc);
    Type("life", "3");
    EXPECT_EQ(doc.Params().base[EmitLife], 3.0f);
    QTest::keyClick(Field("life"), Qt::Key_Escape);
    EXPECT_EQ(vexlume::test::SavedBytes(doc), afterSpeed);
    EXPECT_EQ(Edit("life")->text(), "2");
    EXPECT_EQ(stack.count(), 1);
    QTest::keyClick(Field("life"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc.Params().base[EmitSpeed], 40.0f);
    EXPECT_EQ(Edit("speed")->text(), "40");
    EXPECT_EQ(Edit("life")->text(), "2");
    QTest::keyClick(Field("life"), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(doc.Params().base[EmitSpeed], 75.0f);
    EXPECT_EQ(vexlume::test::SavedBytes(doc), afterSpeed);
    // Ctrl+Z while typing ends the edit first: its step is the one undone.
    Type("life", "5");
    QTest::keyClick(Field("life"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc.Params().base[EmitLife], 2.0f);
    EXPECT_EQ(doc.Params().base[EmitSpeed], 75.0f);
    EXPECT_EQ(stack.count(), 2);
    EXPECT_EQ(stack.index(), 1);
}

// The wheel over a field without the focus scrolls the panel and changes
// nothing; over the field being edited it steps the value.
TEST_F(EffectPanelTest, TheWheelOverAnUnfocusedFieldScrollsThePanel) {
    panel.resize(panel.width(), 200);  // too short for its fields: it scrolls
    auto* scroll = panel.findChild<QScrollArea*>("effectPanelScroll");
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QWidget* life = Field("life");
    scroll->ensureWidgetVisible(life);
    bar->setValue(bar->minimum() + (bar->maximum() - bar->minimum()) / 2);
    const int at = bar->value();
    life->clearFocus();
    const std::string bytes = vexlume::test::SavedBytes(doc);
    auto wheel = [](QWidget* target, int delta) {
        const QPointF where(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(where, target->mapToGlobal(where), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    wheel(life, -120);
    EXPECT_EQ(vexlume::test::SavedBytes(doc), bytes);
    EXPECT_EQ(stack.count(), 0);
    EXPECT_NE(bar->value(), at);

    life->setFocus();
    wheel(life, 120);
    EXPECT_FLOAT_EQ(doc.Params().base[EmitLife], 2.1f);
    QTest::keyClick(life, Qt::Key_Return);
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), "Life");
}

// A field typed into letter by letter, stepped with the keys or dragged with
// its slider is one undo step.
TEST_F(EffectPanelTest, DragsAndTypingMergeIntoOneStep) {
    Type("speed", "125");
    EXPECT_EQ(doc.Params().base[EmitSpeed], 125.0f);
    QTest::keyClick(Field("speed"), Qt::Key_Return);
    EXPECT_EQ(stack.count(), 1);

    Field("life")->setFocus();
    for (int i = 0; i < 5; ++i) QTest::keyClick(Field("life"), Qt::Key_Up);
    EXPECT_FLOAT_EQ(doc.Params().base[EmitLife], 2.5f);
    EXPECT_EQ(Edit("life")->text(), "2.5");
    QTest::keyClick(Field("life"), Qt::Key_Tab);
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
    EXPECT_LT(doc.Params().tweenStart[TweenOpacity], 0.7f);
    EXPECT_GT(doc.Params().tweenStart[TweenOpacity], 0.3f);
    EXPECT_EQ(Edit("opacityStart")->text().toStdString(),
              vexlume::FormatGeneral6(double{doc.Params().tweenStart[TweenOpacity]}));
    EXPECT_EQ(stack.count(), 3);
    EXPECT_EQ(stack.undoText(), "Opacity Start");
    stack.undo();
    EXPECT_EQ(doc.Params().tweenStart[TweenOpacity], 1.0f);
    EXPECT_EQ(slider->value(), 100);
}

// The sheet's OK or Apply shows in the panel, and the panel's edits in the
// sheet's pages when it opens.
TEST_F(EffectPanelTest, TheSheetAndThePanelAgree) {
    // The pages' copies, as the sheet fills them when it opens.
    vexlume::Emitter emitter = doc.Params();
    vexlume::Emitter graphic = doc.Params();
    vexlume::Emitter shader = doc.Params();
    emitter.base[EmitSpeed] = 12;
    graphic.blend = "filter";
    graphic.tweenShape[TweenBrightness] = vexlume::TweenShape::Step;
    doc.SetParams(sheet_pages::PageValues(
        doc.Params(), {{"Emitter", &emitter}, {"Graphic", &graphic}, {"Shader", &shader}}));
    EXPECT_EQ(Edit("speed")->text(), "12");
    EXPECT_EQ(Edit("blend")->text(), "filter");
    EXPECT_EQ(panel.findChild<QComboBox*>("brightnessShape")->currentText(), "Step");

    Type("lifeSpread", "0.5");
    auto* shape = panel.findChild<QComboBox*>("opacityShape");
    shape->setFocus();
    QTest::keyClick(shape, Qt::Key_Down);  // Line to In and out
    EXPECT_EQ(doc.Params().tweenShape[TweenOpacity], vexlume::TweenShape::InAndOut);
    EXPECT_EQ(stack.undoText(), "Opacity Shape");
    EXPECT_EQ(doc.Params().spread[EmitLife], 0.5f);
}

// The panel's fields are made when it is first shown: until then the
// effect may change and another layer be chosen, and the panel then shows
// that layer, selected in its list, with its values as they are now.
TEST(EffectPanelFirstShown, ShowsTheLayerChosenBeforeAndItsValuesNow) {
    FakeUiServices ui;
    EffectDocument doc;
    doc.SeedGenerator(7);
    doc.OnNewDocument();
    doc.AddLayer(0);
    QUndoStack stack;
    EffectPanel panel{doc, &stack, nullptr};
    EXPECT_EQ(panel.findChild<QLineEdit*>(), nullptr);
    vexlume::Emitter second = doc.Params(1);
    second.base[EmitSpeed] = 61.0f;
    doc.SetParams(second, 1);
    panel.SetLayer(1);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto* speed = panel.findChild<QAbstractSpinBox*>("speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->findChild<QLineEdit*>()->text(), "61");
    auto* list = panel.findChild<QListWidget*>("layerList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentRow(), 1);
    // Typed into, it changes that layer.
    QLineEdit* edit = speed->findChild<QLineEdit*>();
    speed->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "62");
    EXPECT_EQ(doc.Params(1).base[EmitSpeed], 62.0f);
    EXPECT_NE(doc.Params(0).base[EmitSpeed], 62.0f);
}

}  // namespace
