// Every typed field of the emitter, through both of its editors: the
// Properties sheet (typed, then OK) and the Effect panel (typed). For each
// text the two take or refuse it alike, with the same words; a text every
// editor must take, or must refuse, is said by the field's kind here, not
// by asking the table. The tooltips on both name the field's unit.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QUndoStack>
#include <cstring>
#include <optional>

#include "core/document/particle_doc.h"
#include "core/fields/field_table.h"
#include "desktop/fake_ui_services.h"
#include "desktop/panel/effect_panel.h"
#include "desktop/properties/properties_command.h"
#include "desktop/properties/property_sheet.h"
#include "desktop/properties/sheet_pages.h"

namespace {

using vexlume::FieldInfo;
using vexlume::FieldKind;
using vexlume::test::FakeUiServices;

// Tooltips may be rich text; this keeps only the words a user reads, so a search for a unit name
// is not thrown off by tags.
QString Plain(const QString& toolTip) {
    return QTextDocumentFragment::fromHtml(toolTip).toPlainText();
}

// What an editor made of a text: taken, or refused with these words.
struct Outcome {
    bool refused = false;
    std::string message;
    // Two outcomes agree only if both are taken, or both refused with the very same words; a
    // refusal with different wording counts as a mismatch.
    bool operator==(const Outcome&) const = default;
};

// Lets gtest print an outcome in a failed expectation as "taken" or "refused: " and the message.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << (o.refused ? "refused: " + o.message : std::string("taken"));
}

// A text and whether every editor must take it (true), refuse it (false),
// or either, as long as both agree (nothing).
struct Try {
    std::string text;
    // Empty means the editors may go either way, as long as the sheet and the panel agree.
    std::optional<bool> taken;
};

