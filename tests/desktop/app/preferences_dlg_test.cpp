// Edit > Preferences: the game folder and where the effect's texture is.
#include "desktop/app/preferences_dlg.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <deque>

#include "desktop/fake_ui_services.h"
#include "desktop/gameroom/test_in_game_command.h"
#include "desktop/preview/game_folder_fixture.h"
#include "test_support.h"

namespace {

using vexlume::test::FakeUiServices;
using vexlume::test::Filled;
using vexlume::test::GameFolder;
using vexlume::test::TgaOf;

QString TextureStatus(const PreferencesDialog& dialog) {
    return dialog.findChild<QLabel*>("textureStatus")->text();
}

// The game installed, in a folder of the test's own: the machine's (which
// game packages it has, and what their folders hold) changes nothing here.
// A folder chosen is searched first, then the game installed, as for a mod
// (the search itself is search_places_test's).
class InstalledGame {
public:
    InstalledGame() {
        game.Archive("pak0.pk3", {{"gfx/misc/smokepuff3.tga", TgaOf(Filled(Qt::gray))}});
        game.Archive("pak1.pk3", {{"textures/base/x.tga", TgaOf(Filled(Qt::blue))}});
    }
    PreferencesDialog::FolderSearch Search() const {
        const std::string installed = game.Path().toStdString();
        return [installed](const QString& chosen) {
            std::vector<std::string> folders;
            if (!chosen.isEmpty()) folders.push_back(chosen.toStdString());
            folders.push_back(installed);
            return folders;
        };
    }
    QString Path() const { return game.Path(); }

private:
    GameFolder game;
};

TEST(PreferencesDialog, ShowsWhereTheTextureIsFound) {
    GameFolder loose;
    loose.Loose("textures/fx/a.tga", TgaOf(Filled(Qt::red)));
    GameFolder packed;
    packed.Archive("pak0.pk3",
                   {{"textures/fx/a.jpg", vexlume::test::Encoded(Filled(Qt::red), "jpg")}});
    GameFolder empty;
    const InstalledGame installed;

    PreferencesDialog dialog(nullptr, loose.Path(), "textures/fx/a.tga", installed.Search());
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(TextureStatus(dialog),
              "textures/fx/a.tga found: loose file " + loose.Path() + "/textures/fx/a.tga");

    // A folder typed in, then Tab to the next control.
    auto* edit = dialog.findChild<QLineEdit*>("gameFolderEdit");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, packed.Path());
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(TextureStatus(dialog),
              "textures/fx/a.jpg found: archive pak0.pk3 of " + packed.Path());
    // Every folder searched, with what it holds.
    EXPECT_EQ(dialog.findChild<QLabel*>("folderInUse")->text(),
              packed.Path() + " (1 archive)\n" + installed.Path() + " (2 archives)");

    // One chosen with the folder chooser.
    FakeUiServices ui;
    ui.paths.push_back(empty.Path());
    QTest::mouseClick(dialog.findChild<QPushButton*>("browseButton"), Qt::LeftButton);
    EXPECT_EQ(ui.lastStartFolder, packed.Path());
    EXPECT_EQ(edit->text(), empty.Path());
    EXPECT_EQ(TextureStatus(dialog), "textures/fx/a.tga not shown: not found in " + empty.Path() +
                                         " and " + installed.Path());
    EXPECT_EQ(dialog.GameFolder(), empty.Path());

    // Cancelled: nothing changes.
    QTest::mouseClick(dialog.findChild<QPushButton*>("browseButton"), Qt::LeftButton);
    EXPECT_EQ(edit->text(), empty.Path());
}

TEST(PreferencesDialog, AnEmptyFolderMeansTheUsualPlaces) {
    const InstalledGame installed;
    PreferencesDialog dialog(nullptr, "", "gfx/misc/smokepuff3.tga", installed.Search());
    EXPECT_EQ(dialog.GameFolder(), "");
    const QString inUse = dialog.findChild<QLabel*>("folderInUse")->text();
    EXPECT_EQ(inUse, installed.Path() + " (2 archives)");
    EXPECT_EQ(TextureStatus(dialog),
              "gfx/misc/smokepuff3.tga found: archive pak0.pk3 of " + installed.Path());
}

// OK refuses a folder that is not there, naming it, and asks before taking
// one without any game data.
TEST(PreferencesDialog, OkChecksTheFolder) {
    FakeUiServices ui;
    GameFolder empty;
    GameFolder game;
    game.Loose("textures/fx/a.tga", TgaOf(Filled(Qt::red)));
    const InstalledGame installed;
    const struct {
        QString folder;
        std::deque<UiServices::Answer> answers;
        bool accepted;
        const char* said;  // the message, or the start of the question
    } cases[] = {
        {"/no/such/folder", {}, false, "The game folder /no/such/folder does not exist."},
        {empty.Path(), {UiServices::Answer::No}, false, "The folder "},
        {empty.Path(), {UiServices::Answer::Yes}, true, "The folder "},
        {game.Path(), {}, true, nullptr},
        {"", {}, true, nullptr},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        ui.questions.clear();
        ui.answers = c.answers;
        PreferencesDialog dialog(nullptr, c.folder, "textures/fx/a.tga", installed.Search());
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.folder.toStdString();
        EXPECT_EQ(dialog.isVisible(), !c.accepted) << c.folder.toStdString();
        QStringList said;
        for (const auto& m : ui.messages) said << m.text;
        for (const auto& q : ui.questions) said << q;
        if (c.said == nullptr)
            EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
        else
            EXPECT_TRUE(!said.isEmpty() && said.front().startsWith(c.said))
                << said.join('|').toStdString();
    }
}

// The game program Test in Game starts, typed into its field: kept once OK
// takes it; a file that is no program is refused and nothing is kept.
TEST(PreferencesDialog, TheGameProgramIsTypedAndKept) {
    FakeUiServices ui;
    const InstalledGame installed;
    vexlume::test::TempDir dir;
    const std::string program = dir / "mygame";
    vexlume::test::WriteBytes(program, "#!/bin/sh\n");
    ::chmod(program.c_str(), 0755);
    const std::string text = dir / "notes.txt";
    vexlume::test::WriteBytes(text, "x");
    TestInGameCommand::SetChosenProgram({});
    const std::string folder = dir / "games";  // a folder passes for executable
    std::filesystem::create_directory(folder);
    for (const std::string& typed : {text, folder, program}) {
        PreferencesDialog dialog(nullptr, "", "textures/fx/a.tga", installed.Search());
        dialog.show();
        QTest::keyClicks(dialog.findChild<QLineEdit*>("gameProgramEdit"),
                         QString::fromStdString(typed));
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        const bool isProgram = typed == program;
        EXPECT_EQ(dialog.result() == QDialog::Accepted, isProgram);
        EXPECT_EQ(TestInGameCommand::ChosenProgram(),
                  isProgram ? QString::fromStdString(program) : QString());
    }
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text,
              QString::fromStdString("The game program " + text + " is not a program."));
    EXPECT_EQ(ui.messages[1].text,
              QString::fromStdString("The game program " + folder + " is not a program."));
    TestInGameCommand::SetChosenProgram({});
}

}  // namespace
