// Edit > Properties driven through real key and mouse events (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "core/document/particle_doc.h"
#include "core/fields/field_table.h"
#include "desktop/fake_ui_services.h"
#include "desktop/properties/page_emitter.h"
#include "desktop/properties/page_graphic.h"
#include "desktop/properties/properties_command.h"
#include "desktop/properties/property_sheet.h"
#include "effect_fixtures.h"

namespace {

using namespace vexlume::test;

// Fixture that opens Edit > Properties through the command and drives the open sheet with real key
// and mouse events. FakeUiServices runs a hook in place of the modal loop, and it records every
// message box instead of showing it; `current` points at the sheet only while that hook runs.
class PropertiesTest : public ::testing::Test {
protected:
    // A fresh document supplies the defaults that later checks read back: life 2, spread 10, 10
    // particles and speed 40.
    void SetUp() override { doc.OnNewDocument(); }
    // The hook captures this fixture by reference, so it is cleared once the test is over.
    void TearDown() override { ui.whileDialogRuns = {}; }

    // Runs Edit > Properties with `drive` acting on the open sheet.
    void Run(std::function<void(PropertySheet&)> drive) {
        // `drive` is copied into the hook, and `this` is captured by reference. The hook's return
        // value is the sheet's own result after `drive`: Accepted after OK, Rejected after reject,
        // Cancel or Escape.
        ui.whileDialogRuns =
            vexlume::test::FakeUiServices::As<PropertySheet>([&, drive](PropertySheet& sheet) {
                // Focus checks go through QApplication::focusWidget and keys go to the focused
                // widget, so the sheet must be the active window before `drive` starts.
                sheet.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&sheet));
                // The helpers Control, Type, ClickTab, ClickRow, Ok and Apply all dereference
                // `current`, so they work only inside a `drive`.
                current = &sheet;
                drive(sheet);
                current = nullptr;
                return sheet.result();
            });
        // This returns only after the hook has finished and the sheet has ended. The checks below
        // then run after every sheet, whatever closed it.
        command.OnEditProperties(doc);
        EXPECT_EQ(command.sheet, nullptr);
        EXPECT_EQ(command.pageEmitter, nullptr);
        EXPECT_EQ(command.pageGraphic, nullptr);
        EXPECT_EQ(command.pageShaderFile, nullptr);
    }

    // Looks a control up by object name and returns the first visible match, so a same-named
    // control on a hidden page is passed over. If none is found it records a non-fatal failure and
    // returns null, so a caller that dereferences the result at once will crash.
    template <typename T = QLineEdit>
    T* Control(const char* id) {
        for (T* c : current->findChildren<T*>(id))
            if (c->isVisible()) return c;
        ADD_FAILURE() << "no visible control " << id;
        return nullptr;
    }

    // Replaces an edit's text by typing.
    void Type(const char* id, const QString& text) {
        // The new text goes in as key events, not setText, so the sheet sees user typing: select
        // all, Delete, then one click per character. With empty `text` only the Delete happens,
        // which leaves the edit empty.
        QLineEdit* edit = Control(id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // Clicks the centre of the tab's rectangle on the bar. The switch therefore goes through the
    // sheet's own checks, which can refuse it, rather than through setCurrentIndex.
    void ClickTab(int index) {
        QTabBar* bar = current->Tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    }

    // Clicks the row's centre on the list's viewport. This is where the list takes mouse input,
    // and it assumes the row is scrolled into view.
    void ClickRow(const char* listId, int row) {
        QListWidget* list = Control<QListWidget>(listId);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(row)).center());
    }

    // Ok and Apply press the sheet's real buttons, so the same validation runs as for a user.
    void Ok() { QTest::mouseClick(current->OkButton(), Qt::LeftButton); }
    void Apply() { QTest::mouseClick(current->ApplyButton(), Qt::LeftButton); }

    // The texts of every message recorded since `ui.messages` was last cleared, in the order
    // shown. Most tests compare the whole list, so an extra message fails them.
    QStringList Messages() const {
        QStringList texts;
        for (const auto& m : ui.messages) texts << m.text;
        return texts;
    }

    // Records messages and holds the `whileDialogRuns` and `whileMessageShows` hooks the tests
    // set.
    FakeUiServices ui;
    EffectDocument doc;
    // Holds the sheet and page pointers while a sheet runs; Run checks that all four are null
    // afterwards.
    SheetCommand command;
    PropertySheet* current = nullptr;
};

// Checks the sheet as it opens on a new document: its title, its three tabs, its buttons, and the
// first values shown.
TEST_F(PropertiesTest, SheetHasItsTabsAndButtons) {
    Run([&](PropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), "Properties");
        QStringList tabs;
        for (int i = 0; i < sheet.Tabs()->count(); ++i) tabs << sheet.Tabs()->tabText(i);
        EXPECT_EQ(tabs, QStringList({"Emitter", "Graphic", "Shader"}));
        EXPECT_EQ(sheet.OkButton()->text(), "OK");
        EXPECT_EQ(sheet.CancelButton()->text(), "Cancel");
        // Apply starts disabled because nothing has been typed yet.
        EXPECT_FALSE(sheet.ApplyButton()->isEnabled());
        QStringList buttons;
        // Scans every push button on the sheet, not just the dialog's button box, to be sure there
        // is no Help button.
        for (QPushButton* b : sheet.findChildren<QPushButton*>()) buttons << b->text();
        EXPECT_FALSE(buttons.contains("Help"));
        EXPECT_EQ(Control<QListWidget>("axisList")->currentItem()->text(), "X-Axis");
        EXPECT_EQ(Control("lifeEdit")->text(), "2");
        EXPECT_EQ(Control("spreadEdit")->text(), "10");
        EXPECT_EQ(Control("particlesEdit")->text(), "10");
        // Each drive must end the sheet itself; here reject gives Rejected, so nothing is applied.
        sheet.reject();
    });
}

// One typed value and the message it should raise.
struct FieldCase {
    const char* id;
    const char* text;
    const char* message;  // empty when the value is taken
};

class FieldValidationTest : public PropertiesTest,
                            public ::testing::WithParamInterface<FieldCase> {};

