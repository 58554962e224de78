// File > Export > Into Map... with its dialogs answered by real events
// (offscreen).
#include "desktop/export/export_commands.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "core/document/particle_doc.h"
#include "core/intomap/effect_group.h"
#include "desktop/export/map_settings.h"
#include "desktop/fake_ui_services.h"
#include "effect_fixtures.h"
#include "test_support.h"

namespace {

using namespace vexlume::test;

class MapCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.OnNewDocument();
        map_settings::SetEmitterOrigin({0, 0, 0});
        commands.SetStatusReporter([this](const QString& text) { status << text; });
    }
    void TearDown() override { map_settings::SetEmitterOrigin({0, 0, 0}); }

    // Types the point into the dialog's fields and presses OK.
    void AnswerPoint(const QStringList& typed) {
        ui.whileDialogRuns = [this, typed](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), "intoMapDialog");
            const char* names[3] = {"originX", "originY", "originZ"};
            for (int k = 0; k < 3; ++k) {
                auto* field = dialog.findChild<QLineEdit*>(names[k]);
                shownPoint << field->text();
                field->selectAll();
                QTest::keyClicks(field, typed[k]);
            }
            QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
            if (dialog.result() != QDialog::Accepted)
                QTest::mouseClick(dialog.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
            return dialog.result();
        };
    }

    TempDir dir;
    FakeUiServices ui;
    EffectDocument doc;
    QWidget window;
    ExportCommands commands{doc, &window};
    QStringList status;
    QStringList shownPoint;
};

TEST_F(MapCommandsTest, IntoMapPutsTheGroupWhereTypedAndRemembersThePoint) {
    WriteBytes(dir / "room.map", kRoom);
    AnswerPoint({"256", "-32", "12.5"});
    ui.paths = {QString::fromStdString(dir / "room.map")};
    commands.RunExport(vexlume::CommandKind::Into);
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].text.toStdString();
    const double at[3] = {256, -32, 12.5};
    const std::string group = vexlume::EffectGroupText(
        doc.GetEffect(), vexlume::BrushPlacement::EmitterAt(vexlume::BrushFormat::Primitives, at));
    EXPECT_EQ(ReadBytes(dir / "room.map"), kRoom + group + "\r\n");
    EXPECT_EQ(ui.lastFilters, QStringList({"Map Files (*.map)", "All files (*.*)"}));
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(status[0].startsWith("Put the effect's group of 10 brushes (brush primitives)"));

    // The next time the dialog starts at that point, and the group is
    // replaced, not added again.
    AnswerPoint({"256", "-32", "12.5"});
    ui.paths = {QString::fromStdString(dir / "room.map")};
    commands.RunExport(vexlume::CommandKind::Into);
    EXPECT_EQ(shownPoint.mid(3), QStringList({"256", "-32", "12.5"}));
    EXPECT_EQ(ui.lastStartFolder, QString::fromStdString(dir.path().string()));
    EXPECT_EQ(ReadBytes(dir / "room.map"), kRoom + group + "\r\n");
    EXPECT_TRUE(status.back().startsWith("Replaced the effect's group"));
}

// A point typed with a fraction is shown again as typed, in the dialog and
// in the status line, not as the many digits of its double.
TEST_F(MapCommandsTest, ThePointIsShownAsTyped) {
    WriteBytes(dir / "room.map", kRoom);
    for (int round = 0; round < 2; ++round) {
        AnswerPoint({"0.1", "-32.3", "1e-3"});
        ui.paths = {QString::fromStdString(dir / "room.map")};
        commands.RunExport(vexlume::CommandKind::Into);
    }
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].text.toStdString();
    EXPECT_EQ(shownPoint.mid(3), QStringList({"0.1", "-32.3", "0.001"}));
    EXPECT_TRUE(status.back().endsWith("the emitter at 0.1 -32.3 0.001."))
        << status.back().toStdString();
}

TEST_F(MapCommandsTest, ABadPointOrADamagedMapWritesNothing) {
    const std::string damaged = "{\n\"classname\" \"worldspawn\"\n{\n( 0 0 0 )\n";
    WriteBytes(dir / "damaged.map", damaged);
    // A point that is no number, or out of the map's reach, is not taken:
    // OK beeps, Cancel ends it. The toolkit reads "nan" as a number.
    ui.paths = {QString::fromStdString(dir / "damaged.map")};
    int beeps = 0;
    for (const char* bad : {"far", "nan", "1e9", "-inf"}) {
        SCOPED_TRACE(bad);
        AnswerPoint({"12", bad, "0"});
        commands.RunExport(vexlume::CommandKind::Into);
        EXPECT_EQ(ui.beeps, ++beeps);
        EXPECT_EQ(ui.paths.size(), 1u);  // no map was asked for
    }

    AnswerPoint({"12", "0", "0"});
    commands.RunExport(vexlume::CommandKind::Into);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, UiServices::Icon::Stop);
    EXPECT_TRUE(ui.messages[0].text.contains(
        "cannot take the effect: line 5: the map ends where ( of a side's point"))
        << ui.messages[0].text.toStdString();
    EXPECT_TRUE(ui.messages[0].text.endsWith("The map was left as it was."));
    EXPECT_EQ(ReadBytes(dir / "damaged.map"), damaged);
    EXPECT_TRUE(status.isEmpty());
}

}  // namespace
