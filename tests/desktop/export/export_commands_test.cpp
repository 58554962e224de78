// File > Export with its dialogs answered by the tests (offscreen).
#include "desktop/export/export_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <filesystem>

#include "core/document/particle_doc.h"
#include "core/writers/export_writers.h"
#include "desktop/export/export_shader_dlg.h"
#include "desktop/export/map_settings.h"
#include "desktop/fake_ui_services.h"
#include "desktop/settings/settings.h"
#include "effect_fixtures.h"
#include "faulty_file_system.h"
#include "test_support.h"

namespace {

using namespace vexlume::test;

class ExportCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.OnNewDocument();
        Edit(doc)->effectName = "edited";
        doc.SetModifiedFlag();
        // The prefab's options are taken as they open, by a click on OK.
        ui.whileDialogRuns = [](QDialog& dialog) {
            QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
            return dialog.result();
        };
        map_settings::SetBrushFormat(vexlume::BrushFormat::Primitives);
    }

    // Answers the options dialog: checks the box by a click when asked,
    // records how it opened, then presses OK or Cancel.
    void AnswerOptions(bool check, bool ok) {
        commands.SetOptionsRunner([this, check, ok](ExportShaderDialog& dialog) {
            auto* box = dialog.findChild<QCheckBox*>("workaroundCheck");
            openedChecked.push_back(box->isChecked());
            EXPECT_EQ(dialog.windowTitle(), "Export shader...");
            // When to use it, and what to do after the map is compiled.
            EXPECT_TRUE(box->toolTip().contains("map compiler")) << box->toolTip().toStdString();
            EXPECT_TRUE(box->toolTip().contains("Remove the marker"));
            dialog.show();
            if (check) QTest::mouseClick(box, Qt::LeftButton);
            if (ok)
                dialog.accept();
            else
                dialog.reject();
            return dialog.result() == QDialog::Accepted;
        });
    }

    std::string Expected(bool workaround) {
        vexlume::ExportShader(doc.GetEffect(), dir / "expected", workaround, doc.FileSystemInUse());
        return ReadBytes(dir / "expected");
    }

    TempDir dir;
    FakeUiServices ui;
    EffectDocument doc;
    QWidget window;
    ExportCommands commands{doc, &window};
    std::vector<bool> openedChecked;
};

TEST_F(ExportCommandsTest, ShaderWithAndWithoutTheWorkaround) {
    AnswerOptions(true, true);
    ui.paths = {QString::fromStdString(dir / "with.shader")};
    commands.RunExport(vexlume::CommandKind::Shader);
    EXPECT_EQ(ui.lastFilters, QStringList({"Shader Files (*.shader)", "All files (*.*)"}));
    EXPECT_EQ(ui.lastSuffix, "shader");
    EXPECT_EQ(ReadBytes(dir / "with.shader"), Expected(true));

    AnswerOptions(false, true);
    ui.paths = {QString::fromStdString(dir / "without.shader")};
    commands.RunExport(vexlume::CommandKind::Shader);
    EXPECT_EQ(ReadBytes(dir / "without.shader"), Expected(false));
    // Opened unchecked the second time, although checked the first.
    EXPECT_EQ(openedChecked, std::vector<bool>({false, false}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ExportCommandsTest, CancelAnywhereWritesNothing) {
    AnswerOptions(false, false);
    ui.paths = {QString::fromStdString(dir / "x.shader")};
    commands.RunExport(vexlume::CommandKind::Shader);
    EXPECT_EQ(ui.paths.size(), 1u);  // the save dialog was never shown

    AnswerOptions(false, true);
    ui.paths.clear();  // the save dialog is cancelled
    commands.RunExport(vexlume::CommandKind::Shader);
    commands.RunExport(vexlume::CommandKind::Prefab);
    EXPECT_TRUE(ListFolder(dir.path()).empty());
}

TEST_F(ExportCommandsTest, Prefab) {
    ui.paths = {QString::fromStdString(dir / "out.pfb")};
    commands.RunExport(vexlume::CommandKind::Prefab);
    EXPECT_EQ(ui.lastFilters, QStringList({"Prefab Files (*.pfb)", "All files (*.*)"}));
    EXPECT_EQ(ui.lastSuffix, "pfb");
    vexlume::ExportPrefab(doc.GetEffect(), dir / "expected.pfb", doc.FileSystemInUse());
    EXPECT_EQ(ReadBytes(dir / "out.pfb"), ReadBytes(dir / "expected.pfb"));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ExportCommandsTest, FailuresShowOneStopBoxNamingThePath) {
    AnswerOptions(false, true);
    vexlume::test::FaultyFileSystem refusing(vexlume::test::FileCall::MakeTemporary, EACCES);
    doc.SetFileSystem(refusing);
    ui.paths = {QString::fromStdString(dir / "refused.shader")};
    commands.RunExport(vexlume::CommandKind::Shader);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              QString::fromStdString("Access to " + (dir / "refused.shader") + " was denied."));
    EXPECT_EQ(ui.messages[0].icon, UiServices::Icon::Stop);

    vexlume::test::FaultyFileSystem failing(vexlume::test::FileCall::Write, EIO);
    doc.SetFileSystem(failing);
    ui.paths = {QString::fromStdString(dir / "full.pfb")};
    commands.RunExport(vexlume::CommandKind::Prefab);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text,
              QString::fromStdString("Disk full while accessing " + (dir / "full.pfb") + "."));
    for (const auto& m : ui.messages) EXPECT_FALSE(m.text.contains("File writing failed."));
    EXPECT_TRUE(ListFolder(dir.path()).empty());
}

