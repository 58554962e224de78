// The colour and frame fields of the Effect panel and the sheet: typed,
// picked with the colour dialog, undone, each by real keys and clicks.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include "core/document/particle_doc.h"
#include "core/flipbook/flipbook.h"
#include "desktop/fake_ui_services.h"
#include "desktop/panel/effect_panel.h"
#include "desktop/properties/properties_command.h"
#include "desktop/properties/property_sheet.h"

namespace {

using vexlume::test::FakeUiServices;

// The colour dialog's own HTML field typed into, then its OK.
int PickInDialog(QColorDialog& dialog, const QString& html) {
    QLineEdit* field = nullptr;
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        if (edit->text().startsWith('#')) field = edit;
    EXPECT_NE(field, nullptr);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    EXPECT_NE(buttons, nullptr);
    if (field == nullptr || buttons == nullptr) return QDialog::Rejected;
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, html);
    QTest::keyClick(field, Qt::Key_Tab);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    return dialog.result();
}

class ColourFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.OnNewDocument();
        doc.SetModifiedFlag(false);
        QObject::connect(&panel, &EffectPanel::UndoRequested, &stack, &QUndoStack::undo);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    void TearDown() override { ui.whileDialogRuns = {}; }
    QLineEdit* Edit(const char* id) { return panel.findChild<QLineEdit*>(id); }
    vexlume::Rgb Start() const { return doc.Params(0).colourStart; }

    FakeUiServices ui;
    EffectDocument doc;
    QUndoStack stack;
    EffectPanel panel{doc, &stack, nullptr};
};

TEST_F(ColourFieldTest, ATypedColourIsOneStepThatUndoes) {
    QLineEdit* edit = Edit("colourStart");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "255 255 255");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "#ff8000");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(Start() == (vexlume::Rgb{255, 128, 0}));
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.text(0), "Colour at Birth");
    // The layer's row shows its colours: orange beside white.
    auto* layers = panel.findChild<QListWidget*>();
    ASSERT_NE(layers, nullptr);
    const QImage swatch = layers->item(0)->icon().pixmap(16, 16).toImage();
    ASSERT_FALSE(swatch.isNull());
    EXPECT_EQ(swatch.pixelColor(2, 8), QColor(255, 128, 0));
    EXPECT_EQ(swatch.pixelColor(13, 8), QColor(255, 255, 255));
    // A text that is no colour is refused and marked, not applied.
    edit->selectAll();
    QTest::keyClicks(edit, "300 0 0");
    EXPECT_FALSE(panel.Problem("colourStart").isEmpty());
    EXPECT_TRUE(Start() == (vexlume::Rgb{255, 128, 0}));
    QTest::keyClick(edit, Qt::Key_Escape);
    // Ctrl+Z in the field is the effect's undo.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Start() == vexlume::kWhite);
    EXPECT_EQ(edit->text(), "255 255 255");
    EXPECT_TRUE(layers->item(0)->icon().isNull());  // the texture's own colours again
}

TEST_F(ColourFieldTest, APickedColourIsOneStepThatUndoes) {
    auto* pick = panel.findChild<QToolButton*>("colourEndPick");
    ASSERT_NE(pick, nullptr);
    bool shown = false;
    ui.whileDialogRuns = FakeUiServices::As<QColorDialog>([&](QColorDialog& dialog) {
        shown = true;
        EXPECT_EQ(dialog.currentColor(), QColor(255, 255, 255));
        return PickInDialog(dialog, "#2050c0");
    });
    QTest::mouseClick(pick, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(doc.Params(0).colourEnd == (vexlume::Rgb{32, 80, 192}));
    EXPECT_EQ(Edit("colourEnd")->text(), "32 80 192");
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.text(0), "Colour at End");
    stack.undo();
    EXPECT_TRUE(doc.Params(0).colourEnd == vexlume::kWhite);
    // A picker cancelled changes nothing.
    ui.whileDialogRuns = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
    QTest::mouseClick(pick, Qt::LeftButton);
    EXPECT_TRUE(doc.Params(0).colourEnd == vexlume::kWhite);
    EXPECT_EQ(stack.index(), 0);
}

// A flipbook chosen by its numbered name and its count, typed in the panel.
TEST_F(ColourFieldTest, AFlipbookIsChosenByItsNumberedName) {
    QLineEdit* texture = Edit("texture");
    ASSERT_NE(texture, nullptr);
    texture->setFocus();
    texture->selectAll();
    QTest::keyClicks(texture, "textures/sfx/flame%d.tga");
    QTest::keyClick(texture, Qt::Key_Return);
    EXPECT_EQ(doc.Params(0).texture, "textures/sfx/flame%d.tga");
    auto* frames = panel.findChild<QWidget*>("frames");
    ASSERT_NE(frames, nullptr);
    QLineEdit* count = frames->findChild<QLineEdit*>();
    ASSERT_NE(count, nullptr);
    frames->setFocus();
    count->selectAll();
    QTest::keyClicks(count, "9");  // more than the game shows
    EXPECT_FALSE(panel.Problem("frames").isEmpty());
    count->selectAll();
    QTest::keyClicks(count, "8");
    QTest::keyClick(count, Qt::Key_Return);
    EXPECT_EQ(doc.Params(0).frames, 8);
    EXPECT_EQ(vexlume::FrameNames(doc.Params(0)).back(), "textures/sfx/flame8.tga");
    // The field says how births meet the frames.
    EXPECT_TRUE(frames->toolTip().contains("up to one frame")) << frames->toolTip().toStdString();
    EXPECT_EQ(stack.count(), 2);
}

