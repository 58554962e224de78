// What a map maker meets after the first five minutes, driven as a user
// drives it: a ready effect opening as the gallery showed it, each file
// coming back as it was left, layers copied from one editor to another
// and dragged into place. Runs on a real X display (Xvfb), the preview
// being OpenGL.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QUndoStack>
#include <QUrl>
#include <QWindow>
#include <memory>
#include <string>

#include "desktop/app/main_frame.h"
#include "desktop/app/particle_app.h"
#include "desktop/fake_ui_services.h"
#include "desktop/panel/effect_panel.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/resources/command_ids.h"
#include "desktop/settings/settings.h"
#include "desktop/templates/template_gallery.h"
#include "effect_fixtures.h"
#include "test_support.h"

namespace {

using namespace vexlume::test;

QString Path(const std::string& p) { return QString::fromStdString(p); }

// Every test starts from a settings store of its own, as at a first start.
class FirstHourTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(dir / "config"));
        Settings::SetShowTemplatesAtStart(false);
    }
    void TearDown() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           qEnvironmentVariable("XDG_CONFIG_HOME"));
    }

    static MainWindow& Start(EditorApp& app, std::vector<const char*> args = {}) {
        args.insert(args.begin(), "vexlume");
        CommandLineInfo info;
        info.ParseCommandLine(static_cast<int>(args.size()), args.data());
        EXPECT_EQ(app.InitInstance(info), 0);
        MainWindow& frame = *app.MainFrame();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.View()));
        frame.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
        return frame;
    }

    // A row of the Layers list chosen with the mouse.
    static void ClickLayer(MainWindow& frame, int row) {
        auto* list = frame.findChild<QListWidget*>("layerList");
        ASSERT_NE(list, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    // An effect file of the layers named, each of the default emitter.
    void WriteEffect(const std::string& name, std::vector<std::string> layers) {
        vexlume::Effect effect;
        effect.layers.resize(layers.size());
        for (std::size_t i = 0; i < layers.size(); ++i) effect.layers[i].name = layers[i];
        WriteBytes(dir / name, vexlume::EffectFileBytes(effect));
    }

    static std::vector<std::string> Names(const EffectDocument& doc) {
        std::vector<std::string> names;
        for (const vexlume::Layer& layer : doc.GetEffect().layers) names.push_back(layer.name);
        return names;
    }

    TempDir dir;
    FakeUiServices ui;
};

// The first ready effect opens as the gallery drew it, in the Game View with
// the Effect panel open; the next ones open in the view the user left.
TEST_F(FirstHourTest, ATemplateOpensAsTheGalleryShowedItOnce) {
    Settings::SetGameView(false);
    EditorApp app;
    MainWindow& frame = Start(app);
    ASSERT_FALSE(frame.View()->GameView());
    ASSERT_TRUE(frame.Panel()->isHidden());
    auto open = [&](const QString& name) {
        frame.Action(CommandFileNewFromTemplate)->trigger();
        QTRY_VERIFY(frame.Gallery() != nullptr && frame.Gallery()->isVisible());
        auto* list = frame.Gallery()->findChild<QListWidget*>("templateList");
        ASSERT_NE(list, nullptr);
        int row = -1;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(name + "\n")) row = i;
        ASSERT_GE(row, 0) << name.toStdString();
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    open("Torch fire");
    ASSERT_EQ(app.Document().LayerCount(), 3u);
    EXPECT_TRUE(frame.View()->GameView());
    EXPECT_TRUE(frame.Action(CommandViewGameView)->isChecked());
    EXPECT_TRUE(frame.Panel()->isVisible());

    // The user goes back to the outline view and closes the panel, by their
    // keys: the next ready effect opens so.
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(&frame, Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(&frame, Qt::Key_E, Qt::ControlModifier);
    ASSERT_FALSE(frame.View()->GameView());
    ASSERT_TRUE(frame.Panel()->isHidden());
    open("Rising smoke");
    EXPECT_EQ(app.Document().LayerCount(), 1u);
    EXPECT_FALSE(frame.View()->GameView());
    EXPECT_TRUE(frame.Panel()->isHidden());
    frame.close();
    Settings::SetGameView(false);
}

// Each file comes back as it was left: the camera, the playback time and
// the layer chosen, on an open in the same run and at the next start; a
// file never seen keeps the camera as it is.
TEST_F(FirstHourTest, EachFileComesBackAsItWasLeft) {
    WriteEffect("a.vxl", {"Flames", "Smoke"});
    WriteEffect("b.vxl", {"Glow"});
    const std::string a = dir / "a.vxl";
    float yaw = 0.0f;
    float time = 0.0f;
    {
        EditorApp app;
        MainWindow& frame = Start(app, {a.c_str()});
        QTest::keyClick(&frame, Qt::Key_E, Qt::ControlModifier);  // the panel
        ClickLayer(frame, 1);
        ASSERT_EQ(frame.CurrentLayer(), 1u);
        frame.ViewContainer()->setFocus();
        for (int i = 0; i < 3; ++i) QTest::keyClick(frame.ViewContainer(), Qt::Key_Right);
        yaw = frame.View()->Camera().yaw;
        ASSERT_NE(yaw, 0.0f);
        QTest::keyClick(frame.ViewContainer(), Qt::Key_Space);  // pause
        for (int i = 0; i < 5; ++i) QTest::keyClick(frame.ViewContainer(), Qt::Key_Period);
        time = frame.View()->Clock().Time();

        // Another file: the camera stays as it is, the first layer chosen.
        ui.paths = {Path(dir / "b.vxl")};
        QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(Names(app.Document()), std::vector<std::string>{"Glow"});
        EXPECT_EQ(frame.View()->Camera().yaw, yaw);
        frame.ViewContainer()->setFocus();
        QTest::keyClick(frame.ViewContainer(), Qt::Key_Left);
        ASSERT_NE(frame.View()->Camera().yaw, yaw);

        ui.paths = {Path(a)};
        QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(frame.View()->Camera().yaw, yaw);
        EXPECT_FLOAT_EQ(frame.View()->Clock().Time(), time);
        EXPECT_FALSE(frame.View()->Clock().Playing());  // paused, as it was left
        EXPECT_EQ(frame.CurrentLayer(), 1u);
        EXPECT_EQ(frame.findChild<QListWidget*>("layerList")->currentRow(), 1);
        frame.close();
    }
    // The next start with the file.
    EditorApp again;
    MainWindow& frame = Start(again, {a.c_str()});
    EXPECT_EQ(frame.View()->Camera().yaw, yaw);
    EXPECT_FLOAT_EQ(frame.View()->Clock().Time(), time);
    EXPECT_EQ(frame.CurrentLayer(), 1u);
    EXPECT_EQ(frame.windowHandle()->title().toStdString(), "a.vxl (Smoke) - Vexlume");
    EXPECT_FALSE(frame.View()->Clock().Playing());
    frame.close();
}

// Edit > Copy Layer in one editor, Edit > Paste Layer in another: the layer
// goes through the clipboard with its settings and name (numbered when the
// name is taken), one step that can be undone.
TEST_F(FirstHourTest, ALayerCopiedInOneEditorPastesInAnother) {
    WriteEffect("fire.vxl", {"Flames", "Smoke"});
    WriteEffect("torch.vxl", {"Smoke"});
    const std::string fire = dir / "fire.vxl";
    const std::string torch = dir / "torch.vxl";
    QGuiApplication::clipboard()->clear();

    EditorApp one;
    MainWindow& first = Start(one, {fire.c_str()});
    vexlume::Emitter smoke = one.Document().Params(1);
    smoke.texture = "gfx/misc/smokepuff3.tga";
    smoke.particleCount = 25;
    smoke.rise = 40.0f;
    one.Document().SetParams(smoke, 1);
    QTest::keyClick(&first, Qt::Key_E, Qt::ControlModifier);
    ClickLayer(first, 1);
    first.Action(CommandEditCopyLayer)->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("application/x-vexlume-layer"));

    EditorApp two;
    MainWindow& second = Start(two, {torch.c_str()});
    const int steps = second.UndoStack()->count();
    second.Action(CommandEditPasteLayer)->trigger();
    EffectDocument& doc = two.Document();
    ASSERT_EQ(Names(doc), (std::vector<std::string>{"Smoke", "Smoke 2"}));
    EXPECT_EQ(doc.Params(1).texture, "gfx/misc/smokepuff3.tga");
    EXPECT_EQ(doc.Params(1).rise, 40.0f);
    EXPECT_EQ(doc.Particles(1).size(), 25u);
    EXPECT_EQ(second.CurrentLayer(), 1u);
    EXPECT_EQ(second.UndoStack()->count(), steps + 1);
    EXPECT_EQ(second.UndoStack()->undoText(), "Paste Layer");
    EXPECT_EQ(second.statusBar()->currentMessage().toStdString(),
              "Pasted the layer \"Smoke\" as \"Smoke 2\": the effect has a layer of that name.");
    second.Action(CommandEditUndo)->trigger();
    EXPECT_EQ(Names(doc), std::vector<std::string>{"Smoke"});

    // A clipboard without a layer pastes nothing, and says so.
    QGuiApplication::clipboard()->setText("Smoke");
    second.Action(CommandEditPasteLayer)->trigger();
    EXPECT_EQ(Names(doc), std::vector<std::string>{"Smoke"});
    EXPECT_TRUE(second.statusBar()->currentMessage().startsWith("The clipboard holds no layer"));
    second.close();
    first.close();
}

// A row dragged to another place in the Layers list moves the layer there,
// as one step; a file dragged over the list is not taken by it.
TEST_F(FirstHourTest, DraggingARowReordersTheLayers) {
    WriteEffect("fx.vxl", {"Flames", "Smoke", "Sparks"});
    const std::string fx = dir / "fx.vxl";
    EditorApp app;
    MainWindow& frame = Start(app, {fx.c_str()});
    QTest::keyClick(&frame, Qt::Key_E, Qt::ControlModifier);
    auto* list = frame.findChild<QListWidget*>("layerList");
    ASSERT_NE(list, nullptr);
    ClickLayer(frame, 0);
    auto drag = [&](int row, int onto, bool lowerHalf) {
        std::unique_ptr<QMimeData> data(list->model()->mimeData({list->model()->index(row, 0)}));
        const QRect rect = list->visualItemRect(list->item(onto));
        const QPoint at(rect.center().x(), lowerHalf ? rect.bottom() - 1 : rect.top() + 1);
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
        QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);
    };
    drag(0, 2, true);  // Flames below Sparks
    using Names_ = std::vector<std::string>;
    EXPECT_EQ(Names(app.Document()), (Names_{"Smoke", "Sparks", "Flames"}));
    EXPECT_EQ(frame.CurrentLayer(), 2u);
    EXPECT_EQ(list->item(2)->text(), "Flames");
    EXPECT_EQ(frame.UndoStack()->undoText(), "Move Layer");
    drag(2, 0, false);  // and back above Smoke
    EXPECT_EQ(Names(app.Document()), (Names_{"Flames", "Smoke", "Sparks"}));
    frame.Action(CommandEditUndo)->trigger();
    EXPECT_EQ(Names(app.Document()), (Names_{"Smoke", "Sparks", "Flames"}));

    // A file dropped on the list is not the list's: the window opens it
    // (the moves not saved).
    WriteEffect("other.vxl", {"Glow"});
    ui.answers = {UiServices::Answer::No};
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(Path(dir / "other.vxl"))});
    const QPoint at = list->visualItemRect(list->item(0)).center();
    QDragEnterEvent enter(at, Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    EXPECT_EQ(Names(app.Document()), (Names_{"Glow"}));
    EXPECT_EQ(list->count(), 1);
    frame.close();
}