// An effect whose every layer is hidden exports nothing: both exports are
// refused in a stop box, the old file kept.
TEST_F(ExportCommandsTest, AnEffectOfHiddenLayersIsNotExported) {
    doc.SetLayerHidden(0, true);
    WriteBytes(dir / "old.shader", "the map's own");
    AnswerOptions(false, true);
    ui.paths = {QString::fromStdString(dir / "old.shader")};
    commands.RunExport(vexlume::CommandKind::Shader);
    ui.paths = {QString::fromStdString(dir / "old.shader")};
    commands.RunExport(vexlume::CommandKind::Prefab);
    ASSERT_EQ(ui.messages.size(), 2u);
    for (const auto& m : ui.messages) {
        EXPECT_EQ(m.text,
                  "Every layer of the effect is hidden, so the export would hold none of "
                  "it: show a layer first.");
        EXPECT_EQ(m.icon, UiServices::Icon::Stop);
    }
    EXPECT_EQ(ReadBytes(dir / "old.shader"), "the map's own");
}

// The options dialog opens with the focus on OK: Space presses OK and leaves
// the box as it was.
TEST_F(ExportCommandsTest, OptionsDialogOpensOnOk) {
    commands.SetOptionsRunner([](ExportShaderDialog& dialog) {
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QPushButton*>("okButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        return dialog.result() == QDialog::Accepted;
    });
    ui.paths = {QString::fromStdString(dir / "space.shader")};
    commands.RunExport(vexlume::CommandKind::Shader);
    EXPECT_EQ(ReadBytes(dir / "space.shader"), Expected(false));
}

// "All Files (*.*)" shows files without a dot in their name too, once the
// user picks it in the dialog's type box.
TEST(FileDialogs, AllFilesMatchesNamesWithoutADot) {
    TempDir dir;
    WriteBytes(dir / "smoke.vxl", "x");
    WriteBytes(dir / "README", "x");
    QFileDialog dialog;
    dialog.setFileMode(QFileDialog::ExistingFile);
    SetUpFileDialog(dialog, {"Vexlume Effects (*.vxl)", "All Files (*.*)"});
    dialog.setDirectory(QString::fromStdString(dir.path().string()));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* list = dialog.findChild<QListView*>("listView");
    ASSERT_NE(list, nullptr);
    auto shown = [list] {
        QStringList names;
        for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r)
            names << list->model()->index(r, 0, list->rootIndex()).data().toString();
        names.sort();
        return names;
    };
    QTRY_COMPARE(shown(), QStringList({"smoke.vxl"}));
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    EXPECT_EQ(types->currentText(), "All Files (*.*)");
    QTRY_COMPARE(shown(), QStringList({"README", "smoke.vxl"}));
}

// A long export shows its progress; Cancel, pressed by the user, leaves the
// old file as it was.
TEST_F(ExportCommandsTest, ProgressShowsAndCancelKeepsTheOldFile) {
    Edit(doc)->particleCount = 1000000;  // the most an effect file holds
    doc.GenerateParticles();
    WriteBytes(dir / "big.pfb", "old contents");
    commands.SetProgressDelay(0);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* progress = window.findChild<QProgressDialog*>("progress");
        seen = progress != nullptr && progress->isVisible();
        if (progress) QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    });
    ui.paths = {QString::fromStdString(dir / "big.pfb")};
    commands.RunExport(vexlume::CommandKind::Prefab);
    EXPECT_TRUE(seen);
    EXPECT_EQ(ReadBytes(dir / "big.pfb"), "old contents");
    EXPECT_EQ(ListFolder(dir.path()), std::vector<std::string>{"big.pfb"});
    EXPECT_TRUE(ui.messages.empty());
}