// Types the value, presses OK, and checks either a clean accept or a refusal that keeps the sheet
// open on the bad field.
TEST_P(FieldValidationTest, OkTakesOrRefusesTheValue) {
    const FieldCase& c = GetParam();
    Run([&](PropertySheet& sheet) {
        Type(c.id, c.text);
        Ok();
        // An empty `message` means the value should be taken.
        if (*c.message == 0) {
            EXPECT_TRUE(ui.messages.empty()) << Messages().join("|").toStdString();
            EXPECT_EQ(sheet.result(), QDialog::Accepted);
            return;
        }
        // Exactly one message: the refusal stops at the first bad field and does not go on to
        // report others.
        ASSERT_EQ(Messages(), QStringList({c.message}));
        EXPECT_EQ(ui.messages[0].icon, UiServices::Icon::Warning);
        EXPECT_TRUE(sheet.isVisible());
        // After a refusal the bad edit has the focus and its whole text is selected, ready to be
        // retyped.
        QLineEdit* edit = Control(c.id);
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(edit->selectedText(), edit->text());
        sheet.reject();
    });
    // The document changes only when OK was accepted.
    EXPECT_EQ(doc.IsModified(), *c.message == 0);
}

// The ranges include both ends: life 0 and 60 pass, 60.5 fails. An empty field is "not a number"
// rather than out of range. Particle counts must be whole, 1 to 1000, and blanks around the digits
// are accepted. Negative speeds and spreads pass, as does exponent form such as -1e3. "inf", a
// decimal comma and a hex literal are all refused as not numbers.
INSTANTIATE_TEST_SUITE_P(
    Emitter, FieldValidationTest,
    ::testing::Values(
        FieldCase{"lifeEdit", "60", ""}, FieldCase{"lifeEdit", "0", ""},
        FieldCase{"lifeEdit", "60.5", "Please enter a number between 0 and 60."},
        FieldCase{"lifeEdit", "", "Please enter a number."},
        FieldCase{"particlesEdit", "0", "Please enter an integer between 1 and 1000."},
        FieldCase{"particlesEdit", "12.5", "Please enter an integer."},
        FieldCase{"particlesEdit", " 12 ", ""}, FieldCase{"particlesEdit", "1000", ""},
        FieldCase{"spawnTimeEdit", "1", ""},
        FieldCase{"spawnTimeEdit", "1.01", "Please enter a number between 0 and 1."},
        FieldCase{"spawnTimeSpreadEdit", "0", ""},
        FieldCase{"spawnTimeSpreadEdit", "1.01", "Please enter a number between 0 and 1."},
        FieldCase{"baseEdit", "360", ""},
        FieldCase{"baseEdit", "-1", "Please enter a number between 0 and 360."},
        FieldCase{"spreadEdit", "361", "Please enter a number between 0 and 360."},
        FieldCase{"speedEdit", "-25", ""}, FieldCase{"speedSpreadEdit", "-3", ""},
        FieldCase{"lifeSpreadEdit", "-1e3", ""},
        FieldCase{"speedEdit", "inf", "Please enter a number."},
        FieldCase{"speedEdit", "1,5", "Please enter a number."},
        FieldCase{"speedEdit", "0x10", "Please enter a number."}));

// The sheet shows 0.123456789 as "0.123457", six significant digits. OK then stores the value read
// back from that text, 0.123457, not the original. " 12 " becomes 12, and 12 particles are
// generated.
TEST_F(PropertiesTest, ValuesComeBackAsReadFromTheirText) {
    Edit(doc)->base[EmitSpeed] = 0.123456789f;
    Run([&](PropertySheet&) {
        EXPECT_EQ(Control("speedEdit")->text(), "0.123457");
        Type("particlesEdit", " 12 ");
        Ok();
    });
    EXPECT_EQ(doc.Params().base[EmitSpeed], 0.123457f);
    EXPECT_EQ(doc.Params().particleCount, 12);
    EXPECT_EQ(doc.Particles().size(), 12u);
}

// Three bad fields: base 400, particles 0 and life "abc". They are reported one per OK, in the
// order life, particles, base, and each fix brings the next one to light.
TEST_F(PropertiesTest, TheFirstBadFieldInExchangeOrderIsReported) {
    Run([&](PropertySheet& sheet) {
        Type("baseEdit", "400");
        Type("particlesEdit", "0");
        Type("lifeEdit", "abc");
        Ok();
        EXPECT_EQ(Messages(), QStringList({"Please enter a number."}));
        EXPECT_EQ(QApplication::focusWidget(), Control("lifeEdit"));
        Type("lifeEdit", "3");
        Ok();
        EXPECT_EQ(ui.messages.back().text, "Please enter an integer between 1 and 1000.");
        Type("particlesEdit", "5");
        Ok();
        EXPECT_EQ(ui.messages.back().text, "Please enter a number between 0 and 360.");
        sheet.reject();
    });
    // After reject nothing was written: life keeps its default of 2.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.Params().base[EmitLife], 2.0f);
}

// Each axis keeps its own base and spread. X is changed to 45, Z's defaults (base 0, spread 180)
// are shown, then X's 45 and 10 come back.
TEST_F(PropertiesTest, AxisListKeepsEachAxisValues) {
    Run([&](PropertySheet&) {
        Type("baseEdit", "45");
        ClickRow("axisList", 2);  // Z-Axis
        EXPECT_EQ(Control("baseEdit")->text(), "0");
        EXPECT_EQ(Control("spreadEdit")->text(), "180");
        ClickRow("axisList", 0);
        EXPECT_EQ(Control("baseEdit")->text(), "45");
        EXPECT_EQ(Control("spreadEdit")->text(), "10");
        Ok();
    });
    // OK writes the 45 held for X and leaves Z at 0.
    EXPECT_EQ(doc.Params().rotationBase.x, 45.0f);
    EXPECT_EQ(doc.Params().rotationBase.z, 0.0f);
}

// A bad value in a field shared by all axes (life) blocks the change of axis. The list stays on X
// and the focus moves to life.
TEST_F(PropertiesTest, ABadValueKeepsTheAxisSelected) {
    Run([&](PropertySheet& sheet) {
        Type("lifeEdit", "70");
        ClickRow("axisList", 1);  // Y-Axis
        EXPECT_EQ(Messages(), QStringList({"Please enter a number between 0 and 60."}));
        EXPECT_EQ(Control<QListWidget>("axisList")->currentRow(), 0);
        EXPECT_EQ(QApplication::focusWidget(), Control("lifeEdit"));
        sheet.reject();
    });
}