// The Properties sheet's Graphic page: a colour typed, another picked, the
// shape chosen; OK makes them the effect's in one step.
TEST_F(ColourFieldTest, TheSheetTakesATypedAndAPickedColour) {
    SheetCommand command;
    ui.whileDialogRuns = [](QDialog& dialog) {
        if (auto* colour = qobject_cast<QColorDialog*>(&dialog))
            return PickInDialog(*colour, "#40a0ff");
        auto& sheet = static_cast<PropertySheet&>(dialog);
        QTabBar* bar = sheet.Tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        auto* start = sheet.findChild<QLineEdit*>("colourStartEdit");
        auto* pickEnd = sheet.findChild<QToolButton*>("colourEndPickButton");
        auto* shape = sheet.findChild<QComboBox*>("colourShapeCombo");
        EXPECT_TRUE(start && pickEnd && shape);
        if (!(start && pickEnd && shape)) return static_cast<int>(QDialog::Rejected);
        EXPECT_EQ(start->text(), "255 255 255");
        start->setFocus();
        start->selectAll();
        QTest::keyClicks(start, "255, 200, 0");
        QTest::mouseClick(pickEnd, Qt::LeftButton);
        EXPECT_EQ(sheet.findChild<QLineEdit*>("colourEndEdit")->text(), "64 160 255");
        shape->setFocus();
        QTest::keyClick(shape, Qt::Key_Down);  // In and out
        QTest::mouseClick(sheet.OkButton(), Qt::LeftButton);
        return sheet.result();
    };
    command.OnEditProperties(doc);
    EXPECT_TRUE(doc.Params(0).colourStart == (vexlume::Rgb{255, 200, 0}));
    EXPECT_TRUE(doc.Params(0).colourEnd == (vexlume::Rgb{64, 160, 255}));
    EXPECT_EQ(doc.Params(0).colourShape, vexlume::TweenShape::InAndOut);
}

}  // namespace

namespace {

// A layer switched to streaks in the panel by typing their length; out of
// range refused; undone to squares again.
TEST_F(ColourFieldTest, ALayerIsSwitchedToStreaks) {
    auto* streak = panel.findChild<QWidget*>("streak");
    ASSERT_NE(streak, nullptr);
    QLineEdit* length = streak->findChild<QLineEdit*>();
    ASSERT_NE(length, nullptr);
    streak->setFocus();
    length->selectAll();
    QTest::keyClicks(length, "65");  // longer than the panel takes
    EXPECT_FALSE(panel.Problem("streak").isEmpty());
    length->selectAll();
    QTest::keyClicks(length, "4");
    QTest::keyClick(length, Qt::Key_Return);
    EXPECT_EQ(doc.Params(0).streak, 4.0f);
    EXPECT_TRUE(streak->toolTip().contains("along its straight path"))
        << streak->toolTip().toStdString();
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.text(0), "Streak Length");
    stack.undo();
    EXPECT_EQ(doc.Params(0).streak, 0.0f);
}

}  // namespace

namespace {

// A flipbook typed as a list of frames: a tenth frame refused, the list
// taken with Return and shown in turn by its names.
TEST_F(ColourFieldTest, AFlipbookIsTypedAsAListOfFrames) {
    QLineEdit* list = Edit("frameList");
    ASSERT_NE(list, nullptr);
    list->setFocus();
    QString nine;
    for (int i = 1; i <= 9; ++i) nine += QString("textures/sfx/flame%1.tga ").arg(i);
    QTest::keyClicks(list, nine);
    EXPECT_FALSE(panel.Problem("frameList").isEmpty());
    list->selectAll();
    QTest::keyClicks(list, "textures/sfx/flame1.tga textures/sfx/flame3.tga");
    EXPECT_TRUE(panel.Problem("frameList").isEmpty());
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(doc.Params(0).frameList, "textures/sfx/flame1.tga textures/sfx/flame3.tga");
    EXPECT_EQ(vexlume::FrameNames(doc.Params(0)),
              (std::vector<std::string>{"textures/sfx/flame1.tga", "textures/sfx/flame3.tga"}));
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.text(0), "Frame List");
    stack.undo();
    EXPECT_TRUE(doc.Params(0).frameList.empty());
}

}  // namespace
