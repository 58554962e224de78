// The Layers list of the Effect panel in the main window, driven by the
// mouse and the keys: each command a step that can be undone, the sheet
// and the panel editing the layer chosen.
#include "desktop/layers/layer_list.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include "desktop/app/main_frame.h"
#include "desktop/app/particle_app.h"
#include "desktop/fake_ui_services.h"
#include "desktop/panel/effect_panel.h"
#include "desktop/playback/playback_bar.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/properties/property_sheet.h"
#include "desktop/resources/command_ids.h"
#include "desktop/settings/recent_file_list.h"
#include "desktop/settings/settings.h"
#include "effect_fixtures.h"
#include "test_support.h"

namespace {

using vexlume::test::FakeUiServices;

class LayerListTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecentFileList().WriteList();
        Settings::SetWindow({}, {}, true);
        const char* args[] = {"vexlume"};
        CommandLineInfo info;
        info.ParseCommandLine(1, args);
        ASSERT_EQ(app.InitInstance(info), 0);
        frame = app.MainFrame();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        // The preview comes after the window's first frame.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->View()));
        frame->Action(CommandViewEffectPanel)->trigger();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        list = frame->findChild<QListWidget*>("layerList");
        ASSERT_NE(list, nullptr);
    }

    void Click(const char* button) {
        auto* b = frame->findChild<QToolButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void ClickRow(int row) {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    std::vector<std::string> DocNames() {
        std::vector<std::string> names;
        for (const vexlume::Layer& layer : Doc().GetEffect().layers) names.push_back(layer.name);
        return names;
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
        return rows;
    }
    EffectDocument& Doc() { return app.Document(); }
    void Undo() { QTest::keyClick(frame, Qt::Key_Z, Qt::ControlModifier); }
    void Redo() { QTest::keyClick(frame, Qt::Key_Y, Qt::ControlModifier); }

    vexlume::test::TempDir dir;
    FakeUiServices ui;
    EditorApp app;
    MainWindow* frame = nullptr;
    QListWidget* list = nullptr;
};

using Names = std::vector<std::string>;

// Add, Duplicate, rename, Up, Down, hide and Remove, each through the
// panel's own controls, each one step undone and redone by the keys.
TEST_F(LayerListTest, EveryCommandIsAStepThatCanBeUndone) {
    EXPECT_EQ(Rows(), Names({"Layer 1"}));
    EXPECT_FALSE(frame->findChild<QToolButton*>("layerRemove")->isEnabled());

    Click("layerAdd");
    EXPECT_EQ(DocNames(), Names({"Layer 1", "Layer 2"}));
    EXPECT_EQ(Rows(), DocNames());
    EXPECT_EQ(frame->CurrentLayer(), 1u);
    EXPECT_TRUE(frame->windowTitle().contains("(Layer 2)")) << frame->windowTitle().toStdString();
    EXPECT_EQ(frame->UndoStack()->undoText(), "Add Layer");
    EXPECT_EQ(Doc().Particles(1).size(), 10u);

    Click("layerDuplicate");
    EXPECT_EQ(DocNames(), Names({"Layer 1", "Layer 2", "Layer 3"}));
    // The copy draws particles of its own, and the status bar says so.
    EXPECT_EQ(Doc().Params(2), Doc().Params(1));
    EXPECT_FALSE(Doc().Particles(2)[0].SameAs(Doc().Particles(1)[0]));
    EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(),
              "\"Layer 3\" is a copy of \"Layer 2\" with particles of its own (a new "
              "arrangement), so that it does not hide on top of it.");

    // A double-click opens the name for typing; Enter renames.
    const QRect copyRow = list->visualItemRect(list->item(2));
    // (as the system sends it: a press and release, then the double-click)
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, copyRow.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, copyRow.center());
    auto* editor = list->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Sparks");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the list takes the text a moment later
    EXPECT_EQ(DocNames(), Names({"Layer 1", "Layer 2", "Sparks"}));
    EXPECT_EQ(frame->UndoStack()->undoText(), "Rename Layer");

    // A name another layer has, in any letter case, is refused and said.
    ClickRow(1);
    QTest::keyClick(list, Qt::Key_F2);
    editor = list->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "sparks");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the list takes the text a moment later
    EXPECT_EQ(DocNames(), Names({"Layer 1", "Layer 2", "Sparks"}));
    EXPECT_EQ(Rows(), DocNames());

    ClickRow(2);
    Click("layerUp");
    EXPECT_EQ(DocNames(), Names({"Layer 1", "Sparks", "Layer 2"}));
    EXPECT_EQ(frame->CurrentLayer(), 1u);
    Click("layerDown");
    Click("layerDown");  // at the end already: nothing
    EXPECT_EQ(DocNames(), Names({"Layer 1", "Layer 2", "Sparks"}));

    // Space on the chosen row clears its box: the layer is hidden.
    ClickRow(1);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(Doc().LayerAt(1).hidden);
    EXPECT_EQ(frame->UndoStack()->undoText(), "Hide Layer");

    Click("layerRemove");
    EXPECT_EQ(DocNames(), Names({"Layer 1", "Sparks"}));
    EXPECT_EQ(Rows(), DocNames());

    // Back through every step, and forward again.
    const Names states[] = {{"Layer 1", "Sparks"},
                            {"Layer 1", "Layer 2", "Sparks"},  // before Remove (hidden)
                            {"Layer 1", "Layer 2", "Sparks"},  // before Hide
                            {"Layer 1", "Sparks", "Layer 2"},  // before Down
                            {"Layer 1", "Layer 2", "Sparks"},  // before Up
                            {"Layer 1", "Layer 2", "Layer 3"},
                            {"Layer 1", "Layer 2"},
                            {"Layer 1"}};
    for (std::size_t i = 1; i < std::size(states); ++i) {
        Undo();
        EXPECT_EQ(DocNames(), states[i]) << i;
        EXPECT_EQ(Rows(), states[i]) << i;
    }
    EXPECT_FALSE(frame->UndoStack()->canUndo());
    EXPECT_FALSE(frame->windowTitle().contains("(")) << frame->windowTitle().toStdString();
    for (std::size_t i = std::size(states) - 1; i-- > 0;) {
        Redo();
        EXPECT_EQ(DocNames(), states[i]) << i;
    }
}

