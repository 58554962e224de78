// Edit > Preferences: the game folder and where the effect's texture is.
#include "desktop/app/preferences_dlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "desktop/fake_ui_services.h"
#include "desktop/preview/game_folder_fixture.h"

namespace {

using vexlume::test::FakeUiServices;
using vexlume::test::Filled;
using vexlume::test::GameFolder;
using vexlume::test::TgaOf;

QString TextureStatus(const CPreferencesDlg& dialog) {
    return dialog.findChild<QLabel*>("textureStatus")->text();
}

TEST(PreferencesDialog, ShowsWhereTheTextureIsFound) {
    GameFolder loose;
    loose.Loose("textures/fx/a.tga", TgaOf(Filled(Qt::red)));
    GameFolder packed;
    packed.Archive("pak0.pk3",
                   {{"textures/fx/a.jpg", vexlume::test::Encoded(Filled(Qt::red), "jpg")}});
    GameFolder empty;

    CPreferencesDlg dialog(nullptr, loose.Path(), "textures/fx/a.tga");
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
    EXPECT_EQ(TextureStatus(dialog), "textures/fx/a.jpg found: archive pak0.pk3");
    EXPECT_EQ(dialog.findChild<QLabel*>("folderInUse")->text(), packed.Path());

    // One chosen with the folder chooser.
    FakeUiServices ui;
    ui.paths.push_back(empty.Path());
    QTest::mouseClick(dialog.findChild<QPushButton*>("browseButton"), Qt::LeftButton);
    EXPECT_EQ(ui.lastStartFolder, packed.Path());
    EXPECT_EQ(edit->text(), empty.Path());
    EXPECT_EQ(TextureStatus(dialog), "textures/fx/a.tga not shown: not found in " + empty.Path());
    EXPECT_EQ(dialog.GameFolder(), empty.Path());

    // Cancelled: nothing changes.
    QTest::mouseClick(dialog.findChild<QPushButton*>("browseButton"), Qt::LeftButton);
    EXPECT_EQ(edit->text(), empty.Path());
}

TEST(PreferencesDialog, AnEmptyFolderMeansTheUsualPlaces) {
    CPreferencesDlg dialog(nullptr, "", "textures/fx/a.tga");
    EXPECT_EQ(dialog.GameFolder(), "");
    const QString inUse = dialog.findChild<QLabel*>("folderInUse")->text();
    // The test machine has the game's data where Debian puts it.
    EXPECT_EQ(inUse, "/usr/share/games/openarena/baseoa");
}

}  // namespace
