// The first five minutes of a new map maker, driven as a user drives them:
// the welcome of the ready effects, a way to a texture, the camera that
// frames the effect, the time slider, help. Runs on a real X display
// (Xvfb), the preview being OpenGL.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUndoStack>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <string>

#include "core/preview/framing.h"
#include "core/templates/effect_templates.h"
#include "desktop/app/document_commands.h"
#include "desktop/app/main_frame.h"
#include "desktop/app/particle_app.h"
#include "desktop/fake_ui_services.h"
#include "desktop/panel/effect_panel.h"
#include "desktop/pixels.h"
#include "desktop/playback/playback_bar.h"
#include "desktop/preview/game_folder_fixture.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/preview/settled_frame.h"
#include "desktop/resources/command_ids.h"
#include "desktop/settings/settings.h"
#include "desktop/templates/template_folder.h"
#include "desktop/templates/template_gallery.h"
#include "effect_fixtures.h"
#include "test_support.h"

namespace {

using namespace vexlume::test;

// Every test starts from a settings store of its own, as at a first start,
// with a game folder that holds one plain white texture.
class FirstStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseStore("config");
        game.Loose("textures/vx/dot.tga", TgaOf(Filled(Qt::white, 16)));
        Settings::SetGameFolder(game.Path());
        Settings::SetShowTemplatesAtStart(false);
    }
    void TearDown() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           qEnvironmentVariable("XDG_CONFIG_HOME"));
    }
    void UseStore(const std::string& name) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(dir / name));
    }

    MainWindow& Start(std::vector<const char*> args = {}) {
        args.insert(args.begin(), "vexlume");
        CommandLineInfo info;
        info.ParseCommandLine(static_cast<int>(args.size()), args.data());
        EXPECT_EQ(app.InitInstance(info), 0);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app.MainFrame()));
        // The preview comes after the window's first frame.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app.MainFrame()->View()));
        app.MainFrame()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(app.MainFrame()));
        return *app.MainFrame();
    }

    // The effect: one layer of the plain white texture, added on the
    // background, its particles drawn.
    void UseEffect(void (*shape)(vexlume::Emitter&)) {
        EffectDocument& doc = app.Document();
        vexlume::Emitter e = doc.Params();
        e.texture = "textures/vx/dot.tga";
        e.blend = "add";
        shape(e);
        doc.SetParams(e);
        doc.SeedGenerator(7);  // the same draws on every run
        doc.GenerateParticles();
    }

    // The preview as it shows now, the clock held at `time`, its textures
    // read (the window leaves out a layer whose texture is on its way).
    QImage Picture(MainWindow& frame, float time) {
        PreviewFrame* view = frame.View();
        view->SetPlaying(false);
        view->Clock().Seek(time);
        DrawSettled(*view);
        return view->grabFramebuffer().convertToFormat(QImage::Format_RGB888);
    }

    // Opens a menu with a click on its title, then goes through the path.
    static void ClickMenu(QMenuBar* bar, const QString& title, const QStringList& path) {
        QAction* titleAction = nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == title) titleAction = a;
        ASSERT_NE(titleAction, nullptr) << title.toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(titleAction).center());
        QMenu* menu = titleAction->menu();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        for (const QString& entry : path) {
            QAction* action = nullptr;
            for (QAction* a : menu->actions())
                if (a->text() == entry) action = a;
            ASSERT_NE(action, nullptr) << entry.toStdString();
            // Each entry by its underlined letter, as a user keeps a menu
            // open with the keyboard: a submenu opens, an entry runs.
            const int mark = entry.indexOf('&');
            ASSERT_GE(mark, 0) << entry.toStdString();
            QTest::keyClicks(menu, entry.mid(mark + 1, 1).toLower());
            if (action->menu() != nullptr) {
                menu = action->menu();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
            }
        }
    }

    TempDir dir;
    GameFolder game;
    FakeUiServices ui;
    EditorApp app;
};

double ShareDiffering(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qRed(a.pixel(x, y)) - qRed(b.pixel(x, y))) > 8) ++differing;
    return static_cast<double>(differing) / (a.width() * a.height());
}

using vexlume::test::FramingColumn;
using vexlume::test::FramingWideRing;