// The sheet of a later layer checks that layer's own shader names, which
// carry the layer's name: a map folder that the first layer's names would
// take is refused, and the reference line shows the layer's part.
TEST_F(LayerListTest, TheSheetChecksTheChosenLayersShaderNames) {
    Click("layerAdd");
    ClickRow(1);
    const vexlume::Emitter before = Doc().Params(1);
    QString reference;
    ui.whileDialogRuns =
        vexlume::test::FakeUiServices::As<PropertySheet>([&](PropertySheet& sheet) {
            QTabBar* bar = sheet.Tabs()->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
            reference = sheet.findChild<QLineEdit*>("referenceEdit")->text();
            auto* folder = sheet.findChild<QLineEdit*>("mapDirEdit");
            folder->setFocus();
            folder->selectAll();
            QTest::keyClicks(folder, QString(36, 'm'));
            QTest::mouseClick(sheet.OkButton(), Qt::LeftButton);
            sheet.reject();
            return sheet.result();
        });
    QTest::keyClick(frame, Qt::Key_Return, Qt::AltModifier);  // Edit > Properties
    ui.whileDialogRuns = {};
    EXPECT_EQ(reference, "textures/mymap/myeffect_Layer_2_#");
    ASSERT_EQ(ui.messages.size(), 1u);
    // "textures/" + 36 + "/myeffect_Layer_2_10": 65 characters.
    EXPECT_EQ(ui.messages[0].text,
              "The map folder and the effect name are too long together: the shader names would "
              "be 65 characters long, and the game reads at most 63.");
    EXPECT_TRUE(Doc().Params(1) == before);
}

// The Properties sheet and the panel's fields edit the layer chosen in the
// list; the others stay as they were.
TEST_F(LayerListTest, TheSheetAndThePanelEditTheLayerChosen) {
    Click("layerAdd");
    ClickRow(1);
    const vexlume::Emitter first = Doc().Params(0);
    ui.whileDialogRuns = vexlume::test::FakeUiServices::As<PropertySheet>([](PropertySheet& sheet) {
        auto* edit = sheet.findChild<QWidget*>("pageEmitter")->findChild<QLineEdit*>("speedEdit");
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, "123");
        QTest::mouseClick(sheet.OkButton(), Qt::LeftButton);
        return sheet.result();
    });
    QTest::keyClick(frame, Qt::Key_Return, Qt::AltModifier);  // Edit > Properties
    ui.whileDialogRuns = {};
    EXPECT_EQ(Doc().Params(1).base[EmitSpeed], 123.0f);
    EXPECT_TRUE(Doc().Params(0) == first);

    // The panel shows the chosen layer's values and changes them.
    auto* speed = frame->Panel()->findChild<QAbstractSpinBox*>("speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->findChild<QLineEdit*>()->text(), "123");
    ClickRow(0);
    EXPECT_EQ(speed->findChild<QLineEdit*>()->text(), "40");
    speed->setFocus();
    speed->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(speed, "77");
    QTest::keyClick(speed, Qt::Key_Tab);
    EXPECT_EQ(Doc().Params(0).base[EmitSpeed], 77.0f);
    EXPECT_EQ(Doc().Params(1).base[EmitSpeed], 123.0f);
}