std::string Number(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// Builds the texts to type for one field, chosen by its kind; texts whose fate depends on the
// field's own rules are left open (nullopt).
std::vector<Try> TextsFor(const FieldInfo& field) {
    switch (field.kind) {
        case FieldKind::Number: {
            std::vector<Try> tries = {
                {"fast", false}, {"1,5", false}, {"0x10", false}, {"inf", false}, {"", false}};
            // For a range of 0 to 60 this adds "0", "60" and "30" as taken, and "-0.5" and "61" as
            // refused.
            if (field.ranged) {
                tries.push_back({Number(field.low), true});
                tries.push_back({Number(field.high), true});
                tries.push_back({Number((field.low + field.high) / 2), true});
                tries.push_back({Number(field.low - 0.5), false});
                tries.push_back({Number(field.high + 1), false});
            } else {
                tries.push_back({"-25.5", true});
                tries.push_back({"1e3", true});
                tries.push_back({"0", true});
            }
            return tries;
        }
        // Whole numbers only: for the particles, "1" and "1000" are taken, "0", "1001" and "2.5"
        // are refused.
        case FieldKind::Count:  // the particles, 1 to 1000; the frames, 1 to 8
            return {{Number(field.low), true},
                    {Number(field.high), true},
                    {Number(field.low - 1), false},
                    {Number(field.high + 1), false},
                    {"2.5", false},
                    {"x", false},
                    {"", false}};
        // A named mode or a pair of factors is taken; a single factor is refused; an empty field
        // is left to the editors.
        case FieldKind::Blend:
            return {{"add", true},           {"filter", true},
                    {"GL_ONE GL_ONE", true}, {"GL_DST_COLOR GL_SRC_ALPHA", true},
                    {"lighten", false},      {"GL_ONE", false},
                    {"", std::nullopt}};
        // Only the frame list takes a blank; every other text field must refuse "a b".
        case FieldKind::Text:  // the effect name is one word, the others paths
            return {{field.gameField == vexlume::EffectField::EffectName ? "sparks_2"
                                                                         : "textures/fx/spark",
                     true},
                    // Blanks part a list of frames' names.
                    {"a b", std::string_view(field.id) == "frameList"},
                    {"x{y", false},
                    {"a/../b", false},
                    {"quote\"d", std::nullopt},
                    {"", std::nullopt},
                    {std::string(70, 'n'), std::nullopt}};
        case FieldKind::Colour:
            return {{"255 128 0", true},
                    {"#00ff7f", true},
                    {"256 0 0", false},
                    {"red", false},
                    {"", false}};
        // These kinds yield no texts, so the loops over them type nothing.
        case FieldKind::Shape:
        case FieldKind::Area:
            return {};  // chosen from a list, never typed
    }
    // Reached only for a kind value outside the listed cases.
    return {};
}

// The sheet's tab index for the field's section; any section other than Emitter and Graphic maps
// to the third tab.
int TabOf(const FieldInfo& field) {
    if (std::strcmp(field.section, "Emitter") == 0) return 0;
    if (std::strcmp(field.section, "Graphic") == 0) return 1;
    return 2;
}

class FieldTableUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.OnNewDocument();
        // Starts each test from an unmodified document.
        doc.SetModifiedFlag(false);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    // Drops the last sheet script, whose lambda holds references to the locals of an InSheet call.
    void TearDown() override { ui.whileDialogRuns = {}; }

    template <typename T = QWidget>
    T* Visible(QWidget* in, const char* name) {
        for (T* c : in->findChildren<T*>(name))
            if (c->isVisible()) return c;
        return nullptr;
    }

    // A new effect; for an area's size, with an area that has one (the
    // panel takes no size for a point).
    void Fresh(const FieldInfo& field) {
        doc.OnNewDocument();
        // A prefix test: fields whose id does not begin with "areaSize" keep the new effect as it
        // is.
        if (std::string(field.id).rfind("areaSize", 0) != 0) return;
        vexlume::Emitter box = doc.Params();
        box.area = vexlume::AreaShape::Box;
        doc.SetParams(box);
    }

    // The sheet's control for the field, its page and list entry chosen.
    QLineEdit* SheetEdit(PropertySheet& sheet, const FieldInfo& field) {
        QTabBar* bar = sheet.Tabs()->tabBar();
        // A real click on the tab's centre, so the sheet switches pages as it would for a user.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(TabOf(field)).center());
        // A negative entry means the field is not on a list; otherwise the list row whose user
        // data equals the entry is clicked, on the axis list for the first tab and the tween list
        // elsewhere.
        const int entry = sheet_pages::EntryOf(field);
        if (entry >= 0) {
            auto* list = Visible<QListWidget>(&sheet, TabOf(field) == 0 ? "axisList" : "tweenList");
            EXPECT_NE(list, nullptr) << field.id;
            if (list == nullptr) return nullptr;
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->data(Qt::UserRole).toInt() == entry)
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                      list->visualItemRect(list->item(row)).center());
        }
        const std::string name = sheet_pages::ControlName(field);
        // A blend is typed into an editable combo box, so its inner line edit is returned.
        if (field.kind == FieldKind::Blend) {
            auto* combo = Visible<QComboBox>(&sheet, name.c_str());
            return combo != nullptr ? combo->lineEdit() : nullptr;
        }
        return Visible<QLineEdit>(&sheet, name.c_str());
    }

    // Opens the sheet through the Properties command; the fake UI then runs this script while the
    // sheet is up. A sheet still visible after OK refused the text, and exactly one message is
    // expected.
    Outcome InSheet(const FieldInfo& field, const std::string& text, QString* toolTip = nullptr) {
        Fresh(field);
        ui.messages.clear();
        Outcome outcome;
        ui.whileDialogRuns =
            vexlume::test::FakeUiServices::As<PropertySheet>([&](PropertySheet& sheet) {
                sheet.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&sheet));
                QLineEdit* edit = SheetEdit(sheet, field);
                EXPECT_NE(edit, nullptr) << field.id;
                if (edit == nullptr) return static_cast<int>(QDialog::Rejected);
                // For a blend the tooltip sits on the combo box, the line edit's parent.
                if (toolTip != nullptr)
                    *toolTip = Plain(
                        (field.kind == FieldKind::Blend ? edit->parentWidget() : edit)->toolTip());
                edit->setFocus();
                edit->selectAll();
                // Select all and Delete empty the field first, so an empty text leaves it blank
                // and any other text replaces the old value.
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClicks(edit, QString::fromStdString(text));
                QTest::mouseClick(sheet.OkButton(), Qt::LeftButton);
                if (sheet.isVisible()) {
                    EXPECT_EQ(ui.messages.size(), 1u) << field.id;
                    if (!ui.messages.empty()) {
                        outcome.refused = true;
                        outcome.message = ui.messages[0].text.toStdString();
                    }
                    // Closes a refusing sheet, so its result is Rejected and nothing is applied.
                    sheet.reject();
                } else {
                    EXPECT_TRUE(ui.messages.empty()) << field.id << " " << text;
                }
                return sheet.result();
            });
        command.OnEditProperties(doc);
        return outcome;
    }

    // Finds the line edit the user types into: the spin box's inner one, the combo box's, or the
    // widget itself; null for any other widget.
    QLineEdit* PanelEdit(const FieldInfo& field) {
        auto* widget = panel.findChild<QWidget*>(field.id);
        if (widget == nullptr) return nullptr;
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
            return spin->findChild<QLineEdit*>();
        if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->lineEdit();
        return qobject_cast<QLineEdit*>(widget);
    }

    Outcome InPanel(const FieldInfo& field, const std::string& text) {
        Fresh(field);
        QLineEdit* edit = PanelEdit(field);
        EXPECT_NE(edit, nullptr) << field.id;
        // After the failed expectation this returns a default outcome, which reads as taken.
        if (edit == nullptr) return {};
        panel.findChild<QWidget*>(field.id)->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromStdString(text));
        Outcome outcome;
        // The panel's verdict is read while the typed text is still in the field, before Escape
        // ends the edit.
        const QString problem = panel.Problem(field.id);
        outcome.refused = !problem.isEmpty();
        outcome.message = problem.toStdString();
        QTest::keyClick(edit, Qt::Key_Escape);
        return outcome;
    }

    FakeUiServices ui;
    EffectDocument doc;
    QUndoStack stack;
    EffectPanel panel{doc, &stack, nullptr};
    SheetCommand command;
};