// A bad spawn time blocks the switch to the Graphic tab, and the sheet stays on page 0.
TEST_F(PropertiesTest, ABadValueKeepsThePage) {
    Run([&](PropertySheet& sheet) {
        Type("spawnTimeEdit", "2");
        ClickTab(1);
        EXPECT_EQ(Messages(), QStringList({"Please enter a number between 0 and 1."}));
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), Control("spawnTimeEdit"));
        sheet.reject();
    });
}

// Tween starts 0.25, 0.5 and 0.75 by index. The list shows names alphabetically, and each row maps
// to its tween through item data. Row 0, brightness, shows index 1's 0.5; row 1, opacity, shows
// index 0's 0.25; row 2, stretch, shows 0.75.
TEST_F(PropertiesTest, TweenListGoesByItemData) {
    {
        auto e = Edit(doc);
        for (int k = 0; k < 3; ++k) e->tweenStart[k] = 0.25f * (k + 1);  // 0.25, 0.5, 0.75
    }
    Run([&](PropertySheet&) {
        ClickTab(1);
        QListWidget* list = Control<QListWidget>("tweenList");
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
        EXPECT_EQ(texts, QStringList({"brightness", "opacity", "stretch"}));
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_EQ(Control("startEdit")->text(), "0.5");  // brightness, index 1
        ClickRow("tweenList", 1);
        EXPECT_EQ(Control("startEdit")->text(), "0.25");
        ClickRow("tweenList", 2);
        EXPECT_EQ(Control("startEdit")->text(), "0.75");
        // The -2 typed for stretch is kept while another row is shown and comes back on return. A
        // negative start is accepted.
        Type("startEdit", "-2");
        ClickRow("tweenList", 0);
        ClickRow("tweenList", 2);
        EXPECT_EQ(Control("startEdit")->text(), "-2");
        Ok();
    });
    EXPECT_EQ(doc.Params().tweenStart[TweenStretch], -2.0f);
    EXPECT_EQ(doc.Params().tweenStart[TweenOpacity], 0.25f);
}

// X, Y and Z bases 11, 22 and 33; a bad life, then a click on "Y-Axis" (or
// the Down key): the message, and the list stays on X with X highlighted,
// so the corrected edits still belong to X.
TEST_F(PropertiesTest, ARefusedListChangeLeavesTheHighlightWithTheEdits) {
    // X, Y and Z bases are 11, 22 and 33. The case is run once with a mouse click and once with
    // the Down key.
    Edit(doc)->rotationBase = Vector3(11, 22, 33);
    for (bool byKey : {false, true}) {
        // Clear the previous round's messages, because the check below compares the whole list.
        ui.messages.clear();
        Run([&](PropertySheet&) {
            QListWidget* list = Control<QListWidget>("axisList");
            Type("lifeEdit", "70");
            if (byKey) {
                list->setFocus();
                QTest::keyClick(list, Qt::Key_Down);
            } else {
                ClickRow("axisList", 1);
            }
            EXPECT_EQ(Messages(), QStringList({"Please enter a number between 0 and 60."}));
            EXPECT_EQ(list->currentRow(), 0);
            ASSERT_EQ(list->selectedItems().size(), 1);
            EXPECT_EQ(list->selectedItems()[0]->text(), "X-Axis");
            EXPECT_EQ(QApplication::focusWidget(), Control("lifeEdit"));
            // The corrected life and the new base 99 go to X, the axis still highlighted. Y and Z
            // stay 22 and 33.
            Type("lifeEdit", "2");
            Type("baseEdit", "99");
            Ok();
        });
        EXPECT_EQ(doc.Params().rotationBase.x, 99.0f) << byKey;
        EXPECT_EQ(doc.Params().rotationBase.y, 22.0f) << byKey;
        EXPECT_EQ(doc.Params().rotationBase.z, 33.0f) << byKey;
        // The first round set X to 99, so the bases are put back before the key round.
        Edit(doc)->rotationBase = Vector3(11, 22, 33);
    }
}

TEST_F(PropertiesTest, ARefusedTweenChangeLeavesTheHighlightWithTheEdits) {
    Run([&](PropertySheet&) {
        ClickTab(1);
        QListWidget* list = Control<QListWidget>("tweenList");
        const QString before = list->currentItem()->text();
        Type("startEdit", "x");
        // Always picks a row other than the current one, so a change is actually requested.
        ClickRow("tweenList", list->currentRow() == 0 ? 1 : 0);
        EXPECT_EQ(Messages(), QStringList({"Please enter a number."}));
        EXPECT_EQ(list->currentItem()->text(), before);
        ASSERT_EQ(list->selectedItems().size(), 1);
        EXPECT_EQ(list->selectedItems()[0]->text(), before);
        EXPECT_EQ(QApplication::focusWidget(), Control("startEdit"));
        // `current` is the same sheet the drive was given.
        current->reject();
    });
}

// While the message about the bad value is up, the user still sees the page
// that holds it: by a click on the tab and by Ctrl+Tab.
TEST_F(PropertiesTest, ARefusedTabSwitchNeverShowsTheOtherPage) {
    // Run once with a click on the tab and once with Ctrl+Tab from the edit.
    for (bool byKey : {false, true}) {
        ui.messages.clear();
        // -1 stays if no message was ever shown.
        int shownWhileMessage = -1;
        // Runs at the moment the message shows and records which page was visible at that time,
        // not after it closes.
        ui.whileMessageShows = [&] { shownWhileMessage = current->Tabs()->currentIndex(); };
        Run([&](PropertySheet& sheet) {
            Type("spawnTimeEdit", "2");
            if (byKey)
                QTest::keyClick(Control("spawnTimeEdit"), Qt::Key_Tab, Qt::ControlModifier);
            else
                ClickTab(1);
            EXPECT_EQ(Messages(), QStringList({"Please enter a number between 0 and 1."}));
            EXPECT_EQ(shownWhileMessage, 0) << byKey;
            EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
            // The Graphic page was never made visible, not even briefly.
            EXPECT_FALSE(sheet.findChild<QWidget*>("pageGraphic")->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), Control("spawnTimeEdit"));
            sheet.reject();
        });
    }
    // The hook captures `shownWhileMessage`, a local of this test, so it must not outlive the
    // test.
    ui.whileMessageShows = nullptr;
}