// The effect's particle bound holds in the editor as in its files: no layer
// added and no count typed that takes the effect past 1,000,000 particles
// in all (a file past it would not open again).
TEST_F(LayerListTest, NoLayerNorCountPastTheEffectsBound) {
    Click("layerAdd");
    // As a file may hold it; the particles are not drawn.
    vexlume::test::Edit(Doc(), 1)->particleCount = 999985;
    const std::string refusal =
        "The effect's layers would hold 1,000,005 particles together; an effect holds at most "
        "1,000,000 (the game holds a few thousand shaders, one a particle).";
    ClickRow(0);
    Click("layerAdd");
    EXPECT_EQ(DocNames(), Names({"Layer 1", "Layer 2"}));
    EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(), refusal);
    Click("layerDuplicate");
    EXPECT_EQ(DocNames(), Names({"Layer 1", "Layer 2"}));

    auto* count = frame->Panel()->findChild<QAbstractSpinBox*>("particles");
    ASSERT_NE(count, nullptr);
    count->setFocus();
    count->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(count, "25");
    QTest::keyClick(count, Qt::Key_Tab);
    EXPECT_EQ(Doc().Params(0).particleCount, 10);
    EXPECT_NE(frame->statusBar()->currentMessage().toStdString().find(
                  "would hold 1,000,010 particles together"),
              std::string::npos)
        << frame->statusBar()->currentMessage().toStdString();
}

// Space types a blank in a text field; outside the fields (a click on the
// panel between them, or on the preview) it plays and pauses.
TEST_F(LayerListTest, SpaceTypesInAFieldAndPlaysOutsideOne) {
    PlaybackClock& clock = frame->View()->Clock();
    ASSERT_TRUE(clock.Playing());
    auto* map = frame->Panel()->findChild<QLineEdit*>("mapFolder");
    ASSERT_NE(map, nullptr);
    map->setFocus();
    map->setCursorPosition(map->text().size());
    QTest::keyClick(map, Qt::Key_Space);
    EXPECT_EQ(map->text(), "mymap ");
    EXPECT_TRUE(clock.Playing());
    QTest::keyClick(map, Qt::Key_Escape);  // the refused blank goes

    // A click on the panel's frame between its fields takes the focus there.
    QWidget* content = frame->Panel()->findChild<QWidget*>("effectPanelContent");
    ASSERT_NE(content, nullptr);
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(clock.Playing());
    EXPECT_EQ(Doc().Params().mapDir, "mymap");

    // And on the preview.
    QTest::mouseClick(frame->ViewContainer(), Qt::LeftButton);
    frame->ViewContainer()->setFocus();
    QTest::keyClick(frame->ViewContainer(), Qt::Key_Space);
    EXPECT_TRUE(clock.Playing());
}

// A status message covers the texture's pane, which comes back when the
// message goes: after Add the two were drawn one over the other.
TEST_F(LayerListTest, AMessageCoversTheTexturePane) {
    QTest::keyClick(frame, Qt::Key_G, Qt::ControlModifier);  // the Game View misses fan.tga
    auto* pane = frame->findChild<QLabel*>("texturePane");
    ASSERT_NE(pane, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!pane->text().isEmpty(), 10000);
    frame->statusBar()->clearMessage();
    EXPECT_TRUE(pane->isVisible());

    const long long drawn = frame->View()->FramesDrawn();
    Click("layerAdd");
    ASSERT_FALSE(frame->statusBar()->currentMessage().isEmpty());
    // The new layer's texture is looked up as it is drawn: its news comes
    // under the message. Two frames (the first may have been asked before
    // the layer came), polled: an event loop of a spy's own may be ended
    // early by an earlier window's close.
    QTRY_VERIFY_WITH_TIMEOUT(frame->View()->FramesDrawn() > drawn + 1, 10000);
    EXPECT_FALSE(pane->isVisible());
    frame->statusBar()->clearMessage();
    EXPECT_TRUE(pane->isVisible());
    QTest::keyClick(frame, Qt::Key_G, Qt::ControlModifier);
}

}  // namespace