// File > Save as Template puts the effect among the user's own templates in
// their data folder: the gallery shows it after the ready ones, it opens as
// they do, and Remove takes it away (the ready ones cannot be removed).
TEST_F(FirstHourTest, TheUsersOwnTemplatesInTheGallery) {
    EditorApp app;
    MainWindow& frame = Start(app);
    const std::string own = dir / "data/vexlume/templates";
    frame.SetUserTemplateFolder(Path(own));
    vexlume::Emitter emitter = app.Document().Params();
    emitter.effectName = "mysmoke";
    emitter.particleCount = 17;
    app.Document().SetParams(emitter);
    const std::string bytes = vexlume::EffectFileBytes(app.Document().GetEffect());

    QString offered;
    ui.whileDialogRuns = [&](QDialog& dialog) -> int {
        auto* name = dialog.findChild<QLineEdit*>("templateNameEdit");
        EXPECT_NE(name, nullptr);
        if (name == nullptr) return QDialog::Rejected;
        offered = name->text();
        name->selectAll();
        QTest::keyClicks(name, "My smoke");
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        return dialog.result();
    };
    frame.Action(CommandFileSaveAsTemplate)->trigger();
    ui.whileDialogRuns = {};
    EXPECT_EQ(offered, "mysmoke");
    EXPECT_EQ(ReadBytes(own + "/My smoke.vxl"), bytes);
    EXPECT_TRUE(frame.statusBar()->currentMessage().startsWith("Saved as your template"));

    frame.Action(CommandFileNewFromTemplate)->trigger();
    QTRY_VERIFY(frame.Gallery() != nullptr && frame.Gallery()->isVisible());
    auto* list = frame.Gallery()->findChild<QListWidget*>("templateList");
    auto* remove = frame.Gallery()->findChild<QPushButton*>("removeButton");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(remove, nullptr);
    const int last = list->count() - 1;
    ASSERT_EQ(list->item(last)->text(), "My smoke\nYour own template");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    EXPECT_FALSE(remove->isEnabled());  // a ready effect
    const QPoint at = list->visualItemRect(list->item(last)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(remove->isEnabled());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(app.Document().Params().particleCount, 17);
    EXPECT_EQ(app.Document().GetPathName(), "");
    EXPECT_FALSE(app.Document().IsModified());

    // Removed, once asked; declined, it stays.
    frame.Action(CommandFileNewFromTemplate)->trigger();
    QTRY_VERIFY(frame.Gallery()->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(last)).center());
    ui.answers = {UiServices::Answer::No};
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(list->count(), last + 1);
    ui.answers = {UiServices::Answer::Yes};
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(list->count(), last);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(own + "/My smoke.vxl")));
    frame.close();
}

}  // namespace