// On opening, the focus is on the axis list, not on the first edit.
TEST_F(PropertiesTest, TheSheetOpensWithTheFocusOnTheAxisList) {
    Run([&](PropertySheet& sheet) {
        EXPECT_EQ(QApplication::focusWidget(), Control<QListWidget>("axisList"));
        sheet.reject();
    });
}

// The Graphic page reads its fields in its exchange order and reports the
// first bad one, with the focus on it and its text selected.
TEST_F(PropertiesTest, ABadNumberOnTheGraphicPage) {
    // Three bad numbers on the Graphic page. The test does not fix which one comes first in the
    // exchange order; it reads it from the focus.
    Run([&](PropertySheet& sheet) {
        ClickTab(1);
        Type("rotationSpreadEdit", "q");
        Type("endEdit", "y");
        Type("rotationEdit", "z");
        Ok();
        ASSERT_EQ(Messages().size(), 1);
        EXPECT_EQ(Messages()[0], "Please enter a number.");
        QWidget* first = QApplication::focusWidget();
        ASSERT_NE(first, nullptr);
        const QString firstName = first->objectName();
        // The focused widget is taken to be a QLineEdit, and its whole text should be selected.
        EXPECT_EQ(static_cast<QLineEdit*>(first)->selectedText(),
                  static_cast<QLineEdit*>(first)->text());
        // Correcting the first bad field lets OK reach a later one. The second message then puts
        // the focus on a different field.
        Type(firstName.toUtf8().constData(), "1");
        Ok();
        ASSERT_EQ(Messages().size(), 2);
        EXPECT_NE(QApplication::focusWidget()->objectName(), firstName);
        EXPECT_TRUE(sheet.isVisible());
        sheet.reject();
    });
    EXPECT_FALSE(doc.IsModified());
}

// A bad speed with Apply: the message appears and nothing is stored. The speed stays at the
// default 40 and no particles are regenerated, since move.z is unchanged.
TEST_F(PropertiesTest, ApplyWithABadValueChangesNothing) {
    const float before = doc.Particles()[0].move.z;
    Run([&](PropertySheet& sheet) {
        Type("speedEdit", "fast");
        Apply();
        EXPECT_EQ(Messages(), QStringList({"Please enter a number."}));
        EXPECT_TRUE(sheet.isVisible());
        // Apply stays enabled because the typed edits are still pending.
        EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), Control("speedEdit"));
        sheet.reject();
    });
    EXPECT_EQ(doc.Params().base[EmitSpeed], 40.0f);
    EXPECT_EQ(doc.Particles()[0].move.z, before);
    EXPECT_FALSE(doc.IsModified());
}

// Typing in any edit of the Emitter and Graphic pages is a change: Apply
// comes on.
TEST_F(PropertiesTest, EveryEditOfTheEmitterAndGraphicPagesEnablesApply) {
    // Each edit paired with the tab that holds it: 0 is Emitter, 1 is Graphic.
    const std::pair<int, const char*> edits[] = {
        {0, "baseEdit"},          {0, "spreadEdit"},
        {0, "speedEdit"},         {0, "speedSpreadEdit"},
        {0, "lifeEdit"},          {0, "lifeSpreadEdit"},
        {0, "spawnTimeEdit"},     {0, "spawnTimeSpreadEdit"},
        {0, "particlesEdit"},     {0, "riseEdit"},
        {1, "textureEdit"},       {1, "startEdit"},
        {1, "startSpreadEdit"},   {1, "endEdit"},
        {1, "endSpreadEdit"},     {1, "rotationEdit"},
        {1, "rotationSpreadEdit"}};
    // Each edit gets a fresh sheet, so Apply starts disabled every time.
    for (const auto& [tab, name] : edits) {
        Run([&](PropertySheet& sheet) {
            if (tab != 0) ClickTab(tab);
            EXPECT_FALSE(sheet.ApplyButton()->isEnabled()) << name;
            QLineEdit* edit = Control(name);
            edit->setFocus();
            // Appending one character with End then "1" is a single keystroke of typing, enough to
            // enable Apply.
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClicks(edit, "1");
            EXPECT_TRUE(sheet.ApplyButton()->isEnabled()) << name;
            // Reject, so the document stays the same for the next edit.
            sheet.reject();
        });
    }
}

// What the user types in the blend box is the blend mode, letter for letter:
// nothing is completed or respelled. A word the game does not know is
// refused with its message, still showing as typed.
TEST_F(PropertiesTest, ATypedBlendIsKeptAsTypedOrRefused) {
    // Typed blends and whether the game accepts them. Full names in any case and GL factor pairs
    // pass. Partial words such as "fil" or "BL" are refused: typing never completes a prefix.
    const std::pair<const char*, bool> typed[] = {{"ADD", true},
                                                  {"Filter", true},
                                                  {"GL_ONE GL_ZERO", true},
                                                  {"gl_src_alpha gl_one_minus_src_alpha", true},
                                                  {"a", false},
                                                  {"fil", false},
                                                  {"BL", false}};
    for (const auto& [text, valid] : typed) {
        ui.messages.clear();
        const std::string before = doc.Params().blend;
        // Structured bindings are copied in by name, because a lambda cannot capture them directly
        // before C++20.
        Run([&, text = text, valid = valid](PropertySheet& sheet) {
            ClickTab(1);
            QComboBox* blend = Control<QComboBox>("blendCombo");
            blend->lineEdit()->setFocus();
            blend->lineEdit()->selectAll();
            QTest::keyClick(blend->lineEdit(), Qt::Key_Delete);
            QTest::keyClicks(blend->lineEdit(), text);
            EXPECT_EQ(blend->currentText(), text);
            // Return presses OK. For a valid blend the sheet ends accepted here, so only the
            // refused case calls reject.
            QTest::keyClick(blend->lineEdit(), Qt::Key_Return);  // Return is OK
            if (!valid) {
                ASSERT_EQ(Messages().size(), 1) << text;
                EXPECT_TRUE(Messages()[0].startsWith("The blend mode must be add, blend, filter"));
                EXPECT_EQ(blend->currentText(), text);
                EXPECT_TRUE(sheet.isVisible());
                sheet.reject();
            }
        });
        // A valid blend is stored exactly as typed, "ADD" included. A refused one leaves the
        // previous value.
        EXPECT_EQ(doc.Params().blend, valid ? std::string(text) : before) << text;
    }
}

