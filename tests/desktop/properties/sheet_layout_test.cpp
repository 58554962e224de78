// The Properties sheet's pages are built from their layouts: each control
// where its page's layout puts it, its label beside it and giving it the
// focus, the focus order the layout's, driven by real keys (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/document/particle_doc.h"
#include "core/fields/field_table.h"
#include "desktop/fake_ui_services.h"
#include "desktop/properties/properties_command.h"
#include "desktop/properties/property_page.h"
#include "desktop/properties/property_sheet.h"
#include "desktop/properties/sheet_pages.h"

namespace {

using sheet_pages::Arrangement;
using sheet_pages::Block;
using sheet_pages::Cell;
using sheet_pages::CellKind;
using sheet_pages::SheetPage;

class SheetLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { m_doc.OnNewDocument(); }
    void TearDown() override { m_ui.whileDialogRuns = {}; }

    // Runs Edit > Properties and hands each page, shown, to `look`.
    void EachPage(const std::function<void(const SheetPage&, QWidget&)>& look) {
        m_ui.whileDialogRuns =
            vexlume::test::FakeUiServices::As<PropertySheet>([&](PropertySheet& sheet) {
                sheet.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&sheet));
                for (std::size_t tab = 0; tab < sheet_pages::Pages().size(); ++tab) {
                    QTabBar* bar = sheet.Tabs()->tabBar();
                    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                                      bar->tabRect(static_cast<int>(tab)).center());
                    QWidget* page = sheet.Tabs()->currentWidget();
                    const SheetPage& data = *sheet_pages::Pages()[tab];
                    EXPECT_EQ(page->objectName().toStdString(), data.objectName);
                    SCOPED_TRACE(data.title);
                    look(data, *page);
                }
                return int(QDialog::Rejected);
            });
        m_command.OnEditProperties(m_doc);
    }

    vexlume::test::FakeUiServices m_ui;
    EffectDocument m_doc;
    SheetCommand m_command;
};

// The label of the page whose text is `text` and that gives its focus to
// `control`.
QLabel* LabelOf(QWidget& page, const char* text, QWidget* control) {
    for (QLabel* label : page.findChildren<QLabel*>())
        if (label->text() == text && label->buddy() == control) return label;
    return nullptr;
}

// Where the grid that holds `widget` puts it: row, column, row span and
// column span; all -1 when no grid of the page holds it.
std::array<int, 4> GridPlace(QWidget& page, QWidget* widget) {
    for (QGridLayout* grid : page.findChildren<QGridLayout*>()) {
        const int index = grid->indexOf(widget);
        if (index < 0) continue;
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        return {row, column, rowSpan, columnSpan};
    }
    return {-1, -1, -1, -1};
}

