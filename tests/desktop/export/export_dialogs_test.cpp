// Every export of File > Export run the one way, by its kind: its options
// dialog answered by real clicks (offscreen), its file dialog, its folder
// remembered, its failures said.
#include "desktop/export/export_dialogs.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <cerrno>
#include <filesystem>

#include "core/document/particle_doc.h"
#include "core/export/export_formats.h"
#include "desktop/export/export_commands.h"
#include "desktop/export/map_settings.h"
#include "desktop/fake_ui_services.h"
#include "effect_fixtures.h"
#include "faulty_file_system.h"
#include "test_support.h"

namespace {

using namespace vexlume::test;

struct ExportCase {
    vexlume::CommandKind kind;
    const char* file;    // in a folder of its own
    const char* dialog;  // the options dialog's object name; empty: it has none
    const char* filter;
    const char* title;       // the save dialog's; empty: an open dialog, which has none
    const char* news;        // how the status bar's news begins
    const char* failureEnd;  // how a failed write's message ends
};

const ExportCase kCases[] = {
    {vexlume::CommandKind::Shader, "scripts/fx.shader", "exportShaderDialog",
     "Shader Files (*.shader)", "Export Shader", "Wrote the shader script of 10 particles to ",
     "fx.shader."},
    {vexlume::CommandKind::Prefab, "prefabs/fx.pfb", "exportPrefabDialog", "Prefab Files (*.pfb)",
     "Export Prefab", "Wrote the prefab of 10 particles to ", "fx.pfb."},
    {vexlume::CommandKind::Into, "maps/room.map", "intoMapDialog", "Map Files (*.map)", "",
     "Put the effect's group of 10 brushes (brush primitives) in ",
     "room.map. The map was left as it was."},
};

// A case named by its export in a failure's report.
void PrintTo(const ExportCase& c, std::ostream* out) {
    *out << vexlume::FindExportFormat(c.kind)->name;
}

class ExportDialogsTest : public ::testing::TestWithParam<ExportCase> {
protected:
    void SetUp() override {
        doc.OnNewDocument();
        map_settings::SetBrushFormat(vexlume::BrushFormat::Primitives);
        map_settings::SetEmitterOrigin({0, 0, 0});
        commands.SetStatusReporter([this](const QString& text) { status << text; });
        std::filesystem::create_directories(Folder());
        // Into Map writes into a map that is there.
        if (GetParam().kind == vexlume::CommandKind::Into) WriteBytes(dir / GetParam().file, kRoom);
    }

    // Answers the options dialog by a click on its button.
    void Press(const char* button) {
        ui.whileDialogRuns = [this, button](QDialog& dialog) {
            dialogs << dialog.objectName();
            QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
            return dialog.result();
        };
    }

    // The file's bytes; empty while there is none.
    std::string Written() const {
        return std::filesystem::exists(dir / GetParam().file) ? ReadBytes(dir / GetParam().file)
                                                              : std::string();
    }

    std::string Folder() const {
        return std::filesystem::path(dir / GetParam().file).parent_path().string();
    }

    QString Path() const { return QString::fromStdString(dir / GetParam().file); }

    TempDir dir;
    FakeUiServices ui;
    EffectDocument doc;
    QWidget window;
    ExportCommands commands{doc, &window};
    QStringList status;
    QStringList dialogs;
};

TEST_P(ExportDialogsTest, RunsByItsKind) {
    const ExportCase& c = GetParam();
    const std::string before = Written();

    // Cancelled in its options: no file is asked for, none written.
    ui.paths = {Path()};
    if (*c.dialog != '\0') {
        Press("cancelButton");
        commands.RunExport(c.kind);
        EXPECT_EQ(dialogs, QStringList({c.dialog}));
        EXPECT_EQ(ui.paths.size(), 1u);
        EXPECT_EQ(Written(), before);
    }

    Press("okButton");
    commands.RunExport(c.kind);
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].text.toStdString();
    EXPECT_EQ(ui.lastFilters, QStringList({c.filter, "All files (*.*)"}));
    EXPECT_EQ(ui.lastTitle, c.title);
    EXPECT_NE(Written(), before);
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(status[0].startsWith(c.news + Path())) << status[0].toStdString();

    // The next file dialog starts in the file's folder.
    ui.paths.clear();
    commands.RunExport(c.kind);
    EXPECT_EQ(ui.lastStartFolder, QString::fromStdString(Folder()));
    EXPECT_EQ(status.size(), 1);
}

// A failed write is said in one stop box, with what became of the file
// where the export writes into one; the file stays as it was.
TEST_P(ExportDialogsTest, AFailedWriteIsSaidOnce) {
    const ExportCase& c = GetParam();
    const std::string before = Written();
    FaultyFileSystem full(FileCall::Write, ENOSPC);
    doc.SetFileSystem(full);
    Press("okButton");
    ui.paths = {Path()};
    commands.RunExport(c.kind);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, UiServices::Icon::Stop);
    EXPECT_TRUE(ui.messages[0].text.endsWith(c.failureEnd)) << ui.messages[0].text.toStdString();
    EXPECT_EQ(Written(), before);
    EXPECT_TRUE(status.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryExport, ExportDialogsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ExportCase>& info) {
                             return std::string(
                                 vexlume::FindExportFormat(info.param.kind)->extension);
                         });

// Each export of the core's table is run by the editor, by a row of its own.
TEST(ExportDialogRows, OneForEveryExport) {
    ASSERT_EQ(std::size(kCases), vexlume::ExportFormats().size());
    for (const vexlume::ExportFormat& format : vexlume::ExportFormats()) {
        const ExportDialogRow* row = FindExportDialogRow(format.kind);
        ASSERT_NE(row, nullptr) << format.name;
        EXPECT_EQ(row->kind, format.kind);
    }
}

}  // namespace