struct TextCase {
    int tab;
    const char* edit;
    std::string text;
    std::string message;
};

// Text the game cannot read is refused like a bad number: the message, then
// the focus on the edit with its text selected; nothing reaches the
// document.
TEST_F(PropertiesTest, TextTheGameCannotReadIsRefused) {
    // Tab 2 is the Shader page and tab 1 the Graphic page. Each text breaks a rule that the
    // message names.
    const TextCase cases[] = {
        {2, "effectNameEdit", "my effect",
         "The effect name cannot contain a blank: the game would not read the shader file."},
        {2, "effectNameEdit", "fire.v2",
         "The effect name cannot contain a dot: the game would cut the shader names at it."},
        {2, "mapDirEdit", "a{",
         "The map folder cannot contain a brace ({): the game would not "
         "read the shader file."},
        {2, "mapDirEdit", "../up",
         "The map folder cannot contain a \"..\" part: the game does "
         "not read paths that leave its folder."},
        {2, "editorImageEdit", "x//y",
         "The editor image cannot contain \"//\": the game would "
         "read the rest of the line as a comment."},
        {2, "mapDirEdit", std::string(50, 'm'),
         "The map folder and the effect name are too long together: the shader names would be "
         "71 characters long, and the game reads at most 63."},
        {1, "textureEdit", "say\"x",
         "The texture cannot contain a quotation mark: the game "
         "would not read the shader file."},
        {1, "textureEdit", "a/*b",
         "The texture cannot contain \"/*\": the game would read the "
         "rest of the file as a comment."},
    };
    for (const TextCase& c : cases) {
        ui.messages.clear();
        Run([&](PropertySheet& sheet) {
            // The Graphic tab is clicked first for every case; for a Shader-page case the Shader
            // tab is clicked after it.
            ClickTab(1);
            if (c.tab == 2) ClickTab(2);
            Type(c.edit, QString::fromStdString(c.text));
            Ok();
            EXPECT_EQ(Messages(), QStringList({QString::fromStdString(c.message)})) << c.edit;
            QLineEdit* edit = Control(c.edit);
            EXPECT_EQ(QApplication::focusWidget(), edit) << c.edit;
            EXPECT_EQ(edit->selectedText(), edit->text());
            EXPECT_TRUE(sheet.isVisible());
            sheet.reject();
        });
        // Nothing reaches the document for any refused text.
        EXPECT_FALSE(doc.IsModified()) << c.edit;
    }
}

// OK without edits, after every page was shown, gives back every byte:
// a Latin-1 name from a Windows file stays Latin-1.
TEST_F(PropertiesTest, UntouchedStringsComeBackByteForByte) {
    // 0xE9 is é in Latin-1, and on its own it is not valid UTF-8.
    Edit(doc)->effectName = "caf\xe9";
    Edit(doc)->texture = "textures/\xe9t\xe9.tga";
    Run([&](PropertySheet&) {
        ClickTab(1);
        ClickTab(2);
        ASSERT_NE(Control("effectNameEdit"), nullptr);
        // The edit shows the Latin-1 byte as é.
        EXPECT_EQ(Control("effectNameEdit")->text(), QString::fromUtf8("caf\u00e9"));
        Ok();
    });
    // OK with nothing typed returns the original bytes, not a UTF-8 re-encoding of what was shown.
    EXPECT_EQ(doc.Params().effectName, "caf\xe9");
    EXPECT_EQ(doc.Params().texture, "textures/\xe9t\xe9.tga");
    // An edited field is written as the user typed it, in UTF-8 (a texture:
    // the effect name takes plain ASCII alone, the game's parser reading
    // other bytes as blanks).
    Run([&](PropertySheet&) {
        ClickTab(1);
        // The é key event carries its text, so the edit receives é as typed input.
        Type("textureEdit", "textures/th");
        QTest::sendKeyEvent(QTest::Click, Control("textureEdit"), Qt::Key_Eacute,
                            QString::fromUtf8("\u00e9"), Qt::NoModifier);
        Ok();
    });
    // A field that was edited is stored as UTF-8: é becomes the two bytes C3 A9.
    EXPECT_EQ(doc.Params().texture, "textures/th\xc3\xa9");
    // The untouched effect name keeps its Latin-1 byte, even though the texture was written in
    // UTF-8.
    EXPECT_EQ(doc.Params().effectName, "caf\xe9");
}

// A texture far too long is refused with its message, never cut to what
// the edit would hold.
TEST_F(PropertiesTest, AVeryLongTextureIsRefusedNotCut) {
    // 40000 characters is more than QLineEdit's default maximum length of 32767. Showing all of
    // them means the edit was given a larger limit, so the length check sees the whole text.
    Edit(doc)->texture = std::string(40000, 't');
    Run([&](PropertySheet& sheet) {
        ClickTab(1);
        EXPECT_EQ(Control("textureEdit")->text().size(), 40000);
        Ok();
        EXPECT_EQ(Messages(),
                  QStringList({"Texture is 40000 characters long: the game reads at most 63."}));
        sheet.reject();
    });
    // The refused texture stays whole in the document.
    EXPECT_EQ(doc.Params().texture, std::string(40000, 't'));
}

// The blend as stored, as shown in the combo box, and as stored again after OK.
struct BlendCase {
    const char* stored;
    const char* shown;
    const char* applied;
};

class BlendTest : public PropertiesTest, public ::testing::WithParamInterface<BlendCase> {};