TEST_F(FieldTableUiTest, TheSheetAndThePanelTakeAndRefuseTheSameTexts) {
    int typed = 0;
    for (const FieldInfo& field : vexlume::Fields()) {
        for (const Try& t : TextsFor(field)) {
            SCOPED_TRACE(std::string(field.id) + " \"" + t.text + "\"");
            const Outcome sheet = InSheet(field, t.text);
            const Outcome panelSays = InPanel(field, t.text);
            EXPECT_EQ(sheet, panelSays);
            // Where the kind fixes the answer, the sheet's outcome must also match it; the panel
            // is already held to the sheet by the line above.
            if (t.taken) {
                EXPECT_EQ(!sheet.refused, *t.taken) << sheet;
            }
            ++typed;
        }
    }
    // A floor on the tries, so an empty field table or a skipped kind cannot pass unnoticed.
    EXPECT_GT(typed, 150);  // every typed field was reached
}

// The words of a range refusal hold the range's own numbers.
TEST_F(FieldTableUiTest, ARangeRefusalSaysTheRange) {
    const struct {
        const char* id;
        const char* text;
        const char* message;
    } rows[] = {
        {"life", "60.5", "Please enter a number between 0 and 60."},
        {"axisSpreadY", "400", "Please enter a number between 0 and 360."},
        {"spawnTimeSpread", "-0.5", "Please enter a number between 0 and 1."},
        {"particles", "1001", "Please enter an integer between 1 and 1000."},
        {"rise", "70000", "Please enter a number between -65536 and 65536."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const FieldInfo& field = vexlume::Field(row.id);
        // Each row is checked in the sheet and in the panel with the same expected words.
        EXPECT_EQ(InSheet(field, row.text), (Outcome{true, row.message}));
        EXPECT_EQ(InPanel(field, row.text), (Outcome{true, row.message}));
    }
}

// A field with a unit says it, in words, on both editors.
TEST_F(FieldTableUiTest, TheTooltipsNameTheUnit) {
    int withUnit = 0;
    for (const FieldInfo& field : vexlume::Fields()) {
        // Fields with an empty unit name are skipped.
        if (*field.unitName == 0) continue;
        if (field.kind == FieldKind::Shape || field.kind == FieldKind::Area) continue;
        SCOPED_TRACE(field.id);
        QString sheetTip;
        // An empty text opens the sheet only to read the tooltip; the outcome is ignored.
        InSheet(field, "", &sheetTip);
        EXPECT_TRUE(sheetTip.contains(field.unitName, Qt::CaseInsensitive))
            << sheetTip.toStdString();
        const QString panelTip = Plain(panel.findChild<QWidget*>(field.id)->toolTip());
        EXPECT_TRUE(panelTip.contains(field.unitName, Qt::CaseInsensitive))
            << panelTip.toStdString();
        ++withUnit;
    }
    // At least 12 fields with a unit must have been checked.
    EXPECT_GE(withUnit, 12);
    // The ones a reader expects.
    for (const char* id : {"life", "speed", "axisBaseX", "rise"})
        EXPECT_STRNE(vexlume::Field(id).unitName, "") << id;
}

}  // namespace