// The first start welcomes with the gallery, over a new effect whose bytes
// are the default effect's, unchanged; unticking "Show at start" keeps the next start
// plain; a start that opens a file is never welcomed.
TEST_F(FirstStartTest, TheGalleryWelcomesTheFirstStartUntilItsBoxIsUnticked) {
    UseStore("first");  // nothing stored at all
    EXPECT_TRUE(Settings::ShowTemplatesAtStart());
    {
        MainWindow& frame = Start();
        QTRY_VERIFY_WITH_TIMEOUT(frame.Gallery() != nullptr && frame.Gallery()->isVisible(), 10000);
        TemplateGallery* gallery = frame.Gallery();
        EXPECT_FALSE(gallery->isModal());
        EXPECT_EQ(gallery->Count(), static_cast<int>(vexlume::EffectTemplates().size()));
        // The new effect behind it: the default effect's 186 bytes, fan.tga and all.
        EXPECT_EQ(SavedBytes(app.Document()), DefaultEffectBytes());
        EXPECT_EQ(SavedBytes(app.Document()).size(), 186u);
        EXPECT_EQ(app.Document().Params().texture, "textures/sfx/fan.tga");
        auto* box = gallery->findChild<QCheckBox*>("showAtStart");
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(Settings::ShowTemplatesAtStart());
        QTest::mouseClick(gallery->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
        EXPECT_FALSE(gallery->isVisible());
        frame.close();
    }
    EditorApp second;
    CommandLineInfo info;
    ASSERT_EQ(second.InitInstance(info), 0);
    // Polled, not waited on in an event loop of its own: the first
    // window's close may still end the application's loops.
    QTRY_VERIFY_WITH_TIMEOUT(second.MainFrame()->View()->FramesDrawn() > 0, 10000);
    QTest::qWait(300);
    EXPECT_EQ(second.MainFrame()->Gallery(), nullptr);
    second.MainFrame()->close();

    // Ticked again, the gallery welcomes every start, but one that opens a
    // file.
    Settings::SetShowTemplatesAtStart(true);
    WriteBytes(dir / "fx.vxl", DefaultEffectBytes());
    EditorApp third;
    const std::string file = dir / "fx.vxl";
    const char* args[] = {"vexlume", file.c_str()};
    CommandLineInfo opening;
    opening.ParseCommandLine(2, args);
    ASSERT_EQ(third.InitInstance(opening), 0);
    QTRY_VERIFY_WITH_TIMEOUT(third.MainFrame()->View()->FramesDrawn() > 0, 10000);
    QTest::qWait(300);
    EXPECT_EQ(third.MainFrame()->Gallery(), nullptr);
    third.MainFrame()->close();
}

// File > New from Template..., a template picked and opened with the
// mouse: a new, untitled and unmodified effect with the template's layers,
// nothing to undo; its file stays as it was; Save offers the effect's name.
TEST_F(FirstStartTest, ATemplateOpensAsAnUntitledCopy) {
    MainWindow& frame = Start();
    const std::string torch =
        QFile::encodeName(installed::TemplateFolder()).toStdString() + "/torch-fire.vxl";
    const std::string before = ReadBytes(torch);
    ClickMenu(frame.menuBar(), "&File", {"New from &Template..."});
    QTRY_VERIFY(frame.Gallery() != nullptr && frame.Gallery()->isVisible());
    auto* list = frame.Gallery()->findChild<QListWidget*>("templateList");
    ASSERT_NE(list, nullptr);
    int row = -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().startsWith("Torch fire\n")) row = i;
    ASSERT_GE(row, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
    QTest::mouseClick(frame.Gallery()->findChild<QPushButton*>("openButton"), Qt::LeftButton);
    EXPECT_FALSE(frame.Gallery()->isVisible());

    EffectDocument& doc = app.Document();
    ASSERT_EQ(doc.LayerCount(), 3u);
    EXPECT_EQ(doc.LayerAt(0).name, "Flames");
    EXPECT_EQ(doc.Params(1).texture, "gfx/misc/smokepuff3.tga");
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(frame.UndoStack()->canUndo());
    EXPECT_EQ(frame.windowHandle()->title(), "Untitled (Flames) - Vexlume");
    EXPECT_EQ(ReadBytes(torch), before);

    // Save asks for a name, offering the effect's own.
    ui.paths = {QString()};
    frame.Action(CommandFileSave)->trigger();
    EXPECT_EQ(ui.lastInitialName, "torchfire.vxl");
    EXPECT_EQ(ReadBytes(torch), before);
    frame.close();
}

// The missing-texture notice above the preview carries a button to the
// texture browser; the texture chosen there is the layer's, and the notice
// goes.
TEST_F(FirstStartTest, TheNoticesButtonOpensTheTextureBrowser) {
    Settings::SetGameView(true);
    MainWindow& frame = Start();
    auto* notice = frame.findChild<QLabel*>("textureNotice");
    auto* button = frame.findChild<QPushButton*>("noticeChooseTexture");
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(button, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(button->isVisible(), 5000);
    EXPECT_TRUE(notice->text().startsWith("Missing texture textures/sfx/fan.tga: not found in "))
        << notice->text().toStdString();
    EXPECT_EQ(button->text(), "Choose Texture...");

    bool shown = false;
    ui.whileDialogRuns = [&](QDialog& shownDialog) -> int {
        EXPECT_EQ(QApplication::activeModalWidget(), &shownDialog);
        QDialog* browser = &shownDialog;
        EXPECT_EQ(browser->objectName(), "textureBrowser");
        shown = true;
        QTest::keyClicks(browser->findChild<QLineEdit*>("filterEdit"), "vx/dot");
        auto* list = browser->findChild<QListWidget*>("textureList");
        for (int i = 0; i < 500 && list->count() == 0; ++i) QTest::qWait(10);
        EXPECT_GT(list->count(), 0);
        for (int i = 0; i < list->count(); ++i)
            if (!list->item(i)->isHidden()) {
                const QRect where = list->visualItemRect(list->item(i));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where.center());
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where.center());
                break;
            }
        return shownDialog.result();
    };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_EQ(app.Document().Params().texture, "textures/vx/dot.tga");
    QTRY_VERIFY_WITH_TIMEOUT(!button->isVisible(), 5000);
    EXPECT_FALSE(notice->isVisible());

    // An effect that names no texture: no stray space before the colon.
    vexlume::Emitter none = app.Document().Params();
    none.texture.clear();
    app.Document().SetParams(none);
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 5000);
    EXPECT_TRUE(notice->text().startsWith("Missing texture: the effect names no texture"))
        << notice->text().toStdString();
    frame.close();
    Settings::SetGameView(false);
}