// Case is folded for display ("ADD" shows as "add"), and a stored prefix shows as the full name
// ("ad" shows as "add"). A GL factor pair is kept as it is. OK then stores what was shown.
TEST_P(BlendTest, PrefixRule) {
    Edit(doc)->blend = GetParam().stored;
    Run([&](PropertySheet&) {
        ClickTab(1);
        EXPECT_EQ(Control<QComboBox>("blendCombo")->currentText(), GetParam().shown);
        Ok();
    });
    EXPECT_EQ(doc.Params().blend, GetParam().applied);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlendTest,
    ::testing::Values(BlendCase{"ADD", "add", "add"}, BlendCase{"ad", "add", "add"},
                      BlendCase{"Filter", "filter", "filter"},
                      BlendCase{"GL_ONE GL_ONE", "GL_ONE GL_ONE", "GL_ONE GL_ONE"},
                      BlendCase{"blend", "blend", "blend"}));

// Only typing enables Apply. Changing rows or tabs, editing on the Shader page, and picking
// "filter" with the Down key all leave it off; typing in the blend's line edit turns it on.
TEST_F(PropertiesTest, ApplyIsEnabledByTypingOnly) {
    Run([&](PropertySheet& sheet) {
        QPushButton* apply = sheet.ApplyButton();
        ClickRow("axisList", 1);
        ClickTab(1);
        ClickTab(2);
        EXPECT_FALSE(apply->isEnabled());
        Type("effectNameEdit", "smoke");  // the Shader page never enables Apply
        EXPECT_FALSE(apply->isEnabled());
        ClickTab(1);
        QComboBox* blend = Control<QComboBox>("blendCombo");
        blend->setFocus();
        QTest::keyClick(blend, Qt::Key_Down);  // picks "filter" from the list
        EXPECT_EQ(blend->currentText(), "filter");
        EXPECT_FALSE(apply->isEnabled());
        blend->lineEdit()->selectAll();
        QTest::keyClicks(blend->lineEdit(), "GL_ONE GL_ONE");
        EXPECT_TRUE(apply->isEnabled());
        // Apply also stores the Shader page's "smoke", even though that edit never enabled Apply,
        // and then Apply turns off again.
        Apply();
        EXPECT_FALSE(apply->isEnabled());
        EXPECT_EQ(doc.Params().blend, "GL_ONE GL_ONE");
        EXPECT_EQ(doc.Params().effectName, "smoke");
        Type("rotationEdit", "15");
        EXPECT_TRUE(apply->isEnabled());
        sheet.reject();
    });
}

// Apply stores speed 99 and announces new particles once. The later 11 is dropped by Escape, but
// the applied 99 stays and the document is marked modified.
TEST_F(PropertiesTest, ApplyThenCancelKeepsWhatWasApplied) {
    int updates = 0;  // new particles told to the views
    // The subscription handle is kept in `changes` for the whole test, and only changes that
    // include particles are counted.
    auto changes = doc.Subscribe([&](const vexlume::EffectChange& change) {
        if (change.Has(vexlume::EffectChange::Particles)) ++updates;
    });
    Run([&](PropertySheet& sheet) {
        Type("speedEdit", "99");
        Apply();
        EXPECT_EQ(doc.Params().base[EmitSpeed], 99.0f);
        EXPECT_EQ(updates, 1);
        EXPECT_TRUE(sheet.isVisible());
        Type("speedEdit", "11");
        QTest::keyClick(&sheet, Qt::Key_Escape);
    });
    EXPECT_EQ(doc.Params().base[EmitSpeed], 99.0f);
    EXPECT_TRUE(doc.IsModified());
}

// OK regenerates even with no edits: the first particle moves and the document becomes modified.
TEST_F(PropertiesTest, OkWithoutEditsStillRegenerates) {
    const float before = doc.Particles()[0].move.x;
    int updates = 0;  // new particles told to the views
    auto changes = doc.Subscribe([&](const vexlume::EffectChange& change) {
        if (change.Has(vexlume::EffectChange::Particles)) ++updates;
    });
    Run([&](PropertySheet&) { Ok(); });
    EXPECT_NE(doc.Particles()[0].move.x, before);
    EXPECT_TRUE(doc.IsModified());
    // Two particle notifications from a single OK.
    EXPECT_EQ(updates, 2);  // the apply notification, then OK once more
}

// With the Graphic page never shown, OK leaves 0.123456789, 1e-9 and "ADD" exactly as they were.
// Once the page and the opacity row have been shown, the value comes back read from its text,
// 0.123457, and the blend comes back as "add".
TEST_F(PropertiesTest, APageNeverShownWritesItsValuesBackUnchanged) {
    Edit(doc)->tweenEnd[TweenOpacity] = 0.123456789f;
    Edit(doc)->base[EmitRotation] = 1.0e-9f;
    Edit(doc)->blend = "ADD";
    Run([&](PropertySheet&) { Ok(); });
    EXPECT_EQ(doc.Params().tweenEnd[TweenOpacity], 0.123456789f);
    EXPECT_EQ(doc.Params().base[EmitRotation], 1.0e-9f);
    EXPECT_EQ(doc.Params().blend, "ADD");

    Run([&](PropertySheet&) {
        ClickTab(1);
        ClickRow("tweenList", 1);  // opacity
        Ok();
    });
    EXPECT_EQ(doc.Params().tweenEnd[TweenOpacity], 0.123457f);
    EXPECT_EQ(doc.Params().blend, "add");
}

// An out-of-range value already in the document (life 100) is shown without complaint when the
// sheet opens. It is refused only on OK, and after reject it is still 100.
TEST_F(PropertiesTest, OutOfRangeDocumentValueIsShownThenRefused) {
    Edit(doc)->base[EmitLife] = 100;
    Run([&](PropertySheet& sheet) {
        EXPECT_EQ(Control("lifeEdit")->text(), "100");
        EXPECT_TRUE(ui.messages.empty());
        Ok();
        EXPECT_EQ(Messages(), QStringList({"Please enter a number between 0 and 60."}));
        sheet.reject();
    });
    EXPECT_EQ(doc.Params().base[EmitLife], 100.0f);
}