// A shader exported into a scripts folder with a shader list is named in
// the list, once, and the status bar says so.
TEST_F(ExportCommandsTest, ShaderExportUpdatesTheShaderList) {
    std::filesystem::create_directory(dir / "scripts");
    WriteBytes(dir / "scripts/shaderlist.txt", "base\n");
    QStringList status;
    commands.SetStatusReporter([&](const QString& text) { status << text; });
    for (int run = 0; run < 2; ++run) {
        AnswerOptions(false, true);
        ui.paths = {QString::fromStdString(dir / "scripts/smoke.shader")};
        commands.RunExport(vexlume::CommandKind::Shader);
    }
    EXPECT_EQ(ReadBytes(dir / "scripts/shaderlist.txt"), "base\nsmoke\n");
    const QString script = QString::fromStdString(dir / "scripts/smoke.shader");
    EXPECT_EQ(status, QStringList({"Wrote the shader script of 10 particles to " + script +
                                       ". Added smoke to " +
                                       QString::fromStdString(dir / "scripts/shaderlist.txt") + ".",
                                   "Wrote the shader script of 10 particles to " + script + "."}));
    EXPECT_EQ(ui.lastTitle, "Export Shader");
}

// A script name the map compiler could not read from its list is refused
// with a stop box before anything is written.
TEST_F(ExportCommandsTest, AScriptNameTheListCannotHoldIsRefused) {
    std::filesystem::create_directory(dir / "scripts");
    WriteBytes(dir / "scripts/shaderlist.txt", "base\n");
    AnswerOptions(false, true);
    ui.paths = {QString::fromStdString(dir / "scripts/my effect.shader")};
    commands.RunExport(vexlume::CommandKind::Shader);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, UiServices::Icon::Stop);
    EXPECT_TRUE(ui.messages[0].text.startsWith(
        "The script's name \"my effect\" cannot go into the shader list"));
    EXPECT_FALSE(std::filesystem::exists(dir / "scripts/my effect.shader"));
    EXPECT_EQ(ReadBytes(dir / "scripts/shaderlist.txt"), "base\n");
    // Elsewhere, without a list, the name is the user's business.
    AnswerOptions(false, true);
    ui.paths = {QString::fromStdString(dir / "my effect.shader")};
    commands.RunExport(vexlume::CommandKind::Shader);
    EXPECT_TRUE(std::filesystem::exists(dir / "my effect.shader"));
}

// The prefab's dialog has its own title, and the status bar says what was
// written.
TEST_F(ExportCommandsTest, PrefabExportSaysWhatWasWritten) {
    QStringList status;
    commands.SetStatusReporter([&](const QString& text) { status << text; });
    ui.paths = {QString::fromStdString(dir / "fx.pfb")};
    commands.RunExport(vexlume::CommandKind::Prefab);
    EXPECT_EQ(ui.lastTitle, "Export Prefab");
    EXPECT_EQ(status, QStringList({"Wrote the prefab of 10 particles to " +
                                   QString::fromStdString(dir / "fx.pfb") + "."}));
}

// The prefab's dialog chooses the brushes' format by its radio buttons,
// remembers it for the next export, and says where the emitter sits.
TEST_F(ExportCommandsTest, PrefabFormatIsChosenInItsDialogAndRemembered) {
    std::vector<bool> openedAxial;
    QString note;
    auto answer = [&](bool clickAxial) {
        ui.whileDialogRuns = [&openedAxial, &note, clickAxial](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), "exportPrefabDialog");
            auto* axial = dialog.findChild<QRadioButton*>("axialRadio");
            openedAxial.push_back(axial->isChecked());
            note = dialog.findChild<QLabel*>("emitterNote")->text();
            if (clickAxial) QTest::mouseClick(axial, Qt::LeftButton);
            QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
            return dialog.result();
        };
    };
    QStringList status;
    commands.SetStatusReporter([&](const QString& text) { status << text; });
    answer(true);
    ui.paths = {QString::fromStdString(dir / "axial.pfb")};
    commands.RunExport(vexlume::CommandKind::Prefab);
    vexlume::ExportPrefab(doc.GetEffect(), dir / "expected.pfb", doc.FileSystemInUse(), nullptr,
                          false, {}, {vexlume::BrushFormat::Axial, {}});
    EXPECT_EQ(ReadBytes(dir / "axial.pfb"), ReadBytes(dir / "expected.pfb"));
    EXPECT_EQ(ReadBytes(dir / "axial.pfb").find("brushDef"), std::string::npos);
    EXPECT_NE(note.indexOf("64 16 64"), -1);
    EXPECT_TRUE(status.back().endsWith(" in the axial form."));

    // Opened again, it starts at the format chosen; Cancel writes nothing.
    ui.whileDialogRuns = [&](QDialog& dialog) {
        openedAxial.push_back(dialog.findChild<QRadioButton*>("axialRadio")->isChecked());
        QTest::mouseClick(dialog.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
        return dialog.result();
    };
    ui.paths = {QString::fromStdString(dir / "cancelled.pfb")};
    commands.RunExport(vexlume::CommandKind::Prefab);
    EXPECT_EQ(openedAxial, std::vector<bool>({false, true}));
    EXPECT_FALSE(std::filesystem::exists(dir / "cancelled.pfb"));
    EXPECT_EQ(map_settings::BrushFormat(), vexlume::BrushFormat::Axial);
}