// Every control of a layout stands where its cell says, with its label
// before it (in the grid's column before it, left of it in a row, above it
// in a column) giving the focus to it, and with its control number.
TEST_F(SheetLayoutTest, EachCellStandsWhereItsLayoutSays) {
    EachPage([&](const SheetPage& data, QWidget& page) {
        for (const Block& block : data.layout) {
            QWidget* before = nullptr;  // the previous control of a row or column
            for (const Cell& cell : block.cells) {
                if (cell.kind == CellKind::Text) continue;
                SCOPED_TRACE(cell.name);
                auto* control = page.findChild<QWidget*>(cell.name);
                ASSERT_NE(control, nullptr);
                EXPECT_TRUE(control->isVisible());
                EXPECT_EQ(control->accessibleDescription(),
                          cell.id != 0 ? QString("control %1").arg(cell.id) : QString());
                if (*block.title != '\0') {
                    auto* group = qobject_cast<QGroupBox*>(control->parentWidget());
                    ASSERT_NE(group, nullptr);
                    EXPECT_EQ(group->title().toStdString(), block.title);
                }
                if (cell.kind == CellKind::List) {
                    // Left of every other control of its group.
                    for (const Cell& other : block.cells) {
                        if (other.kind == CellKind::Text) continue;
                        auto* beside = page.findChild<QWidget*>(other.name);
                        if (beside != nullptr && beside != control) {
                            EXPECT_LT(control->geometry().right(), beside->geometry().left())
                                << other.name;
                        }
                    }
                    continue;
                }
                QLabel* label = nullptr;
                if (*cell.label != '\0') {
                    label = LabelOf(page, cell.label, control);
                    ASSERT_NE(label, nullptr) << "no label " << cell.label;
                }
                const QRect at(control->mapTo(&page, QPoint()), control->size());
                const QRect labelAt = label != nullptr
                                          ? QRect(label->mapTo(&page, QPoint()), label->size())
                                          : QRect();
                switch (block.arrangement) {
                    case Arrangement::Grid: {
                        const std::array<int, 4> expected{cell.row, cell.column, cell.rowSpan,
                                                          cell.columnSpan};
                        EXPECT_EQ(GridPlace(page, control), expected);
                        if (label != nullptr) {
                            const std::array<int, 4> labelExpected{cell.row, cell.column - 1, 1, 1};
                            EXPECT_EQ(GridPlace(page, label), labelExpected);
                        }
                        break;
                    }
                    case Arrangement::Row:
                        if (label != nullptr) {
                            EXPECT_LT(labelAt.right(), at.left());
                        }
                        if (before != nullptr) {
                            EXPECT_LT(QRect(before->mapTo(&page, QPoint()), before->size()).right(),
                                      label != nullptr ? labelAt.left() : at.left());
                        }
                        break;
                    case Arrangement::Column:
                        if (label != nullptr) {
                            EXPECT_LT(labelAt.bottom(), at.top());
                        }
                        if (before != nullptr) {
                            EXPECT_LT(
                                QRect(before->mapTo(&page, QPoint()), before->size()).bottom(),
                                label != nullptr ? labelAt.top() : at.top());
                        }
                        break;
                }
                before = control;
            }
        }
    });
}

// Tab from a page's first control walks its layout's controls in the
// layout's order, then the ones made for the fields it holds none of.
TEST_F(SheetLayoutTest, TabWalksTheLayoutsOrder) {
    EachPage([&](const SheetPage& data, QWidget& page) {
        QStringList expected;
        for (const Block& block : data.layout)
            for (const Cell& cell : block.cells)
                if (cell.kind != CellKind::Text && cell.tabStop) expected << cell.name;
        if (auto* more = page.findChild<QGroupBox*>("moreGroup")) {
            // In the order they stand.
            QWidgetList others;
            for (QWidget* w : more->findChildren<QWidget*>())
                if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->parentWidget() == more)
                    others << w;
            std::sort(others.begin(), others.end(),
                      [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
            for (QWidget* w : others) expected << w->objectName();
        }
        auto* first = page.findChild<QWidget*>(expected.front());
        first->setFocus(Qt::TabFocusReason);
        QStringList walked{QApplication::focusWidget()->objectName()};
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            // An editable box takes the focus in its edit part.
            if (now->parentWidget() != nullptr && now->parentWidget()->inherits("QComboBox"))
                now = now->parentWidget();
            walked << now->objectName();
        }
        EXPECT_EQ(walked, expected);
    });
}

// A label's mnemonic (Alt and its letter) puts the focus on its control.
TEST_F(SheetLayoutTest, EachMnemonicReachesItsControl) {
    int tried = 0;
    EachPage([&](const SheetPage& data, QWidget& page) {
        for (const Block& block : data.layout)
            for (const Cell& cell : block.cells) {
                const std::string label = cell.label;
                const std::size_t amp = label.find('&');
                if (cell.kind == CellKind::Text || amp == std::string::npos) continue;
                SCOPED_TRACE(cell.name);
                auto* control = page.findChild<QWidget*>(cell.name);
                auto* list = page.findChild<QListWidget*>(data.list);
                QWidget* away = list != nullptr ? static_cast<QWidget*>(list) : &page;
                away->setFocus();
                const QChar letter = QChar(label[amp + 1]).toUpper();
                QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(letter.unicode()),
                                Qt::AltModifier);
                QWidget* focus = QApplication::focusWidget();
                EXPECT_TRUE(focus == control || control->isAncestorOf(focus))
                    << (focus != nullptr ? focus->objectName().toStdString() : "none");
                ++tried;
            }
    });
    EXPECT_GE(tried, 6);  // rise, its shape, the tween's shape, the colour's three
}