// The read-only reference line is "textures/" + map folder + "/" + effect name + "_#", rebuilt on
// each keystroke.
TEST_F(PropertiesTest, ReferenceLineFollowsEveryKeystroke) {
    Run([&](PropertySheet& sheet) {
        ClickTab(2);
        QLineEdit* reference = Control("referenceEdit");
        EXPECT_TRUE(reference->isReadOnly());
        EXPECT_EQ(reference->text(), "textures/mymap/myeffect_#");
        QLineEdit* name = Control("effectNameEdit");
        name->setFocus();
        name->end(false);
        QTest::keyClick(name, Qt::Key_S);
        // "myeffect" plus "s" is 9 characters, so the cursor stays at 9, not reset by the rebuild.
        // Typing at position 2 leaves it at 3.
        EXPECT_EQ(reference->text(), "textures/mymap/myeffects_#");
        EXPECT_EQ(name->cursorPosition(), 9);
        name->setCursorPosition(2);
        QTest::keyClick(name, Qt::Key_X);
        EXPECT_EQ(reference->text(), "textures/mymap/myxeffects_#");
        EXPECT_EQ(name->cursorPosition(), 3);
        Type("mapDirEdit", "");
        // An empty map folder leaves two slashes together. The editor image is not part of the
        // line.
        EXPECT_EQ(reference->text(), "textures//myxeffects_#");
        Type("editorImageEdit", "textures/x/editor.tga");
        EXPECT_EQ(reference->text(), "textures//myxeffects_#");
        // Shader-page edits never enable Apply, but OK still stores all three.
        EXPECT_FALSE(sheet.ApplyButton()->isEnabled());
        Ok();
    });
    EXPECT_EQ(doc.Params().effectName, "myxeffects");
    EXPECT_EQ(doc.Params().mapDir, "");
    EXPECT_EQ(doc.Params().editorImage, "textures/x/editor.tga");
}

// Ends the sheet by OK, Cancel, Escape and closing the window in turn; Run checks after each that
// the command's pointers are null.
TEST_F(PropertiesTest, PointersAreNullWhateverEndsTheSheet) {
    // Run() checks the pointers after each of these.
    Run([&](PropertySheet&) { Ok(); });
    Run([&](PropertySheet& sheet) { QTest::mouseClick(sheet.CancelButton(), Qt::LeftButton); });
    Run([&](PropertySheet& sheet) { QTest::keyClick(&sheet, Qt::Key_Escape); });
    Run([&](PropertySheet& sheet) { sheet.close(); });
}

// Choices made in a previous sheet (Z axis, the Graphic tab, the stretch row) are not carried
// over. The sheet reopens on tab 0, X-Axis and brightness, with the document's current speed of 7.
TEST_F(PropertiesTest, ReopeningShowsTheCurrentValuesFromTheStart) {
    Edit(doc)->base[EmitSpeed] = 7;
    Run([&](PropertySheet&) {
        ClickRow("axisList", 2);
        ClickTab(1);
        ClickRow("tweenList", 2);
        Ok();
    });
    Run([&](PropertySheet& sheet) {
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
        EXPECT_EQ(Control<QListWidget>("axisList")->currentItem()->text(), "X-Axis");
        EXPECT_EQ(Control("speedEdit")->text(), "7");
        ClickTab(1);
        EXPECT_EQ(Control<QListWidget>("tweenList")->currentItem()->text(), "brightness");
        sheet.reject();
    });
}

}  // namespace

namespace {

// Each tween keeps its own shape, chosen from the keyboard in the box beside
// the tween list; the rise and its shape sit on the Emitter page. All come
// back when the sheet opens again.
TEST_F(PropertiesTest, ShapesAndRiseAreChosenPerTweenAndKept) {
    // The rise starts with "In and out", and the Down key moves it to "Smooth in and out".
    Run([&](PropertySheet& sheet) {
        Type("riseEdit", "120");
        QComboBox* riseShape = Control<QComboBox>("riseShapeCombo");
        EXPECT_EQ(riseShape->currentText(), "In and out");
        riseShape->setFocus();
        QTest::keyClick(riseShape, Qt::Key_Down);
        EXPECT_EQ(riseShape->currentText(), "Smooth in and out");
        ClickTab(1);
        QComboBox* shape = Control<QComboBox>("shapeCombo");
        QStringList names;
        for (int i = 0; i < shape->count(); ++i) names << shape->itemText(i);
        EXPECT_EQ(names, QStringList({"Line", "In and out", "Smooth in and out", "Step"}));
        // Opacity starts as "Line".
        ClickRow("tweenList", 1);  // opacity
        EXPECT_EQ(shape->currentText(), "Line");
        // Apply first, so Apply is off before the shape is picked.
        Apply();
        EXPECT_FALSE(sheet.ApplyButton()->isEnabled());
        shape->setFocus();
        // Unlike the blend box, choosing a shape with a key is an edit and enables Apply.
        QTest::keyClick(shape, Qt::Key_Down);
        EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
        ClickRow("tweenList", 2);  // stretch
        EXPECT_EQ(shape->currentText(), "Line");
        shape->setFocus();
        // End selects the last shape in the list, "Step", for stretch. Opacity's "In and out"
        // comes back on its row.
        QTest::keyClick(shape, Qt::Key_End);
        EXPECT_EQ(shape->currentText(), "Step");
        ClickRow("tweenList", 1);
        EXPECT_EQ(shape->currentText(), "In and out");
        Ok();
    });
    EXPECT_EQ(doc.Params().tweenShape[TweenOpacity], vexlume::TweenShape::InAndOut);
    EXPECT_EQ(doc.Params().tweenShape[TweenBrightness], vexlume::TweenShape::Line);
    EXPECT_EQ(doc.Params().tweenShape[TweenStretch], vexlume::TweenShape::Step);
    EXPECT_EQ(doc.Params().rise, 120.0f);
    EXPECT_EQ(doc.Params().riseShape, vexlume::TweenShape::SmoothInAndOut);
    Run([&](PropertySheet& sheet) {
        EXPECT_EQ(Control("riseEdit")->text(), "120");
        EXPECT_EQ(Control<QComboBox>("riseShapeCombo")->currentText(), "Smooth in and out");
        ClickTab(1);
        ClickRow("tweenList", 2);
        EXPECT_EQ(Control<QComboBox>("shapeCombo")->currentText(), "Step");
        // Beyond the game's world: refused with the range.
        ClickTab(0);
        // 70000 is past the range whose message names 65536. The sheet stays open, and after
        // reject the rise is still 120.
        Type("riseEdit", "70000");
        Ok();
        EXPECT_TRUE(sheet.isVisible());
        sheet.reject();
    });
    // `ui.messages` outlives the sheet, so the message is checked after Run.
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_TRUE(ui.messages.back().text.contains("65536")) << ui.messages.back().text.toStdString();
    EXPECT_EQ(doc.Params().rise, 120.0f);
}

}  // namespace