// The wheel moves the camera nearer and farther; with Ctrl it zooms as it
// did; a double-click goes back to the start view, its distance too.
TEST_F(FirstStartTest, TheWheelMovesTheCameraAndCtrlWheelZooms) {
    MainWindow& frame = Start();
    PreviewFrame* view = frame.View();
    auto wheel = [&](int eighths, Qt::KeyboardModifiers modifiers) {
        const QPointF at(200, 150);
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    };
    wheel(120, Qt::NoModifier);
    EXPECT_FLOAT_EQ(view->Camera().distance, 200.0f);
    EXPECT_EQ(view->Camera().fov, 90.0f);
    wheel(-240, Qt::NoModifier);
    EXPECT_FLOAT_EQ(view->Camera().distance, 288.0f);
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(view->Camera().fov, 85.0f);
    EXPECT_FLOAT_EQ(view->Camera().distance, 288.0f);
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_EQ(view->Camera().distance, 240.0f);
    EXPECT_EQ(view->Camera().fov, 90.0f);
    frame.close();
}

// A rising column and a wide ring, framed with F, touch no edge of the
// preview at any moment of their lives (compared with the same view
// without them); from the start view they do. After a drag that turns the
// camera, F brings the effect back whole.
TEST_F(FirstStartTest, FrameEffectFitsTheEffectInThePreview) {
    Settings::SetGameView(true);
    MainWindow& frame = Start();
    EffectDocument& doc = app.Document();
    const float moments[] = {0.1f, 0.7f, 1.3f, 1.9f, 2.5f};
    auto fits = [&](const char* what) {
        for (float t : moments) {
            const QImage with = Picture(frame, t);
            doc.SetLayerHidden(0, true);
            const QImage without = Picture(frame, t);
            doc.SetLayerHidden(0, false);
            EXPECT_FALSE(EdgesDiffer(with, without)) << what << " at " << t;
            EXPECT_GT(ShareDiffering(with, without), 0.02) << what << " at " << t;
        }
    };
    for (auto shape : {FramingColumn, FramingWideRing}) {
        UseEffect(shape);
        frame.View()->Camera().Reset();
        bool cut = false;
        for (float t : moments) {
            const QImage with = Picture(frame, t);
            doc.SetLayerHidden(0, true);
            cut = cut || EdgesDiffer(with, Picture(frame, t));
            doc.SetLayerHidden(0, false);
        }
        EXPECT_TRUE(cut) << "the start view shows the whole effect: the test proves nothing";

        QTest::keyClick(&frame, Qt::Key_F);
        EXPECT_NE(frame.View()->Camera().distance, 240.0f);
        fits(shape == FramingColumn ? "column" : "ring");

        // A drag of 100 pixels to the left turns the view; F frames again.
        PreviewFrame* view = frame.View();
        QTest::mouseMove(view, QPoint(400, 200));
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(400, 200));
        QTest::mouseMove(view, QPoint(350, 200));
        QTest::mouseMove(view, QPoint(300, 200));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(300, 200));
        EXPECT_EQ(view->Camera().yaw, -100.0f);
        QTest::keyClick(&frame, Qt::Key_F);
        EXPECT_EQ(view->Camera().yaw, -100.0f);
        fits(shape == FramingColumn ? "column after the orbit" : "ring after the orbit");
    }
    frame.close();
    Settings::SetGameView(false);
}