// The shader's save dialog starts where shaders were last exported to, or,
// before the first export, in the game folder's scripts folder.
TEST_F(ExportCommandsTest, ShaderDialogStartsInTheLastExportFolder) {
    const QString game = QString::fromStdString(dir / "baseq3");
    std::filesystem::create_directories(dir / "elsewhere");
    std::filesystem::create_directories(dir / "baseq3/scripts");
    Settings::SetGameFolder(game);
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tandrel", "Vexlume")
        .remove("Folders/ShaderExport");
    AnswerOptions(false, true);
    commands.RunExport(vexlume::CommandKind::Shader);  // cancelled, before any export
    EXPECT_EQ(ui.lastStartFolder, game + "/scripts");
    AnswerOptions(false, true);
    ui.paths = {QString::fromStdString(dir / "elsewhere/a.shader")};
    commands.RunExport(vexlume::CommandKind::Shader);
    AnswerOptions(false, true);
    commands.RunExport(vexlume::CommandKind::Shader);  // cancelled
    EXPECT_EQ(ui.lastStartFolder, QString::fromStdString(dir / "elsewhere"));
    Settings::SetGameFolder("");
}

}  // namespace

namespace {

// "Full texture detail for every player" opens as the effect keeps it; a
// change goes to whoever keeps the effect's options, and the export has
// nopicmip in every shader while it is ticked.
TEST_F(ExportCommandsTest, FullTextureDetailIsTheEffectsOption) {
    std::vector<bool> opened;
    std::vector<bool> changes;
    commands.SetNoPicmipChanger([&](bool noPicmip) {
        changes.push_back(noPicmip);
        doc.SetNoPicmip(noPicmip);
    });
    auto answer = [&](bool click) {
        commands.SetOptionsRunner([&opened, click](ExportShaderDialog& dialog) {
            auto* box = dialog.findChild<QCheckBox*>("noPicmipCheck");
            EXPECT_EQ(box->text(), "Full texture detail for every player");
            opened.push_back(box->isChecked());
            dialog.show();
            if (click) QTest::mouseClick(box, Qt::LeftButton);
            dialog.accept();
            return true;
        });
    };
    const std::string plain = Expected(false);
    answer(true);
    ui.paths = {QString::fromStdString(dir / "full.shader")};
    commands.RunExport(vexlume::CommandKind::Shader);
    const std::string full = ReadBytes(dir / "full.shader");
    EXPECT_EQ(changes, std::vector<bool>({true}));
    std::size_t lines = 0;
    for (std::size_t at = full.find("\r\nnopicmip\r\n"); at != std::string::npos;
         at = full.find("\r\nnopicmip\r\n", at + 1))
        ++lines;
    EXPECT_EQ(lines, doc.Particles().size());
    EXPECT_EQ(full.size(), plain.size() + lines * 10);

    // Kept: the next export opens ticked and needs no change.
    answer(false);
    ui.paths = {QString::fromStdString(dir / "again.shader")};
    commands.RunExport(vexlume::CommandKind::Shader);
    EXPECT_EQ(ReadBytes(dir / "again.shader"), full);
    // Unticked: today's bytes again.
    answer(true);
    ui.paths = {QString::fromStdString(dir / "plain.shader")};
    commands.RunExport(vexlume::CommandKind::Shader);
    EXPECT_EQ(ReadBytes(dir / "plain.shader"), plain);
    EXPECT_EQ(opened, std::vector<bool>({false, true, true}));
    EXPECT_EQ(changes, std::vector<bool>({true, false}));
}

}  // namespace