// The fields a layout names are the field table's, of the page's section;
// a control shown per entry names one field for each entry of the list.
TEST(SheetLayout, TheLayoutsNameFieldsOfTheirSection) {
    for (const SheetPage* page : sheet_pages::Pages()) {
        SCOPED_TRACE(page->title);
        for (const Block& block : page->layout)
            for (const Cell& cell : block.cells) {
                SCOPED_TRACE(cell.name);
                if (cell.fields.size() > 1) {
                    EXPECT_EQ(cell.fields.size(), page->entries.size());
                }
                for (std::size_t entry = 0; entry < cell.fields.size(); ++entry) {
                    const int index = vexlume::FieldIndex(cell.fields[entry]);
                    ASSERT_GE(index, 0) << cell.fields[entry];
                    const vexlume::FieldInfo& field =
                        vexlume::Fields()[static_cast<std::size_t>(index)];
                    EXPECT_STREQ(field.section, page->section);
                    EXPECT_EQ(sheet_pages::ControlName(field), cell.name);
                    EXPECT_EQ(sheet_pages::FieldOf(cell.name, static_cast<int>(entry)), index);
                }
            }
    }
}

// A field the layouts hold no control of is shown by one of its own; a
// value per tween by the tween's control under the tween's entry.
TEST(SheetLayout, FieldsFindTheirControls) {
    const struct {
        const char* field;
        const char* control;
        int entry;
    } rows[] = {
        {"life", "lifeEdit", -1},          {"axisSpreadY", "spreadEdit", 1},
        {"stretchShape", "shapeCombo", 2}, {"opacityStart", "startEdit", 0},
        {"frames", "framesEdit", -1},      {"area", "areaCombo", -1},
        {"mapFolder", "mapDirEdit", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        const vexlume::FieldInfo& field = vexlume::Field(row.field);
        EXPECT_EQ(sheet_pages::ControlName(field), row.control);
        EXPECT_EQ(sheet_pages::EntryOf(field), row.entry);
        EXPECT_EQ(sheet_pages::FieldOf(row.control, row.entry < 0 ? 0 : row.entry),
                  vexlume::FieldIndex(row.field));
    }
    // Before the list is filled a control per entry shows nothing; the
    // reference line and the lists show no field.
    EXPECT_EQ(sheet_pages::FieldOf("startEdit", -1), -1);
    EXPECT_EQ(sheet_pages::FieldOf("referenceEdit", 0), -1);
    EXPECT_EQ(sheet_pages::FieldOf("tweenList", 0), -1);
}

}  // namespace

namespace {

// A page made from a layout of the test's own.
class MadePage : public PropertyPage {
public:
    explicit MadePage(const SheetPage& page) : PropertyPage(page) { BuildLayout(); }
};

// A read takes the controls its read order names first; the layout's other
// controls follow in the layout's order: the first bad value in that order
// is the one refused, and the controls after it are not read.
TEST(SheetLayout, AReadTakesTheNamedOrderThenTheLayouts) {
    const struct {
        std::vector<const char*> exchange;
        const char* refused;
    } cases[] = {
        {{}, "The effect name cannot contain a blank: the game would not read the shader file."},
        {{"mapDirEdit"},
         "The map folder cannot contain a brace ({): the game would not read the shader file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exchange.size());
        vexlume::test::FakeUiServices ui;
        const SheetPage data{
            "Made",
            "pageMade",
            "Shader",
            {{"Names",
              Arrangement::Column,
              {{.label = "Effect name:", .name = "effectNameEdit", .fields = {"effectName"}},
               {.label = "Map folder:", .name = "mapDirEdit", .fields = {"mapFolder"}}}}},
            c.exchange};
        MadePage page(data);
        page.UpdateData(false);
        page.findChild<QLineEdit*>("effectNameEdit")->setText("my effect");
        page.findChild<QLineEdit*>("mapDirEdit")->setText("a{");
        EXPECT_FALSE(page.UpdateData(true));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text.toStdString(), c.refused);
    }
}

}  // namespace
