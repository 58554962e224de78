// The small things a new map maker trips over, on the real widgets (Qt's
// offscreen platform): names in the texture browser with their folders, a
// way from the Properties sheet's texture field to the browser, the field
// named in the panel's messages, file names offered by the save and export
// dialogs.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <string>

#include "core/document/particle_doc.h"
#include "core/fields/field_table.h"
#include "desktop/app/document_commands.h"
#include "desktop/export/export_commands.h"
#include "desktop/export/export_shader_dlg.h"
#include "desktop/fake_ui_services.h"
#include "desktop/panel/effect_panel.h"
#include "desktop/preview/game_folder_fixture.h"
#include "desktop/properties/page_graphic.h"
#include "desktop/settings/recent_file_list.h"
#include "desktop/settings/settings.h"
#include "desktop/texturebrowser/texture_browser.h"

namespace {

using namespace vexlume::test;

void WaitForList(TextureBrowser& browser) {
    for (int i = 0; i < 500 && !browser.ThumbnailsDone(); ++i) QTest::qWait(10);
    ASSERT_TRUE(browser.ThumbnailsDone());
}

// Two files of one name in different folders tell apart by the folder
// below each name; a file at the top of the game folder has its name
// alone.
TEST(TextureBrowserNames, EachNameShowsItsFolder) {
    GameFolder game;
    game.Loose("textures/a/puff.tga", TgaOf(Filled(Qt::red)));
    game.Archive("pak0.pk3", {{"models/weaphits/puff.tga", TgaOf(Filled(Qt::blue))},
                              {"top.tga", TgaOf(Filled(Qt::green))}});
    TextureBrowser browser(nullptr, {game.Path().toStdString()}, QString());
    browser.show();
    WaitForList(browser);
    auto* list = browser.findChild<QListWidget*>("textureList");
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    texts.sort();
    EXPECT_EQ(texts, QStringList({"puff.tga\nmodels/weaphits", "puff.tga\ntextures/a", "top.tga"}));
    // Both lines fit below the thumbnail.
    EXPECT_GE(list->gridSize().height(), 64 + 2 * list->fontMetrics().height());
}

// The `...` button beside the sheet's texture field opens the browser on
// the game folder; the texture picked there fills the field, for Apply or
// OK to take as any typed text.
TEST(SheetTextureButton, OpensTheBrowserAndFillsTheField) {
    TempDir config;
    GameFolder game;
    game.Loose("baseq3/textures/vx/dot.tga", TgaOf(Filled(Qt::white)));
    Settings::SetGameFolder(game.Path() + "/baseq3");
    GraphicPage page;
    page.OnInitDialog();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* button = page.findChild<QToolButton*>("textureBrowseButton");
    ASSERT_NE(button, nullptr);
    auto* field = page.findChild<QLineEdit*>("textureEdit");
    ASSERT_NE(field, nullptr);
    // Beside the field, not in its place.
    EXPECT_GT(button->geometry().left(), field->geometry().left());
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* browser = qobject_cast<TextureBrowser*>(QApplication::activeModalWidget());
        ASSERT_NE(browser, nullptr);
        shown = true;
        WaitForList(*browser);
        auto* list = browser->findChild<QListWidget*>("textureList");
        ASSERT_EQ(list->count(), 1);
        const QRect where = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where.center());
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_EQ(field->text(), "textures/vx/dot.tga");
    Settings::SetGameFolder(QString());
}

// The status bar names the field before the sheet's own words; the
// field's tooltip keeps the words alone.
TEST(PanelMessages, NameTheirField) {
    EffectDocument doc;
    doc.OnNewDocument();
    QUndoStack stack;
    EffectPanel panel(doc, &stack, nullptr);
    QString status;
    panel.SetStatusReporter([&](const QString& text) { status = text; });
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto* count = panel.findChild<QAbstractSpinBox*>("particles");
    ASSERT_NE(count, nullptr);
    QLineEdit* edit = count->findChild<QLineEdit*>();
    count->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "200000");
    const std::string words = *vexlume::RangeProblem(vexlume::Field("particles"), 200000.0);
    EXPECT_EQ(status, "Number of Particles: " + QString::fromStdString(words));
    EXPECT_TRUE(count->toolTip().contains(QString::fromStdString(words)));
    EXPECT_FALSE(count->toolTip().contains("Number of Particles"));
    // Left with the refused text (after 2, 20 and 200 were taken on the
    // way): the effect as before, and the message kept.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(status, "Number of Particles: " + QString::fromStdString(words) +
                          " The value was not applied.");
    EXPECT_EQ(doc.Params().particleCount, 10);
}

// Save As of a new effect, and every export, offer the effect's name.
TEST(SuggestedNames, TheEffectsNameWithTheExtension) {
    FakeUiServices ui;
    EffectDocument doc;
    doc.OnNewDocument();
    vexlume::Emitter e = doc.Params();
    e.effectName = "torchfire";
    doc.SetParams(e);
    QWidget window;
    RecentFileList recent;
    DocumentCommands documents(doc, recent, &window);
    documents.OnFileSaveAs();
    EXPECT_EQ(ui.lastInitialName, "torchfire.vxl");

    ExportCommands exports(doc, &window);
    exports.SetOptionsRunner([](ExportShaderDialog&) { return true; });
    exports.RunExport(vexlume::CommandKind::Shader);
    EXPECT_EQ(ui.lastInitialName, "torchfire.shader");
    ui.whileDialogRuns = [](QDialog&) { return static_cast<int>(QDialog::Accepted); };
    exports.RunExport(vexlume::CommandKind::Prefab);
    EXPECT_EQ(ui.lastInitialName, "torchfire.pfb");

    // A saved effect is offered its own file again.
    TempDir dir;
    ASSERT_TRUE(doc.SaveDocument(dir / "Fire Pit.vxl").ok);
    documents.OnFileSaveAs();
    EXPECT_EQ(ui.lastInitialName, QString::fromStdString(dir / "Fire Pit.vxl"));
}

}  // namespace