// "Frame each effect when it opens" (Preferences, off at first): ticked,
// an effect that opens is framed.
TEST_F(FirstStartTest, EffectsAreFramedOnOpeningWhenThePreferencesSaySo) {
    MainWindow& frame = Start();
    UseEffect(FramingColumn);
    ASSERT_TRUE(app.Document().SaveDocument(dir / "column.vxl").ok);
    EXPECT_FALSE(Settings::FrameOnOpen());
    frame.Commands().OpenDocumentFile(QString::fromStdString(dir / "column.vxl"));
    EXPECT_EQ(frame.View()->Camera().distance, 240.0f);

    bool shown = false;
    ui.whileDialogRuns = [&](QDialog& shownDialog) -> int {
        EXPECT_EQ(QApplication::activeModalWidget(), &shownDialog);
        QDialog* dialog = &shownDialog;
        auto* box = dialog->findChild<QCheckBox*>("frameOnOpen");
        EXPECT_NE(box, nullptr);
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(box->text(), "Frame each effect when it opens");
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        shown = true;
        QTest::mouseClick(dialog->findChild<QPushButton*>("okButton"), Qt::LeftButton);
        return shownDialog.result();
    };
    frame.Action(CommandEditPreferences)->trigger();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(Settings::FrameOnOpen());
    frame.Commands().OpenDocumentFile(QString::fromStdString(dir / "column.vxl"));
    const float opened = frame.View()->Camera().distance;
    EXPECT_NE(opened, 240.0f);
    // The same view as View > Frame Effect (F) gives from the start view.
    frame.View()->Camera().distance = 240.0f;
    QTest::keyClick(&frame, Qt::Key_F);
    EXPECT_EQ(frame.View()->Camera().distance, opened);
    frame.close();
}

// The slider spans the effect's cycle (a life of 1 s born at once: 1 s)
// and follows the playing clock through several cycles, wrapping at each;
// the time field shows the time within the cycle; moving the slider or
// typing a time goes to that moment of the cycle the clock is in.
TEST_F(FirstStartTest, TheSliderFollowsThePlayingClockThroughItsCycles) {
    MainWindow& frame = Start();
    vexlume::Emitter e = app.Document().Params();
    e.base[EmitLife] = 1.0f;
    e.base[EmitSpawnTime] = 0.0f;
    e.spread[EmitSpawnTime] = 0.0f;
    app.Document().SetParams(e);
    app.Document().GenerateParticles();
    PlaybackBar* bar = frame.Playback();
    EXPECT_DOUBLE_EQ(bar->Span(), 1.0);
    QSlider* slider = bar->Slider();
    QDoubleSpinBox* field = bar->TimeField();

    // Four times as fast, from 0, playing.
    QTest::keyClick(&frame, Qt::Key_Home);
    QTest::keyClick(&frame, Qt::Key_BracketRight);
    QTest::keyClick(&frame, Qt::Key_BracketRight);
    EXPECT_EQ(frame.View()->Clock().Speed(), 4.0f);
    QTest::keyClick(&frame, Qt::Key_Space);
    ASSERT_TRUE(frame.View()->Clock().Playing());
    int wraps = 0;
    int last = slider->value();
    QObject::connect(slider, &QSlider::valueChanged, slider, [&](int value) {
        if (value < last) ++wraps;
        last = value;
    });
    QTRY_VERIFY_WITH_TIMEOUT(frame.View()->Clock().Time() > 3.5f, 10000);
    QTest::keyClick(&frame, Qt::Key_Space);
    EXPECT_FALSE(frame.View()->Clock().Playing());
    bar->ShowTime();
    const double time = frame.View()->Clock().Time();
    EXPECT_GE(wraps, 3);
    const double within = time - std::floor(time);
    EXPECT_NEAR(slider->value(), within * 1000.0, 1.0);
    EXPECT_NEAR(field->value(), within, 0.001);
    EXPECT_LT(field->value(), 1.0);

    // The slider's end: the cycle's last moment, in the cycle the clock is
    // in.
    const double cycleStart = std::floor(time);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_NEAR(frame.View()->Clock().Time(), cycleStart + 0.999, 1e-3);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "0.25");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_NEAR(frame.View()->Clock().Time(), cycleStart + 0.25, 1e-3);
    frame.close();
}