namespace {

// Every field of the three pages says its unit and range; the tween's fields
// follow the tween shown and the blend: opacity under add or filter is
// ignored by the game, and says so.
TEST_F(PropertiesTest, EveryFieldHasItsHelp) {
    // With the blend "add", opacity's help says that the game ignores it.
    Edit(doc)->blend = "add";
    Run([&](PropertySheet& sheet) {
        for (int tab = 0; tab < 3; ++tab) {
            ClickTab(tab);
            QWidget* page = sheet.Tabs()->currentWidget();
            for (QWidget* field : page->findChildren<QWidget*>()) {
                // Only line edits, combo boxes and lists count as fields here.
                const bool editable = qobject_cast<QLineEdit*>(field) != nullptr ||
                                      qobject_cast<QComboBox*>(field) != nullptr ||
                                      qobject_cast<QListWidget*>(field) != nullptr;
                // The line edit inside an editable combo box is skipped; the combo box's own help
                // covers it.
                if (!editable || !field->isVisible() || field->parent()->inherits("QComboBox"))
                    continue;
                EXPECT_FALSE(field->toolTip().isEmpty()) << field->objectName().toStdString();
            }
        }
        ClickTab(0);
        EXPECT_TRUE(Control("speedEdit")->toolTip().contains("Units a second"));
        EXPECT_TRUE(Control("lifeEdit")->toolTip().contains("0 to 60"));
        ClickTab(1);
        ClickRow("tweenList", 1);  // opacity
        EXPECT_TRUE(Control("startEdit")->toolTip().contains("ignores it"))
            << Control("startEdit")->toolTip().toStdString();
        QComboBox* blend = Control<QComboBox>("blendCombo");
        blend->lineEdit()->setFocus();
        blend->lineEdit()->selectAll();
        // Typing "blend" replaces the selected text, and the opacity help updates at once to drop
        // its note.
        QTest::keyClicks(blend->lineEdit(), "blend");
        EXPECT_FALSE(Control("startEdit")->toolTip().contains("ignores it"));
        ClickRow("tweenList", 2);  // stretch
        EXPECT_TRUE(Control("endEdit")->toolTip().contains("above 1 larger"));
        sheet.reject();
    });
}

// The fields of a page's section that its own layout holds none of (the
// emission area on the Emitter page, the frames of a numbered texture on the
// Graphic page) stand below the page's own controls, after them in the
// focus order and in the order of a read; OK applies them, and they are
// refused with the words the panel uses.
TEST_F(PropertiesTest, TheOtherFieldsStandBelowThePagesOwn) {
    // For each section field: its page, the page's own control just before it, a good value, a
    // value out of range, and the message the out-of-range value raises.
    const struct {
        int tab;
        const char* last;  // the page's own control that comes before them
        const char* field;
        const char* typed;
        const char* refused;  // a value past the field's range, and its words
        const char* message;
    } rows[] = {
        {0, "riseShapeCombo", "areaSizeXEdit", "24", "-1",
         "Please enter a number between 0 and 65536."},
        {1, "rotationSpreadEdit", "framesEdit", "8", "9",
         "Please enter an integer between 1 and 8."},
        {1, "rotationSpreadEdit", "startFrameEdit", "0", "9",
         "Please enter an integer between 0 and 8."},
        {1, "rotationSpreadEdit", "frameRateEdit", "12.5", "121",
         "Please enter a number between 0 and 120."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        // A new document for each row, so a value applied for one row does not affect the next.
        doc.OnNewDocument();
        ui.messages.clear();
        Run([&](PropertySheet&) {
            ClickTab(row.tab);
            QWidget* last = Control<QWidget>(row.last);
            QLineEdit* field = Control(row.field);
            ASSERT_NE(field, nullptr);
            // The field sits lower on the sheet than the page's last control; both positions are
            // mapped into the sheet's coordinates.
            EXPECT_GT(field->mapTo(current, QPoint()).y(), last->mapTo(current, QPoint()).y());
            // Tab goes on from the page's own controls into them.
            QWidget* next = last->nextInFocusChain();
            while (next != nullptr && (next->focusPolicy() & Qt::TabFocus) == 0)
                next = next->nextInFocusChain();
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->parentWidget()->objectName(), "moreGroup");
            Type(row.field, row.refused);
            Ok();
            ASSERT_TRUE(current->isVisible());
            EXPECT_EQ(Messages(), QStringList({row.message}));
            EXPECT_TRUE(field->hasFocus());
            Type(row.field, row.typed);
            Ok();
        });
        // The field's name without its "Edit" suffix is its key in the field table: "framesEdit"
        // gives "frames". The stored value is then read back as text and must equal what was
        // typed, such as "12.5".
        const int index = vexlume::FieldIndex(std::string(row.field).substr(
            0, std::string(row.field).size() - std::string("Edit").size()));
        ASSERT_GE(index, 0);
        EXPECT_EQ(vexlume::FieldText(doc.Params(), index), row.typed);
    }
}

// The emission area is chosen from its list; the choice is an edit (Apply
// is enabled) and OK applies it.
TEST_F(PropertiesTest, TheEmissionAreaIsChosenOnTheEmitterPage) {
    // The area starts as "Point". The Down key picks "Box", which enables Apply, and OK stores
    // AreaShape::Box.
    Run([&](PropertySheet&) {
        auto* area = Control<QComboBox>("areaCombo");
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->currentText(), "Point");
        area->setFocus();
        QTest::keyClick(area, Qt::Key_Down);  // Point to Box
        EXPECT_TRUE(current->ApplyButton()->isEnabled());
        Ok();
    });
    EXPECT_EQ(doc.Params().area, vexlume::AreaShape::Box);
}

}  // namespace