// Help > Quick Start (F1) names the steps with the actions' own keys; Help
// > Keyboard Shortcuts lists every action's keys, as they stand; Help >
// Manual opens the user guide and the manual page with the desktop.
TEST_F(FirstStartTest, TheHelpEntries) {
    MainWindow& frame = Start();
    QTest::keyClick(&frame, Qt::Key_F1);
    auto* quick = frame.findChild<QDialog*>("quickStart");
    ASSERT_NE(quick, nullptr);
    QTRY_VERIFY(quick->isVisible());
    const QString steps = quick->findChild<QTextBrowser*>("quickStartText")->toPlainText();
    for (const char* part :
         {"File > New from Template...", "File > New (Ctrl+N)", "View > Frame Effect (F)",
          "View > Game Check... (Ctrl+Shift+C)", "File > Export > Shader...", "q3map2"})
        EXPECT_TRUE(steps.contains(part)) << part;
    quick->close();

    // A key given to an entry shows in the list, read from the action.
    frame.Action(CommandEditPreferences)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    ClickMenu(frame.menuBar(), "&Help", {"&Keyboard Shortcuts"});
    auto* keys = frame.findChild<QDialog*>("keyboardShortcuts");
    ASSERT_NE(keys, nullptr);
    QTRY_VERIFY(keys->isVisible());
    auto* table = keys->findChild<QTableWidget*>("shortcutTable");
    auto keysOf = [&](const QString& command) {
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0)->text() == command) return table->item(row, 1)->text();
        return QString("(none)");
    };
    EXPECT_EQ(keysOf("File > Save"), "Ctrl+S");
    EXPECT_EQ(keysOf("View > Frame Effect"), "F");
    EXPECT_EQ(keysOf("Edit > Redo"), "Ctrl+Y, Ctrl+Shift+Z");
    // Play/Pause is named as the menu names it now: the clock plays.
    EXPECT_EQ(keysOf("View > Playback > Pause"), "Space");
    EXPECT_EQ(keysOf("Edit > Preferences..."), "Ctrl+,");
    EXPECT_EQ(keysOf("Help > Quick Start"), "F1");
    keys->close();

    ClickMenu(frame.menuBar(), "&Help", {"&Manual", "&User Guide"});
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    const QUrl guide(ui.openedUrls.back());
    EXPECT_TRUE(guide.isLocalFile());
    EXPECT_TRUE(guide.toLocalFile().endsWith("/share/doc/vexlume/README.html"));
    EXPECT_TRUE(QFileInfo::exists(guide.toLocalFile()));
    EXPECT_TRUE(ui.messages.empty());

    ClickMenu(frame.menuBar(), "&Help", {"&Manual", "Manual &Page"});
    ASSERT_EQ(ui.openedUrls.size(), 2u);
    EXPECT_EQ(ui.openedUrls.back(), "man:vexlume(1)");
    // A desktop without a program for manual pages: the user hears how.
    ui.urlResult = false;
    ClickMenu(frame.menuBar(), "&Help", {"&Manual", "Manual &Page"});
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages.back().text.contains("man vexlume"));
    frame.close();
}

// At 400 by 300 with the Effect panel docked, the preview keeps its
// width: the panel gives way.
TEST_F(FirstStartTest, ANarrowWindowKeepsThePreviewWide) {
    MainWindow& frame = Start();
    QTest::keyClick(&frame, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(frame.Panel()->isVisible());
    frame.resize(400, 300);
    QTRY_VERIFY(frame.width() <= 400);
    EXPECT_GE(frame.ViewContainer()->width(), 240);
    EXPECT_TRUE(frame.Panel()->isVisible());
    frame.Panel()->hide();
    frame.close();
}

}  // namespace
