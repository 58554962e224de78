// The main window with its live preview; runs on a real X display (Xvfb).
#include "desktop/app/main_frame.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <ctime>

#include "core/intomap/effect_group.h"
#include "core/writers/export_writers.h"
#include "desktop/app/command_table.h"
#include "desktop/app/document_commands.h"
#include "desktop/app/lock_keys.h"
#include "desktop/app/own_x_server.h"
#include "desktop/app/particle_app.h"
#include "desktop/app/screen_pixel.h"
#include "desktop/export/export_commands.h"
#include "desktop/export/export_shader_dlg.h"
#include "desktop/export/map_settings.h"
#include "desktop/fake_ui_services.h"
#include "desktop/gamecheck/game_check_window.h"
#include "desktop/panel/effect_panel.h"
#include "desktop/playback/playback_bar.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/properties/property_sheet.h"
#include "desktop/resources/command_ids.h"
#include "desktop/settings/settings.h"
#include "effect_fixtures.h"
#include "faulty_file_system.h"
#include "picture_files.h"
#include "process_runner.h"
#include "test_support.h"

namespace {

// The title the window system shows: Qt's "[*]" placeholder resolved.
QString ShownTitle(const QWidget& window) {
    return window.windowHandle() != nullptr ? window.windowHandle()->title()
                                            : QStringLiteral("(not shown)");
}

using namespace vexlume::test;

QString Path(const std::string& p) { return QString::fromStdString(p); }

// Every particle's values, to compare what the preview shows.
std::vector<float> ParticleValues(const EffectDocument& doc) {
    std::vector<float> values;
    for (const Particle& p : doc.Particles()) {
        values.insert(values.end(), {p.move.x, p.move.y, p.move.z});
        values.insert(values.end(), std::begin(p.value), std::end(p.value));
        values.insert(values.end(), std::begin(p.tweenStart), std::end(p.tweenStart));
        values.insert(values.end(), std::begin(p.tweenEnd), std::end(p.tweenEnd));
    }
    return values;
}

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecentFileList().WriteList();       // start with an empty list
        Settings::SetWindow({}, {}, true);  // and the window as at a first start
        WriteBytes(dir / "effect.vxl", DefaultEffectBytes());
    }

    MainWindow& Start(std::vector<const char*> args = {}) {
        args.insert(args.begin(), "vexlume");
        CommandLineInfo info;
        info.ParseCommandLine(static_cast<int>(args.size()), args.data());
        EXPECT_EQ(app.InitInstance(info), 0);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app.MainFrame()));
        // The preview comes after the window's first frame.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app.MainFrame()->View()));
        return *app.MainFrame();
    }

    static QStringList Texts(const QList<QAction*>& actions) {
        QStringList texts;
        for (QAction* a : actions) texts << (a->isSeparator() ? QString("-") : a->text());
        return texts;
    }

    QMenu* Menu(int index) { return app.MainFrame()->menuBar()->actions()[index]->menu(); }

    TempDir dir;
    FakeUiServices ui;
    EditorApp app;
};

TEST_F(MainFrameTest, MenusCarryTheirTextsAndShortcuts) {
    MainWindow& frame = Start();
    EXPECT_EQ(Texts(frame.menuBar()->actions()),
              QStringList({"&File", "&Edit", "&View", "&Game", "&Help"}));
    EXPECT_EQ(
        Texts(Menu(0)->actions()),
        QStringList({"&New", "New from &Template...", "&Open...", "&Save", "Save &As...",
                     "Save as Te&mplate...", "-", "&Export", "-", "Recent File", "-", "E&xit"}));
    EXPECT_EQ(Texts(Menu(0)->actions()[7]->menu()->actions()),
              QStringList(
                  {"Shader...", "Prefab...", "Into &Map...", "-", "P&icture...", "&Animation..."}));
    EXPECT_EQ(Texts(Menu(1)->actions()),
              QStringList({"&Undo", "&Redo", "-", "&Properties...", "Choose &Texture...",
                           "Copy &Brushes", "-", "&Keep Particle Arrangement", "&New Arrangement",
                           "-", "Copy &Layer", "Paste L&ayer", "-", "Pre&ferences..."}));
    EXPECT_EQ(Texts(Menu(2)->actions()),
              QStringList({"&Toolbar", "&Status Bar", "Play&back Toolbar", "-", "&Game View",
                           "&Frame Effect", "Texture &Detail", "&Effect Panel", "Game &Check...",
                           "P&layback", "-", "S&plit"}));
    EXPECT_EQ(Texts(Menu(3)->actions()), QStringList({"Test in &Game"}));
    EXPECT_EQ(Texts(Menu(4)->actions()), QStringList({"&Quick Start", "&Keyboard Shortcuts",
                                                      "&Manual", "-", "&About Vexlume"}));

    EXPECT_FALSE(Menu(0)->actions()[9]->isEnabled());  // the recent-file placeholder
}

// The menus, their keys and prompts are built from the command table: each
// row is found in the menu it names, with its keys and its prompt, and no
// key is taken twice.
TEST_F(MainFrameTest, EveryCommandIsInItsMenuWithItsKeys) {
    MainWindow& frame = Start();
    std::map<QString, QString> menuOf;  // action's object name -> menu path
    std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& path) {
        for (QAction* action : menu->actions()) {
            if (action->menu() != nullptr)
                walk(action->menu(), path + ">" + action->menu()->title());
            else if (!action->isSeparator() && !action->objectName().isEmpty())
                menuOf[action->objectName()] = path;
        }
    };
    for (QAction* title : frame.menuBar()->actions()) walk(title->menu(), title->text());

    std::map<QKeySequence, QString> owner;
    std::set<int> ids;
    for (const CommandRow& row : CommandTable()) {
        EXPECT_TRUE(ids.insert(row.id).second) << row.objectName << " has two rows";
        if (row.id == CommandRecentFile) continue;  // the recent files' place
        QAction* action = frame.Action(row.id);
        ASSERT_NE(action, nullptr) << row.objectName;
        EXPECT_EQ(menuOf[row.objectName], QString(row.menu)) << row.objectName;
        EXPECT_EQ(action->statusTip(), QString(row.prompt)) << row.objectName;
        QList<QKeySequence> keys;
        for (QKeyCombination key : {row.key, row.otherKey})
            if (key != QKeyCombination()) keys << QKeySequence(key);
        EXPECT_EQ(action->shortcuts(), keys) << row.objectName;
        for (const QKeySequence& key : keys) {
            const auto [it, added] = owner.emplace(key, row.objectName);
            EXPECT_TRUE(added) << key.toString().toStdString() << ": " << row.objectName << " and "
                               << it->second.toStdString();
        }
    }
    // Every command has its row.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(CommandAppAbout) + 1);
    // The keys the window takes to do nothing are none of a command's.
    for (QAction* inert : frame.actions())
        for (const QKeySequence& key : inert->shortcuts())
            EXPECT_EQ(owner.count(key), 0u) << key.toString().toStdString();
}

// Types over a field of the Effect panel as a user does, leaving the edit
// under way (no Return).
QLineEdit* TypeInPanel(MainWindow& frame, const char* field, const QString& text) {
    if (frame.Panel()->isHidden()) frame.Action(CommandViewEffectPanel)->trigger();
    frame.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    auto* spin = frame.Panel()->findChild<QAbstractSpinBox*>(field);
    EXPECT_NE(spin, nullptr) << field;
    QLineEdit* edit = spin->findChild<QLineEdit*>();
    spin->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    return edit;
}

// A key pressed where the keyboard's focus is, as the user presses it.
void Press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &window, key, modifiers);
}

// A command's key pressed while a panel field is being typed in ends that
// edit first: Save writes it as a step of its own, before the save, so the
// saved effect is the unmodified one.
TEST_F(MainFrameTest, ACommandsKeyEndsThePanelsEditFirst) {
    MainWindow& frame = Start();
    EffectDocument& doc = app.Document();
    ui.paths = {Path(dir / "typed.vxl")};
    TypeInPanel(frame, "speed", "55");
    EXPECT_EQ(frame.UndoStack()->count(), 0);  // the edit is under way
    ASSERT_TRUE(frame.Panel()->isAncestorOf(QApplication::focusWidget()));
    Press(frame, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(doc.GetPathName(), dir / "typed.vxl");
    EXPECT_EQ(frame.UndoStack()->count(), 1);
    EXPECT_TRUE(frame.UndoStack()->isClean());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ShownTitle(frame), "typed.vxl - Vexlume");
    EXPECT_EQ(ReadBytes(dir / "typed.vxl"), vexlume::test::SavedBytes(doc));
    EXPECT_EQ(doc.Params().base[EmitSpeed], 55.0f);

    // Undo by its key takes back the typing that was under way, as a step.
    TypeInPanel(frame, "speed", "70");
    Press(frame, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc.Params().base[EmitSpeed], 55.0f);
    EXPECT_EQ(frame.UndoStack()->index(), 1);
    EXPECT_FALSE(doc.IsModified());
}

// What can run follows the document: Undo and Redo with the steps, Split
// never; a command that cannot run does nothing by its key or from outside
// its menu.
TEST_F(MainFrameTest, CommandsAreEnabledAsTheDocumentAllows) {
    MainWindow& frame = Start();
    EffectDocument& doc = app.Document();
    QAction* undo = frame.Action(CommandEditUndo);
    QAction* redo = frame.Action(CommandEditRedo);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    bool ran = false;
    frame.RunCommand(CommandEditUndo, [&ran] { ran = true; });
    EXPECT_FALSE(ran);

    TypeInPanel(frame, "speed", "61");
    Press(frame, Qt::Key_R, Qt::ControlModifier);  // New Arrangement
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "&Undo New Arrangement");
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(frame.UndoStack()->count(), 2);  // the typing, then the arrangement
    Press(frame, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_EQ(redo->text(), "&Redo New Arrangement");
    frame.RunCommand(CommandEditUndo, [&ran] { ran = true; });
    EXPECT_TRUE(ran);

    // Split never runs, whatever happens to the effect.
    EXPECT_FALSE(frame.Action(CommandWindowSplit)->isEnabled());
    ran = false;
    frame.RunCommand(CommandWindowSplit, [&ran] { ran = true; });
    EXPECT_FALSE(ran);

    // A new effect has no steps: both keys do nothing then.
    ui.answers = {UiServices::Answer::No};
    Press(frame, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(ui.questions.size(), 1u);  // the effect was modified
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    const std::string bytes = vexlume::test::SavedBytes(doc);
    Press(frame, Qt::Key_Z, Qt::ControlModifier);
    Press(frame, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(vexlume::test::SavedBytes(doc), bytes);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ShownTitle(frame), "Untitled - Vexlume");
}

// The title and the File menu follow the effect's own changes, and the
// modified mark follows the undo steps: a step marks it, the saved step is
// the unmodified one, and a new effect asks nothing when it is there.
TEST_F(MainFrameTest, TheTitleAndRecentFilesFollowTheEffectsChanges) {
    MainWindow& frame = Start();
    TypeInPanel(frame, "speed", "65");
    Press(frame, Qt::Key_Return);
    EXPECT_EQ(ShownTitle(frame), "Untitled* - Vexlume");
    ui.paths = {Path(dir / "copy.vxl")};
    Press(frame, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ShownTitle(frame), "copy.vxl - Vexlume");
    ASSERT_TRUE(Menu(0)->actions()[9]->text().startsWith("&1 "));
    EXPECT_TRUE(Menu(0)->actions()[9]->text().endsWith("copy.vxl"));
    Press(frame, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ShownTitle(frame), "copy.vxl* - Vexlume");
    Press(frame, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(ShownTitle(frame), "copy.vxl - Vexlume");
    Press(frame, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(ShownTitle(frame), "Untitled - Vexlume");
    EXPECT_TRUE(Menu(0)->actions()[9]->text().endsWith("copy.vxl"));
}

// Screen readers hear a menu entry's name without its shortcut, and the
// shortcut as the entry's key binding.
TEST_F(MainFrameTest, MenuEntriesNameThemselvesWithoutTheirShortcut) {
    Start();
    QMenu* file = Menu(0);
    file->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(file);
    ASSERT_NE(menu, nullptr);
    QStringList names;
    QStringList keys;
    for (int i = 0; i < menu->childCount(); ++i) {
        names << menu->child(i)->text(QAccessible::Name);
        keys << menu->child(i)->text(QAccessible::Accelerator);
    }
    file->close();
    EXPECT_EQ(names.mid(0, 5),
              QStringList({"New", "New from Template...", "Open...", "Save", "Save As..."}));
    // An entry without a shortcut is reached by its underlined letter.
    EXPECT_EQ(keys.mid(0, 5), QStringList({"Ctrl+N", "Alt+T", "Ctrl+O", "Ctrl+S", "Ctrl+Shift+S"}));
    for (const QString& name : names) EXPECT_FALSE(name.contains('\t')) << name.toStdString();
}

TEST_F(MainFrameTest, TitleOfNewAndOpenedDocuments) {
    MainWindow& frame = Start();
    EXPECT_EQ(ShownTitle(frame), "Untitled - Vexlume");
    ASSERT_TRUE(frame.Commands().OpenDocumentFile(Path(dir / "effect.vxl")));
    EXPECT_EQ(ShownTitle(frame), "effect.vxl - Vexlume");
}

TEST_F(MainFrameTest, StartingWithADocumentOpensIt) {
    const std::string path = dir / "effect.vxl";
    MainWindow& frame = Start({path.c_str()});
    EXPECT_EQ(ShownTitle(frame), "effect.vxl - Vexlume");
    EXPECT_EQ(app.RecentFiles().Entries().front(), path);
}

TEST_F(MainFrameTest, StatusBarShowsReadyAndThePromptOfTheButtonUnderThePointer) {
    MainWindow& frame = Start();
    auto* pane = frame.findChild<QLabel*>("messagePane");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->text(), "Ready");
    EXPECT_TRUE(frame.statusBar()->currentMessage().isEmpty());

    QWidget* save = frame.ToolBar()->widgetForAction(frame.Action(CommandFileSave));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->toolTip(), "Save");
    QTest::mouseMove(save);
    QTRY_COMPARE(frame.statusBar()->currentMessage(), QString("Save the active document"));
    QTest::mouseMove(frame.ViewContainer(), QPoint(50, 50));
    QTRY_VERIFY(frame.statusBar()->currentMessage().isEmpty());
    EXPECT_TRUE(pane->isVisible());
}

TEST_F(MainFrameTest, LockIndicatorsShowWhileTheLockIsOn) {
    MainWindow& frame = Start();
    frame.SetLockKeyQuery([] { return LockKeyState{true, true, false, true}; });
    frame.UpdateLockIndicators();
    EXPECT_EQ(frame.findChild<QLabel*>("capsIndicator")->text(), "CAP");
    EXPECT_EQ(frame.findChild<QLabel*>("numIndicator")->text(), "");
    EXPECT_EQ(frame.findChild<QLabel*>("scrollIndicator")->text(), "SCRL");
    frame.SetLockKeyQuery([] { return LockKeyState{}; });  // a platform that cannot tell
    frame.UpdateLockIndicators();
    EXPECT_EQ(frame.findChild<QLabel*>("capsIndicator")->text(), "");
}

TEST_F(MainFrameTest, ToolbarAndStatusBarToggle) {
    MainWindow& frame = Start();
    QAction* toolbar = frame.Action(CommandViewToolbar);
    QAction* status = frame.Action(CommandViewStatusBar);
    EXPECT_TRUE(toolbar->isChecked());
    EXPECT_TRUE(status->isChecked());
    const int height = frame.ViewContainer()->height();

    toolbar->trigger();
    EXPECT_FALSE(frame.ToolBar()->isVisible());
    EXPECT_FALSE(toolbar->isChecked());
    status->trigger();
    EXPECT_FALSE(frame.statusBar()->isVisible());
    EXPECT_FALSE(status->isChecked());
    QTRY_VERIFY(frame.ViewContainer()->height() > height);

    toolbar->trigger();
    status->trigger();
    EXPECT_TRUE(frame.ToolBar()->isVisible());
    EXPECT_TRUE(frame.statusBar()->isVisible());
    QTRY_COMPARE(frame.ViewContainer()->height(), height);
}

TEST_F(MainFrameTest, ToolbarIsAFixedBandAlongTheTop) {
    MainWindow& frame = Start();
    QToolBar* bar = frame.ToolBar();
    EXPECT_TRUE(bar->isMovable());  // shows its grip
    EXPECT_FALSE(bar->isFloatable());
    EXPECT_EQ(bar->allowedAreas(), Qt::TopToolBarArea);
    EXPECT_EQ(frame.toolBarArea(bar), Qt::TopToolBarArea);
    EXPECT_EQ(bar->iconSize(), QSize(16, 15));
    QStringList tips;
    for (QAction* a : bar->actions()) tips << (a->isSeparator() ? "-" : a->toolTip());
    EXPECT_EQ(tips, QStringList({"New", "Open", "Save", "-", "About"}));
}

TEST_F(MainFrameTest, RecentFilesFillTheFileMenu) {
    MainWindow& frame = Start();
    for (const char* name : {"a.vxl", "b.vxl"}) {
        WriteBytes(dir / name, DefaultEffectBytes());
        ASSERT_TRUE(frame.Commands().OpenDocumentFile(Path(dir / name)));
    }
    QList<QAction*> actions = Menu(0)->actions();
    ASSERT_EQ(actions[9]->text().left(3), "&1 ");
    EXPECT_TRUE(actions[9]->text().endsWith("b.vxl"));
    EXPECT_LE(actions[9]->text().size() - 3, 30);
    EXPECT_TRUE(actions[10]->text().startsWith("&2 "));
    EXPECT_TRUE(actions[10]->text().endsWith("a.vxl"));
    EXPECT_TRUE(actions[11]->isSeparator());

    actions[10]->trigger();
    EXPECT_EQ(ShownTitle(frame), "a.vxl - Vexlume");
    EXPECT_EQ(app.RecentFiles().Entries().front(), dir / "a.vxl");

    // A recent file that is gone shows its error and leaves the list.
    std::filesystem::remove(dir / "b.vxl");
    Menu(0)->actions()[10]->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, Path(dir / "b.vxl") + " was not found.");
    EXPECT_EQ(ui.messages[0].icon, UiServices::Icon::Warning);
    EXPECT_EQ(app.RecentFiles().Entries(), std::vector<std::string>{dir / "a.vxl"});
    EXPECT_TRUE(Menu(0)->actions()[10]->isSeparator());
}

// A file that cannot be opened, by the menu, a recent file's entry or a
// drop, costs nothing: the modified effect on screen, its particles, its
// title and its steps stay as they were, and the message names the file.
TEST_F(MainFrameTest, OpenFailuresShowTheirTextsAndKeepTheEffect) {
    MainWindow& frame = Start({(dir / "effect.vxl").c_str()});
    EffectDocument& doc = app.Document();
    frame.Action(CommandEditNewArrangement)->trigger();  // one step
    Edit(doc)->effectName = "kept";
    doc.SetModifiedFlag();
    const std::string bytes = SavedBytes(doc);
    const std::vector<float> particles = ParticleValues(doc);
    QUndoStack& steps = *frame.UndoStack();
    ASSERT_EQ(steps.count(), 1);
    std::filesystem::create_directory(dir / "folder");
    WriteBytes(dir / "bad.vxl", "VXLM\x02");
    WriteBytes(dir / "cut.vxl", DefaultEffectBytes().substr(0, 100));
    WriteBytes(dir / "picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    WriteBytes(dir / "locked.vxl", DefaultEffectBytes());
    // A pipe (as a recent-file entry may name one) is refused, not waited
    // for; an effect past the bound, before any particle is drawn.
    ASSERT_EQ(::mkfifo((dir / "pipe.vxl").c_str(), 0600), 0);
    vexlume::Effect huge;
    huge.layers.front().emitter.particleCount = 1000000;
    huge.layers.push_back(huge.layers.front());
    huge.layers.back().name = "Layer 2";
    WriteBytes(dir / "huge.vxl", vexlume::EffectFileBytes(huge));
    struct Row {
        std::string file;
        QString message;
        bool refused = false;  // the system refuses to open it
    };
    const Row rows[] = {
        {dir / "none.vxl", Path(dir / "none.vxl") + " was not found."},
        {dir / "bad.vxl", Path(dir / "bad.vxl") + ": Unexpected file format."},
        {dir / "cut.vxl", Path(dir / "cut.vxl") + ": Unexpected file format."},
        {dir / "picture.png", Path(dir / "picture.png") + ": Unexpected file format."},
        {dir / "folder", "Access to " + Path(dir / "folder") + " was denied."},
        {dir / "pipe.vxl", Path(dir / "pipe.vxl") +
                               ": It is not a regular file (a pipe, a device or a socket): "
                               "Vexlume opens only files."},
        {dir / "huge.vxl", Path(dir / "huge.vxl") +
                               ": Its layers hold more than 1,000,000 particles together, the "
                               "most an effect holds (the game holds a few thousand shaders, one "
                               "a particle)."},
        {dir / "locked.vxl", "Access to " + Path(dir / "locked.vxl") + " was denied.", true},
    };
    // The tests run as root, whom no permission stops: the system's refusal
    // is made by a file system that refuses.
    FaultyFileSystem refusing(FileCall::Open, EACCES);
    auto expectAsItWas = [&](const std::string& how) {
        EXPECT_EQ(SavedBytes(doc), bytes) << how;
        EXPECT_EQ(ParticleValues(doc), particles) << how;
        EXPECT_EQ(ShownTitle(frame), "effect.vxl* - Vexlume") << how;
        EXPECT_TRUE(doc.IsModified()) << how;
        EXPECT_EQ(steps.count(), 1) << how;
        EXPECT_EQ(steps.index(), 1) << how;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        if (row.refused) doc.SetFileSystem(refusing);
        ui.messages.clear();
        EXPECT_FALSE(frame.Commands().OpenDocumentFile(Path(row.file)));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, row.message);
        EXPECT_EQ(ui.messages[0].icon, UiServices::Icon::Warning);
        EXPECT_TRUE(ui.questions.empty());  // refused before asking to save
        expectAsItWas("opened");

        // Dropped on the window: the same, without a question.
        ui.messages.clear();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(Path(row.file))});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&frame, &enter);
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &drop);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, row.message);
        EXPECT_TRUE(ui.questions.empty());
        expectAsItWas("dropped");
    }
    doc.SetFileSystem(vexlume::RealFileSystem());
}

TEST_F(MainFrameTest, OpenAndSaveAsUseTheEffectDialogs) {
    MainWindow& frame = Start();
    ui.paths = {Path(dir / "effect.vxl")};
    frame.Action(CommandFileOpen)->trigger();
    EXPECT_EQ(ui.lastFilters, QStringList({"Vexlume Effects (*.vxl)", "All Files (*.*)"}));
    EXPECT_EQ(ShownTitle(frame), "effect.vxl - Vexlume");

    ui.paths = {Path(dir / "copy.vxl")};
    frame.Action(CommandFileSaveAs)->trigger();
    EXPECT_EQ(ui.lastSuffix, "vxl");
    EXPECT_EQ(ReadBytes(dir / "copy.vxl"), DefaultEffectBytes());
    EXPECT_EQ(ShownTitle(frame), "copy.vxl - Vexlume");
    EXPECT_EQ(app.RecentFiles().Entries().front(), dir / "copy.vxl");
    // The File menu lists the file open now, first.
    QList<QAction*> actions = Menu(0)->actions();
    EXPECT_TRUE(actions[9]->text().startsWith("&1 ")) << actions[9]->text().toStdString();
    EXPECT_TRUE(actions[9]->text().endsWith("copy.vxl")) << actions[9]->text().toStdString();
    EXPECT_TRUE(actions[10]->text().endsWith("effect.vxl")) << actions[10]->text().toStdString();
}

TEST_F(MainFrameTest, NewAsksToSaveAModifiedDocument) {
    MainWindow& frame = Start();
    EffectDocument& doc = app.Document();
    Edit(doc)->effectName = "edited";
    doc.SetModifiedFlag();

    ui.answers = {UiServices::Answer::Cancel};
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);  // through the accelerator
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0], "Save changes to Untitled?");
    EXPECT_EQ(doc.Params().effectName, "edited");
    EXPECT_TRUE(doc.IsModified());

    ui.answers = {UiServices::Answer::Yes};
    ui.paths = {Path(dir / "saved.vxl")};
    frame.Action(CommandFileNew)->trigger();
    EXPECT_TRUE(std::filesystem::exists(dir / "saved.vxl"));
    EXPECT_EQ(doc.Params().effectName, "myeffect");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ShownTitle(frame), "Untitled - Vexlume");

    doc.SetModifiedFlag();
    ui.answers = {UiServices::Answer::No};
    frame.Action(CommandFileNew)->trigger();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ui.questions.size(), 3u);
}

TEST_F(MainFrameTest, ClosingAModifiedDocumentCanBeCancelled) {
    MainWindow& frame = Start();
    app.Document().SetModifiedFlag();
    ui.answers = {UiServices::Answer::Cancel};
    frame.Action(CommandAppExit)->trigger();
    EXPECT_TRUE(frame.isVisible());
    ui.answers = {UiServices::Answer::No};
    frame.close();
    EXPECT_FALSE(frame.isVisible());
}

// Counts the key presses, other than of modifier keys, that reach a widget.
class KeyCounter : public QObject {
public:
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        // QTest presses the modifier keys on their own first; they are no
        // command keys.
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Control:
            case Qt::Key_Shift:
            case Qt::Key_Alt:
            case Qt::Key_Meta:
                break;
            default:
                ++presses;
        }
        return false;
    }
};

// The edit keys without a command (cut, copy, paste) and the pane keys are
// taken by the window's accelerators: they never
// reach the control that has the focus, and nothing happens.
TEST_F(MainFrameTest, EditAndPaneKeysDoNothing) {
    MainWindow& frame = Start();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QWidget* target = &frame;  // the preview takes no keyboard focus
    KeyCounter counter;
    target->installEventFilter(&counter);
    const float z = app.Document().Particles()[0].move.z;
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_X, Qt::ControlModifier},    {Qt::Key_C, Qt::ControlModifier},
        {Qt::Key_V, Qt::ControlModifier},    {Qt::Key_Backspace, Qt::AltModifier},
        {Qt::Key_Delete, Qt::ShiftModifier}, {Qt::Key_Insert, Qt::ControlModifier},
        {Qt::Key_Insert, Qt::ShiftModifier}, {Qt::Key_F6, Qt::NoModifier},
        {Qt::Key_F6, Qt::ShiftModifier}};
    for (const auto& [key, modifiers] : keys) QTest::keyClick(target, key, modifiers);
    EXPECT_EQ(counter.presses, 0);
    QTest::keyClick(target, Qt::Key_A);  // an ordinary key does reach it
    EXPECT_EQ(counter.presses, 1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(app.Document().Particles()[0].move.z, z);
    EXPECT_FALSE(app.Document().IsModified());
}

// The file is chosen before the modified document asks to be saved: a
// cancelled choice asks nothing; a chosen file asks, then opens.
TEST_F(MainFrameTest, OpenChoosesTheFileBeforeAskingToSave) {
    MainWindow& frame = Start();
    Edit(app.Document())->effectName = "edited";
    app.Document().SetModifiedFlag();
    frame.Action(CommandFileOpen)->trigger();  // the dialog is cancelled
    EXPECT_EQ(ui.events, std::vector<std::string>{"open dialog"});
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(app.Document().Params().effectName, "edited");

    ui.events.clear();
    ui.paths = {Path(dir / "effect.vxl")};
    ui.answers = {UiServices::Answer::No};
    frame.Action(CommandFileOpen)->trigger();
    EXPECT_EQ(ui.events, (std::vector<std::string>{"open dialog", "ask"}));
    EXPECT_EQ(ShownTitle(frame), "effect.vxl - Vexlume");
}

TEST_F(MainFrameTest, ExitAnsweredYesSavesThenCloses) {
    MainWindow& frame = Start();
    Edit(app.Document())->effectName = "kept";
    app.Document().SetModifiedFlag();
    ui.answers = {UiServices::Answer::Yes};
    ui.paths = {Path(dir / "kept.vxl")};
    frame.Action(CommandAppExit)->trigger();
    EXPECT_EQ(ui.questions, std::vector<QString>{"Save changes to Untitled?"});
    EXPECT_FALSE(frame.isVisible());
    EffectDocument reread;
    ASSERT_TRUE(reread.OpenDocumentFile(dir / "kept.vxl").ok);
    EXPECT_EQ(reread.Params().effectName, "kept");
}

// Once the window is up the generator is seeded from the calendar time, so
// the next Apply draws particles that differ from run to run.
TEST_F(MainFrameTest, StartUpSeedsTheGeneratorFromTheClock) {
    const std::time_t before = std::time(nullptr);
    Start();
    const std::time_t after = std::time(nullptr);
    const std::uint32_t state = app.Document().GeneratorState();
    bool seededWithTheTime = false;
    for (std::time_t t = before; t <= after; ++t)
        seededWithTheTime = seededWithTheTime || state == static_cast<std::uint32_t>(t);
    EXPECT_TRUE(seededWithTheTime) << state;
}

// Runs Edit > Properties, typing a new number of particles and pressing OK.
void SetCountByProperties(FakeUiServices& ui, const std::function<void()>& open,
                          const char* count) {
    ui.whileDialogRuns =
        vexlume::test::FakeUiServices::As<PropertySheet>([count](PropertySheet& sheet) {
            auto* edit =
                sheet.findChild<QWidget*>("pageEmitter")->findChild<QLineEdit*>("particlesEdit");
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, count);
            QTest::mouseClick(sheet.OkButton(), Qt::LeftButton);
            return sheet.result();
        });
    open();
    ui.whileDialogRuns = {};
}

// An OK is one step: Ctrl+Z brings back the parameters and exactly the
// particles from before it, the document unmodified again (as it started);
// Ctrl+Y and Ctrl+Shift+Z bring the change back; New clears it all.
TEST_F(MainFrameTest, UndoAndRedoOfPropertiesThroughTheKeys) {
    MainWindow& frame = Start();
    EffectDocument& doc = app.Document();
    const std::vector<float> before = ParticleValues(doc);
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    SetCountByProperties(
        ui, [&] { QTest::keyClick(&frame, Qt::Key_Return, Qt::AltModifier); },  // Edit > Properties
        "25");
    ASSERT_EQ(doc.Params().particleCount, 25);
    const std::vector<float> after = ParticleValues(doc);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(frame.Action(CommandEditUndo)->text(), "&Undo Properties");

    QTest::keyClick(&frame, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc.Params().particleCount, 10);
    EXPECT_EQ(ParticleValues(doc), before);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(frame.Action(CommandEditUndo)->isEnabled());

    QTest::keyClick(&frame, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(doc.Params().particleCount, 25);
    EXPECT_EQ(ParticleValues(doc), after);
    EXPECT_TRUE(doc.IsModified());
    QTest::keyClick(&frame, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&frame, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ParticleValues(doc), after);

    ui.answers = {UiServices::Answer::No};
    frame.Action(CommandFileNew)->trigger();
    EXPECT_FALSE(frame.Action(CommandEditUndo)->isEnabled());
    EXPECT_FALSE(frame.Action(CommandEditRedo)->isEnabled());
    EXPECT_FALSE(doc.IsModified());
}

// Saving marks the place in the history: undoing past it modifies the
// document, coming back to it does not.
TEST_F(MainFrameTest, TheSavedStepIsTheUnmodifiedOne) {
    MainWindow& frame = Start();
    EffectDocument& doc = app.Document();
    auto viaMenu = [&] { frame.Action(CommandEditProperties)->trigger(); };
    SetCountByProperties(ui, viaMenu, "20");
    ui.paths = {Path(dir / "saved.vxl")};
    frame.Action(CommandFileSave)->trigger();
    EXPECT_FALSE(doc.IsModified());
    SetCountByProperties(ui, viaMenu, "30");
    EXPECT_TRUE(doc.IsModified());
    frame.Action(CommandEditUndo)->trigger();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.Params().particleCount, 20);
    frame.Action(CommandEditUndo)->trigger();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Params().particleCount, 10);
}

// Each kind of file dialog starts in the folder last used for its kind.
TEST_F(MainFrameTest, FileDialogsStartWhereTheirKindWasLastUsed) {
    MainWindow& frame = Start();
    std::filesystem::create_directories(dir / "maps");
    std::filesystem::create_directories(dir / "scripts");
    WriteBytes(dir / "maps/smoke.vxl", DefaultEffectBytes());
    ui.paths = {Path(dir / "maps/smoke.vxl")};
    frame.Action(CommandFileOpen)->trigger();
    frame.Action(CommandFileOpen)->trigger();  // cancelled
    EXPECT_EQ(ui.lastStartFolder, Path(dir / "maps"));
    frame.Action(CommandFileSaveAs)->trigger();  // cancelled: the same kind
    EXPECT_EQ(ui.lastStartFolder, Path(dir / "maps"));
    ui.paths = {Path(dir / "scripts/smoke.pfb")};
    ui.whileDialogRuns = [](QDialog&) { return static_cast<int>(QDialog::Accepted); };
    frame.Action(CommandExportPrefab)->trigger();
    EXPECT_TRUE(std::filesystem::exists(dir / "scripts/smoke.pfb"));
    frame.Action(CommandExportPrefab)->trigger();  // cancelled
    EXPECT_EQ(ui.lastStartFolder, Path(dir / "scripts"));
    frame.Action(CommandFileOpen)->trigger();  // effects keep their own folder
    EXPECT_EQ(ui.lastStartFolder, Path(dir / "maps"));
}

// A second start restores the window as the first one left it.
TEST_F(MainFrameTest, TheWindowComesBackAsItWasLeft) {
    {
        MainWindow& frame = Start();
        frame.resize(640, 480);
        frame.move(40, 30);
        frame.Action(CommandViewStatusBar)->trigger();
        frame.Action(CommandViewToolbar)->trigger();
        QTest::qWait(50);
        frame.close();
    }
    EditorApp second;
    CommandLineInfo info;
    ASSERT_EQ(second.InitInstance(info), 0);
    MainWindow& frame = *second.MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(frame.size(), QSize(640, 480));
    EXPECT_FALSE(frame.statusBar()->isVisible());
    EXPECT_FALSE(frame.Action(CommandViewStatusBar)->isChecked());
    EXPECT_FALSE(frame.findChild<QToolBar*>("toolbar")->isVisible());
    EXPECT_FALSE(frame.Action(CommandViewToolbar)->isChecked());
}

// Opening a large effect shows its progress; Cancel leaves the effect that
// was open as it was, particles and title included.
TEST_F(MainFrameTest, ALongOpenShowsProgressAndCancelKeepsTheEffect) {
    MainWindow& frame = Start();
    EffectDocument big;
    big.OnNewDocument();
    Edit(big)->particleCount = 1000000;  // the most an effect file holds
    ASSERT_TRUE(big.SaveDocument(dir / "big.vxl").ok);
    const std::vector<float> before = ParticleValues(app.Document());
    frame.Commands().SetProgressDelay(0);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* progress = frame.findChild<QProgressDialog*>("progress");
        seen = progress != nullptr && progress->isVisible();
        if (progress) QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    });
    ui.paths = {Path(dir / "big.vxl")};
    frame.Action(CommandFileOpen)->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(app.Document().Params().particleCount, 10);
    EXPECT_EQ(ParticleValues(app.Document()), before);
    EXPECT_EQ(ShownTitle(frame), "Untitled - Vexlume");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MainFrameTest, DroppedFilesOpen) {
    MainWindow& frame = Start();
    EXPECT_TRUE(frame.acceptDrops());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Path(dir / "effect.vxl"))});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(ShownTitle(frame), "effect.vxl - Vexlume");
}

// The preview is a window of its own: a file dropped on it opens as well,
// after the modified document was asked about.
TEST_F(MainFrameTest, FilesDroppedOnThePreviewOpen) {
    MainWindow& frame = Start();
    WriteBytes(dir / "other.vxl", DefaultEffectBytes());
    app.Document().SetModifiedFlag();
    ui.answers = {UiServices::Answer::No};
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Path(dir / "other.vxl"))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QGuiApplication::sendEvent(frame.View(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QGuiApplication::sendEvent(frame.View(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ShownTitle(frame), "other.vxl - Vexlume");
}

TEST_F(MainFrameTest, StartUpParticlesComeFromTheUnseededGenerator) {
    Start();
    const EffectDocument& started = app.Document();
    EffectDocument fresh;  // its generator at the start state
    fresh.DeleteContents();
    ASSERT_EQ(started.Particles().size(), fresh.Particles().size());
    for (std::size_t i = 0; i < fresh.Particles().size(); ++i) {
        EXPECT_EQ(started.Particles()[i].move.x, fresh.Particles()[i].move.x);
        EXPECT_EQ(started.Particles()[i].value[EmitSpawnTime],
                  fresh.Particles()[i].value[EmitSpawnTime]);
    }
}

TEST_F(MainFrameTest, AboutBoxIsModalAndThePreviewKeepsAnimating) {
    MainWindow& frame = Start();
    EXPECT_FALSE(frame.windowIcon().isNull());
    QString title;
    long long framesDuring = 0;
    float timeBefore = 0, timeAfter = 0;
    ui.whileDialogRuns = [&](QDialog& shownDialog) -> int {
        EXPECT_EQ(QApplication::activeModalWidget(), &shownDialog);
        QDialog* modal = &shownDialog;
        title = modal->windowTitle();
        const long long before = frame.View()->FramesDrawn();
        timeBefore = frame.View()->Clock().Time();
        for (int waited = 0; waited < 3000 && frame.View()->FramesDrawn() - before < 3;
             waited += 10)
            QTest::qWait(10);
        framesDuring = frame.View()->FramesDrawn() - before;
        timeAfter = frame.View()->Clock().Time();
        modal->close();
        return shownDialog.result();
    };
    frame.ToolBar()->widgetForAction(frame.Action(CommandAppAbout))->setFocus();
    frame.Action(CommandAppAbout)->trigger();
    EXPECT_EQ(title, "About Vexlume");
    EXPECT_GE(framesDuring, 3);
    EXPECT_GT(timeAfter, timeBefore);
}

TEST_F(MainFrameTest, PropertiesApplyShowsTheNewParticlesWhileThePreviewAnimates) {
    MainWindow& frame = Start();
    long long framesUnderSheet = 0;
    std::size_t particlesAfterApply = 0;
    ui.whileDialogRuns =
        vexlume::test::FakeUiServices::As<PropertySheet>([&](PropertySheet& sheet) {
            EXPECT_EQ(sheet.windowTitle(), "Properties");
            const long long before = frame.View()->FramesDrawn();
            // Frames go on under the sheet (a busy machine may take a while).
            for (int waited = 0; waited < 3000 && frame.View()->FramesDrawn() - before < 3;
                 waited += 20)
                QTest::qWait(20);
            framesUnderSheet = frame.View()->FramesDrawn() - before;
            // The Graphic page has a control 1013 too.
            auto* count =
                sheet.findChild<QWidget*>("pageEmitter")->findChild<QLineEdit*>("particlesEdit");
            count->setFocus();
            count->selectAll();
            QTest::keyClicks(count, "25");
            EXPECT_EQ(count->text(), "25");
            EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
            QTest::mouseClick(sheet.ApplyButton(), Qt::LeftButton);
            EXPECT_FALSE(sheet.ApplyButton()->isEnabled());
            EXPECT_EQ(app.PropertiesCommand().sheet, &sheet);
            particlesAfterApply = app.Document().Particles().size();
            sheet.reject();
            return sheet.result();
        });
    frame.Action(CommandEditProperties)->trigger();
    ui.whileDialogRuns = {};
    EXPECT_GE(framesUnderSheet, 3);
    EXPECT_EQ(particlesAfterApply, 25u);
    EXPECT_TRUE(app.Document().IsModified());
    EXPECT_EQ(app.PropertiesCommand().sheet, nullptr);
}

TEST_F(MainFrameTest, ExportMenuWritesTheDocument) {
    MainWindow& frame = Start();
    ui.paths = {Path(dir / "menu.pfb")};
    ui.whileDialogRuns = [](QDialog&) { return static_cast<int>(QDialog::Accepted); };
    frame.Action(CommandExportPrefab)->trigger();
    EXPECT_TRUE(std::filesystem::exists(dir / "menu.pfb"));
    EXPECT_FALSE(app.Document().IsModified());
}

// Game > Test in Game (F5) with no game program chosen and none found
// says so and starts nothing.
TEST_F(MainFrameTest, TestInGameWithoutAGameProgramSaysSo) {
    MainWindow& frame = Start();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    TestInGameCommand::SetChosenProgram({});
    bool searched = false;
    frame.TestInGame().SetProgramFinder([&searched] {
        searched = true;
        return std::string();
    });
    QTest::keyClick(&frame, Qt::Key_F5);
    EXPECT_TRUE(searched);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, UiServices::Icon::Stop);
    EXPECT_EQ(ui.messages[0].text,
              "No game program was found to test the effect in: install ioquake3 or OpenArena, "
              "or choose the game program in Edit > Preferences.");
    EXPECT_EQ(frame.findChild<QProcess*>(), nullptr);
}

// A game program that cannot be started is said, once the room was
// written into the cache's folder of our own.
TEST_F(MainFrameTest, TestInGameWithAProgramThatDoesNotStartSaysSo) {
    MainWindow& frame = Start();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    const QByteArray cacheBefore = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(dir / "cache"));
    std::filesystem::create_directories(dir / "game/textures/sfx");
    WriteBytes(dir / "game/textures/sfx/fan.tga", TgaOf(Pattern(4, 4)));
    Settings::SetGameFolder(Path(dir / "game"));
    TestInGameCommand::SetChosenProgram(Path(dir / "no-such-game"));
    QTest::keyClick(&frame, Qt::Key_F5);
    QTRY_COMPARE(ui.messages.size(), std::size_t{1});
    EXPECT_TRUE(ui.messages[0].text.startsWith("The game program " + Path(dir / "no-such-game") +
                                               " could not be started: "))
        << ui.messages[0].text.toStdString();
    EXPECT_TRUE(std::filesystem::exists(
        dir / "cache/vexlume/test-in-game/vexlume-test/maps/vexlume_test.bsp"));
    // Nothing said to have started; a program that does start is said.
    EXPECT_FALSE(frame.statusBar()->currentMessage().startsWith("Started"))
        << frame.statusBar()->currentMessage().toStdString();
    WriteBytes(dir / "game.sh", "#!/bin/sh\nexit 0\n");
    ::chmod((dir / "game.sh").c_str(), 0755);
    TestInGameCommand::SetChosenProgram(Path(dir / "game.sh"));
    QTest::keyClick(&frame, Qt::Key_F5);
    QTRY_VERIFY(frame.statusBar()->currentMessage().startsWith("Started " + Path(dir / "game.sh")));
    // A game that ends at once with an error is said too; one that ends
    // well is not.
    WriteBytes(dir / "failing.sh", "#!/bin/sh\nexit 1\n");
    ::chmod((dir / "failing.sh").c_str(), 0755);
    TestInGameCommand::SetChosenProgram(Path(dir / "failing.sh"));
    QTest::keyClick(&frame, Qt::Key_F5);
    QTRY_COMPARE(ui.messages.size(), std::size_t{2});
    EXPECT_EQ(ui.messages[1].text, "The game program " + Path(dir / "failing.sh") +
                                       " ended with status 1: its own messages, on the editor's "
                                       "standard output, say why.");
    TestInGameCommand::SetChosenProgram({});
    Settings::SetGameFolder("");
    qputenv("XDG_CACHE_HOME", cacheBefore);
}

// Edit > Copy Brushes (Ctrl+B) puts the effect's group on the clipboard as
// map text, in the format chosen for the prefab, the emitter at the point
// typed for Into Map.
TEST_F(MainFrameTest, CopyBrushesPutsTheGroupOnTheClipboard) {
    MainWindow& frame = Start();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    map_settings::SetBrushFormat(vexlume::BrushFormat::Axial);
    map_settings::SetEmitterOrigin({100, -4, 8.5});
    QGuiApplication::clipboard()->setText("before");
    QTest::keyClick(&frame, Qt::Key_B, Qt::ControlModifier);
    const double at[3] = {100, -4, 8.5};
    const std::string expected = vexlume::EffectGroupText(
        app.Document().GetEffect(),
        vexlume::BrushPlacement::EmitterAt(vexlume::BrushFormat::Axial, at));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);
    // GtkRadiant 1.5 and NetRadiant paste only from their own target.
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->data("RADIANT_CLIPPINGS").toStdString(), expected);
    EXPECT_EQ(expected.rfind("{\r\n\"classname\" \"func_group\"\r\n\"vexlume_effect\" "
                             "\"mymap/myeffect\"\r\n",
                             0),
              0u);
    EXPECT_EQ(expected.find("brushDef"), std::string::npos);
    EXPECT_TRUE(frame.statusBar()->currentMessage().startsWith("Copied 10 brushes (axial)"))
        << frame.statusBar()->currentMessage().toStdString();
    map_settings::SetBrushFormat(vexlume::BrushFormat::Primitives);
    map_settings::SetEmitterOrigin({0, 0, 0});
}

// Edit > Keep Particle Arrangement stores the particles with the effect: a
// step that can be undone; the saved file then exports from the menu and
// from the command line to the same bytes, and New Arrangement draws
// another set as a step of its own.
TEST_F(MainFrameTest, AKeptArrangementIsStoredAndExportsAlike) {
    MainWindow& frame = Start();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    frame.Action(CommandEditKeepArrangement)->trigger();
    EXPECT_TRUE(frame.Action(CommandEditKeepArrangement)->isChecked());
    EXPECT_TRUE(app.Document().LayerAt(0).keepArrangement);
    EXPECT_TRUE(app.Document().IsModified());
    EXPECT_EQ(frame.Action(CommandEditUndo)->text(), "&Undo Keep Particle Arrangement");
    QTest::keyClick(&frame, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(app.Document().LayerAt(0).keepArrangement);
    EXPECT_FALSE(frame.Action(CommandEditKeepArrangement)->isChecked());
    QTest::keyClick(&frame, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(frame.Action(CommandEditKeepArrangement)->isChecked());

    const std::vector<float> before = ParticleValues(app.Document());
    QTest::keyClick(&frame, Qt::Key_R, Qt::ControlModifier);  // New Arrangement
    EXPECT_NE(ParticleValues(app.Document()), before);
    EXPECT_EQ(frame.Action(CommandEditUndo)->text(), "&Undo New Arrangement");
    const std::vector<float> drawn = ParticleValues(app.Document());

    ui.paths = {Path(dir / "kept.vxl")};
    frame.Action(CommandFileSave)->trigger();
    EXPECT_GT(ReadBytes(dir / "kept.vxl").size(), 186u);
    app.Document().OnNewDocument();  // reopened: the same particles
    ASSERT_TRUE(frame.Commands().OpenDocumentFile(Path(dir / "kept.vxl")));
    EXPECT_EQ(ParticleValues(app.Document()), drawn);
    vexlume::test::ProcessResult r =
        vexlume::test::RunProcess(VEXLUME_EXECUTABLE, {"kept.vxl", "-shader", "cli.shader"},
                                  dir.path().string(), {{"XDG_CONFIG_HOME", dir / "config"}});
    ASSERT_EQ(r.status, 0) << r.err;
    vexlume::ExportShader(app.Document().GetEffect(), dir / "menu.shader", false,
                          app.Document().FileSystemInUse());
    EXPECT_EQ(ReadBytes(dir / "menu.shader"), ReadBytes(dir / "cli.shader"));
}

// A damaged trailer opens the effect without it, and the status bar says so.
TEST_F(MainFrameTest, ADamagedTrailerIsToldInTheStatusBar) {
    MainWindow& frame = Start();
    WriteBytes(dir / "cut.vxl", DefaultEffectBytes() + std::string("VXTR\x01\x00", 6));
    ASSERT_TRUE(frame.Commands().OpenDocumentFile(Path(dir / "cut.vxl")));
    EXPECT_EQ(frame.statusBar()->currentMessage(),
              "The effect's additions (kept arrangement, shapes, rise, emission area, layers, "
              "export options) were left out: it is cut short.");
    EXPECT_EQ(app.Document().Params().particleCount, 10);
}

TEST(StartUp, ANamedDocumentThatFailsEndsTheProgram) {
    RecentFileList().WriteList();
    FakeUiServices ui;
    EditorApp app;
    const char* args[] = {"vexlume", "/nonexistent/effect.vxl"};
    CommandLineInfo info;
    info.ParseCommandLine(2, args);
    EXPECT_EQ(app.InitInstance(info), 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "/nonexistent/effect.vxl contains an invalid path.");
    EXPECT_EQ(app.MainFrame(), nullptr);
}

// A command-line export runs before any window exists: no main window, no
// preview, no top-level window of any kind, and the batch flag set.
TEST(StartUp, ACommandLineExportMakesNoWindow) {
    TempDir dir;
    WriteBytes(dir / "effect.vxl", DefaultEffectBytes());
    const std::string in = dir / "effect.vxl", out = dir / "out.shader";
    const char* args[] = {"vexlume", in.c_str(), "-shader", out.c_str()};
    CommandLineInfo info;
    info.ParseCommandLine(4, args);
    const auto windowsBefore = QGuiApplication::topLevelWindows().size();
    EditorApp app;
    EXPECT_EQ(app.Run("vexlume", info), 0);
    EXPECT_TRUE(app.batchMode);
    EXPECT_EQ(app.MainFrame(), nullptr);
    EXPECT_EQ(QGuiApplication::topLevelWindows().size(), windowsBefore);
    EXPECT_TRUE(std::filesystem::exists(out));
}

// For timing a start from outside: asked to, the real program ends by
// itself once its first frame (the preview's, or with "window" the
// window's own) is on the screen, with status 0; without the word it keeps
// running.
TEST(StartUp, TheProgramCanEndAtItsFirstFrame) {
    TempDir dir;
    vexlume::test::ProcessResult r;
    for (const char* which : {"1", "window"}) {
        const std::map<std::string, std::string> env{{"XDG_CONFIG_HOME", dir / "config"},
                                                     {"VEXLUME_QUIT_AFTER_FIRST_FRAME", which}};
        r = vexlume::test::RunProcess("/usr/bin/timeout", {"60", VEXLUME_EXECUTABLE},
                                      dir.path().string(), env);
        EXPECT_EQ(r.status, 0) << which << ": " << r.err;
    }
    r = vexlume::test::RunProcess("/usr/bin/timeout", {"2", VEXLUME_EXECUTABLE},
                                  dir.path().string(), {{"XDG_CONFIG_HOME", dir / "config"}});
    EXPECT_EQ(r.status, 124) << r.err;  // stopped by timeout
}

// The window is on the screen before the preview's first frame, which
// waits for the renderer: the preview's own window is made only once the
// window has drawn itself, and then draws. Meanwhile its room shows the
// scene's grey background, not whatever the screen held.
TEST_F(MainFrameTest, TheWindowsFirstFrameComesBeforeThePreviews) {
    const char* args[] = {"vexlume"};
    CommandLineInfo info;
    info.ParseCommandLine(1, args);
    ASSERT_EQ(app.InitInstance(info), 0);
    MainWindow& frame = *app.MainFrame();
    PreviewFrame* view = frame.View();
    EXPECT_TRUE(view->FramesHeld());
    std::vector<std::string> order;
    // What the window's first frame is drawn from: the playback bar laid
    // out for its buttons' icons, everything in sight (laid out for their
    // texts, the bar overflowed and hid the speed behind its extension).
    auto* bar = frame.findChild<QToolBar*>("playbackBar");
    ASSERT_NE(bar, nullptr);
    struct ExposeWatch : QObject {
        std::vector<std::string>* order = nullptr;
        QToolBar* bar = nullptr;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Expose && order->empty()) {
                order->push_back("window exposed");
                EXPECT_TRUE(bar->findChild<QComboBox*>("speedBox")->isVisible());
                EXPECT_FALSE(bar->findChild<QWidget*>("qt_toolbar_ext_button")->isVisible());
            }
            return false;
        }
    } watch;
    watch.order = &order;
    watch.bar = bar;
    frame.windowHandle()->installEventFilter(&watch);
    QObject::connect(&frame, &MainWindow::FirstFrameDrawn, [&] {
        order.push_back("window drawn");
        EXPECT_TRUE(view->FramesHeld());
        // The preview's own window (and with it OpenGL) is not made yet.
        EXPECT_EQ(view->handle(), nullptr);
        // The preview's room shows the scene's background meanwhile.
        const QWidget* room = frame.findChild<QWidget*>("previewRoom");
        const QPoint middle = room->mapTo(&frame, room->rect().center());
        EXPECT_EQ(vexlume::test::ScreenPixel(*frame.windowHandle(), middle.x(), middle.y()),
                  0x666666u);
    });
    QObject::connect(view, &QOpenGLWindow::frameSwapped, [&] { order.push_back("preview drawn"); });
    QTRY_VERIFY(std::find(order.begin(), order.end(), "preview drawn") != order.end());
    frame.windowHandle()->removeEventFilter(&watch);
    order.erase(std::unique(order.begin(), order.end()), order.end());
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
              (std::vector<std::string>{"window exposed", "window drawn", "preview drawn"}));
    EXPECT_FALSE(view->FramesHeld());
}

// A display whose server offers no GLX: the check made beside the
// window's construction says no, but the toolkit reaches OpenGL another
// way (EGL), and the editor starts and draws its preview all the same
// rather than refusing to start.
TEST(StartUp, TheEditorStartsWhereOpenGLComesWithoutGlx) {
    vexlume::test::OwnServer server({"-extension", "GLX", "-screen", "0", "800x600x24"});
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    TempDir dir;
    const vexlume::test::ProcessResult r = vexlume::test::RunProcess(
        "/usr/bin/timeout", {"60", VEXLUME_EXECUTABLE}, dir.path().string(),
        {{"XDG_CONFIG_HOME", dir / "config"},
         {"DISPLAY", server.Display()},
         {"VEXLUME_QUIT_AFTER_FIRST_FRAME", "1"}});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(StartUp, NoRenderingContextEndsTheProgramWithAMessage) {
    FakeUiServices ui;
    EditorApp app;
    app.SetContextCheck([] { return false; });
    EXPECT_NE(app.InitInstance(CommandLineInfo()), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Failed to create empty document.");
    EXPECT_EQ(app.MainFrame(), nullptr);
}

// Ctrl+G switches the preview at once and is remembered; the Game View
// names a texture it cannot find in the status bar.
TEST_F(MainFrameTest, GameViewSwitchesByKeyIsRememberedAndReportsAMissingTexture) {
    Settings::SetGameFolder(QString::fromStdString(dir.path().string()));
    Settings::SetGameView(false);
    MainWindow& frame = Start();
    auto* pane = frame.findChild<QLabel*>("texturePane");
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(frame.View()->GameView());
    EXPECT_FALSE(pane->isVisible());

    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(&frame, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(frame.View()->GameView());
    EXPECT_TRUE(frame.Action(CommandViewGameView)->isChecked());
    EXPECT_TRUE(Settings::GameView());
    QTRY_VERIFY(pane->isVisible());
    // A folder of no known game's name is taken for a mod: the game
    // installed is searched after it.
    const QString missing = "Missing texture textures/sfx/fan.tga: not found in " +
                            QString::fromStdString(dir.path().string()) +
                            " and /usr/share/games/openarena/baseoa";
    EXPECT_EQ(pane->text(), missing);
    // Above the preview: what the game shows instead, and what to do.
    auto* notice = frame.findChild<QLabel*>("textureNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(),
              missing +
                  ". The game draws its default picture on the particles' brush instead. "
                  "Choose another texture in Edit > Properties, or set the game folder in "
                  "Edit > Preferences.");

    QTest::keyClick(&frame, Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(frame.View()->GameView());
    EXPECT_FALSE(Settings::GameView());
    EXPECT_FALSE(pane->isVisible());
    EXPECT_FALSE(notice->isVisible());
    frame.close();

    // The next start shows the view last chosen.
    Settings::SetGameView(true);
    EditorApp second;
    CommandLineInfo info;
    ASSERT_EQ(second.InitInstance(info), 0);
    EXPECT_TRUE(second.MainFrame()->View()->GameView());
    EXPECT_TRUE(second.MainFrame()->Action(CommandViewGameView)->isChecked());
    second.MainFrame()->close();
    Settings::SetGameView(false);
    Settings::SetGameFolder("");
}

// Edit > Preferences: the folder chosen there is kept and the preview reads
// its textures from it.
TEST_F(MainFrameTest, PreferencesChooseTheGameFolder) {
    Settings::SetGameFolder("");
    MainWindow& frame = Start();
    const QString chosen = QString::fromStdString(dir.path().string());
    bool shown = false;
    ui.whileDialogRuns = [&](QDialog& shownDialog) -> int {
        EXPECT_EQ(QApplication::activeModalWidget(), &shownDialog);
        QDialog* dialog = &shownDialog;
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), "Preferences");
        ui.paths = {chosen};
        // The folder holds no game data: the dialog asks, and is answered yes.
        ui.answers = {UiServices::Answer::Yes};
        QTest::mouseClick(dialog->findChild<QPushButton*>("browseButton"), Qt::LeftButton);
        // The particle budget, typed.
        auto* budget = dialog->findChild<QAbstractSpinBox*>("particleBudgetSpin");
        budget->setFocus();
        budget->selectAll();
        QTest::keyClicks(budget, "1200");
        QTest::mouseClick(dialog->findChild<QPushButton*>("okButton"), Qt::LeftButton);
        return shownDialog.result();
    };
    frame.Action(CommandEditPreferences)->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(Settings::GameFolder(), chosen);
    EXPECT_EQ(Settings::ParticleBudget(), 1200);
    Settings::SetParticleBudget(Settings::kDefaultParticleBudget);
    // The window keeps its one Playback toolbar.
    EXPECT_EQ(frame.findChildren<PlaybackBar*>().size(), 1);
    ASSERT_FALSE(frame.View()->Painter().GameFolders().empty());
    EXPECT_EQ(frame.View()->Painter().GameFolders().front(), chosen.toStdString());
    Settings::SetGameFolder("");
}

}  // namespace

namespace {

// Undo through sequences of Apply, OK, Undo, Redo and Save, driven through
// the real sheet by key and mouse: every Apply and every OK is one step
// ("Undo Properties"); after each step the speed, the very particles that
// speed showed before, the modified flag and the title the window shows.
TEST_F(MainFrameTest, EachApplyAndEachOkIsOneUndoStep) {
    struct Step {
        const char* action;  // "sheet A20 A5 C" (Apply, OK, Cancel), "undo", "redo" or "save"
        float speed;
        bool modified;
        const char* title;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } sequences[] = {
        {"two applies",
         {{"sheet A20 A5 C", 5, true, "Untitled* - Vexlume"},
          {"undo", 20, true, "Untitled* - Vexlume"},
          {"undo", 40, false, "Untitled - Vexlume"},
          {"redo", 20, true, "Untitled* - Vexlume"},
          {"redo", 5, true, "Untitled* - Vexlume"}}},
        {"OK after apply",
         {{"sheet A20 O5", 5, true, "Untitled* - Vexlume"},
          {"undo", 20, true, "Untitled* - Vexlume"},
          {"undo", 40, false, "Untitled - Vexlume"}}},
        {"back to the saved state",
         {{"sheet O20", 20, true, "Untitled* - Vexlume"},
          {"save", 20, false, "saved.vxl - Vexlume"},
          {"sheet O5", 5, true, "saved.vxl* - Vexlume"},
          {"undo", 20, false, "saved.vxl - Vexlume"},
          {"undo", 40, true, "saved.vxl* - Vexlume"},
          {"redo", 20, false, "saved.vxl - Vexlume"}}},
    };
    MainWindow& frame = Start();
    EffectDocument& doc = app.Document();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    for (const auto& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        // Each from a new effect, without its history.
        ui.answers = {UiServices::Answer::No};
        QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
        ASSERT_EQ(ShownTitle(frame), "Untitled - Vexlume");
        ASSERT_FALSE(frame.Action(CommandEditUndo)->isEnabled());
        std::map<float, std::vector<float>> shown = {{40.0f, ParticleValues(doc)}};
        for (const Step& step : sequence.steps) {
            SCOPED_TRACE(step.action);
            const std::string action = step.action;
            if (action.rfind("sheet", 0) == 0) {
                ui.whileDialogRuns =
                    vexlume::test::FakeUiServices::As<PropertySheet>([&](PropertySheet& sheet) {
                        std::istringstream words(action.substr(5));
                        std::string word;
                        while (words >> word) {
                            if (word == "C") {
                                sheet.reject();
                                break;
                            }
                            auto* edit = sheet.findChild<QWidget*>("pageEmitter")
                                             ->findChild<QLineEdit*>("speedEdit");
                            edit->setFocus();
                            edit->selectAll();
                            QTest::keyClicks(edit, QString::fromStdString(word.substr(1)));
                            QTest::mouseClick(
                                word[0] == 'A' ? sheet.ApplyButton() : sheet.OkButton(),
                                Qt::LeftButton);
                            shown[std::stof(word.substr(1))] = ParticleValues(doc);
                        }
                        return sheet.result();
                    });
                QTest::keyClick(&frame, Qt::Key_Return, Qt::AltModifier);
                ui.whileDialogRuns = {};
                // OK draws the particles once more after the sheet closes.
                shown[doc.Params().base[EmitSpeed]] = ParticleValues(doc);
            } else if (action == "undo") {
                EXPECT_EQ(frame.Action(CommandEditUndo)->text(), "&Undo Properties");
                QTest::keyClick(&frame, Qt::Key_Z, Qt::ControlModifier);
            } else if (action == "redo") {
                QTest::keyClick(&frame, Qt::Key_Y, Qt::ControlModifier);
            } else if (action == "save") {
                ui.paths = {Path(dir / "saved.vxl")};
                QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
            }
            EXPECT_EQ(doc.Params().base[EmitSpeed], step.speed);
            EXPECT_EQ(ParticleValues(doc), shown[step.speed]);
            EXPECT_EQ(doc.IsModified(), step.modified);
            EXPECT_EQ(ShownTitle(frame), step.title);
        }
        std::filesystem::remove(dir / "saved.vxl");
    }
}

}  // namespace

namespace {

// A click on the preview gives it the keys: the arrows orbit and + and -
// zoom by 5 degrees; Ctrl keys stay the menus'.
TEST_F(MainFrameTest, TheCameraKeysActAfterAClickOnThePreview) {
    MainWindow& frame = Start();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    PreviewFrame* view = frame.View();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    auto* container = frame.findChild<QWidget*>("previewContainer");
    ASSERT_NE(container, nullptr);
    QTRY_VERIFY(container->hasFocus());
    const OrbitCamera& camera = view->Camera();
    const struct {
        Qt::Key key;
        float yaw, pitch, fov;
    } steps[] = {{Qt::Key_Left, -5, -40, 90},  {Qt::Key_Left, -10, -40, 90},
                 {Qt::Key_Up, -10, -35, 90},   {Qt::Key_Down, -10, -40, 90},
                 {Qt::Key_Right, -5, -40, 90}, {Qt::Key_Plus, -5, -40, 85},
                 {Qt::Key_Minus, -5, -40, 90}, {Qt::Key_Minus, -5, -40, 95}};
    for (const auto& step : steps) {
        QTest::keyClick(container, step.key);
        EXPECT_EQ(camera.yaw, step.yaw) << step.key;
        EXPECT_EQ(camera.pitch, step.pitch) << step.key;
        EXPECT_EQ(camera.fov, step.fov) << step.key;
    }
    // The window's shortcuts still work from there.
    ui.answers = {UiServices::Answer::No};
    QTest::keyClick(container, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(frame.View()->GameView());
    QTest::keyClick(container, Qt::Key_G, Qt::ControlModifier);
}

}  // namespace

namespace {

QStringList FindingTexts(const GameCheckWindow& check) {
    QStringList texts;
    const auto* list = check.findChild<QListWidget*>("findingsList");
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

bool AnyStartsWith(const QStringList& texts, const QString& start) {
    for (const QString& text : texts)
        if (text.startsWith(start)) return true;
    return false;
}

// View > Game Check, by its keys: a window beside the editor listing what
// the game makes of the effect, checked again after an Apply of the sheet
// and after an undo, and remembered as open.
TEST_F(MainFrameTest, TheGameCheckFollowsTheEffect) {
    MainWindow& frame = Start();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(&frame, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    GameCheckWindow* check = frame.GameCheck();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(check));
    EXPECT_EQ(check->windowTitle(), "Game Check");
    EXPECT_FALSE(check->isModal());
    // The start-up effect's texture is not in OpenArena's data.
    QStringList texts = FindingTexts(*check);
    EXPECT_TRUE(AnyStartsWith(texts, "Missing texture textures/sfx/fan.tga: not found in"))
        << texts.join('\n').toStdString();
    EXPECT_FALSE(AnyStartsWith(texts, "600 particles"));
    EXPECT_TRUE(check->findChild<QLabel*>("checkSummary")->text().startsWith("1 error, "));

    ui.whileDialogRuns =
        vexlume::test::FakeUiServices::As<PropertySheet>([&](PropertySheet& sheet) {
            auto* count =
                sheet.findChild<QWidget*>("pageEmitter")->findChild<QLineEdit*>("particlesEdit");
            count->setFocus();
            count->selectAll();
            QTest::keyClicks(count, "600");
            QTest::mouseClick(sheet.ApplyButton(), Qt::LeftButton);
            // Checked again while the sheet is still open.
            texts = FindingTexts(*check);
            sheet.reject();
            return sheet.result();
        });
    frame.Action(CommandEditProperties)->trigger();
    ui.whileDialogRuns = {};
    EXPECT_TRUE(AnyStartsWith(texts, "600 particles are above your budget of 500"))
        << texts.join('\n').toStdString();

    // Edit > Undo.
    frame.Action(CommandEditUndo)->trigger();
    EXPECT_EQ(app.Document().Params().particleCount, 10);
    EXPECT_TRUE(check->isVisible());
    EXPECT_FALSE(AnyStartsWith(FindingTexts(*check), "600 particles"));

    // The wheel zooms the preview in: the draw cost, seen from the camera,
    // is checked again and grows.
    auto fill = [&] {
        for (const QString& text : FindingTexts(*check))
            if (text.startsWith("Seen as in the preview")) return text;
        return QString();
    };
    const QString before = fill();
    ASSERT_FALSE(before.isEmpty());
    const QPointF at(100, 100);
    for (int notch = 0; notch < 6; ++notch) {
        QWheelEvent wheel(at, frame.View()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(frame.View(), &wheel);
    }
    QTRY_VERIFY_WITH_TIMEOUT(fill() != before, 3000);

    frame.close();
    EXPECT_TRUE(Settings::GameCheckOpen());
    Settings::SetGameCheckOpen(false);
}

// The status bar names the preview's camera as the game names a view, and
// follows the camera as it orbits.
TEST_F(MainFrameTest, TheStatusBarNamesTheCameraAsTheGameDoes) {
    MainWindow& frame = Start();
    auto* pane = frame.findChild<QLabel*>("cameraPane");
    ASSERT_NE(pane, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!pane->text().isEmpty(), 10000);
    EXPECT_TRUE(pane->text().startsWith("Game: 0 -184 154, pitch 40 yaw 90, cg_fov "))
        << pane->text().toStdString();
    frame.ViewContainer()->setFocus();
    QTest::keyClick(frame.ViewContainer(), Qt::Key_Right);  // 5 degrees of yaw
    QTRY_VERIFY_WITH_TIMEOUT(pane->text().contains("yaw 85,") || pane->text().contains("yaw 95,"),
                             10000);
}

// A new effect's editor image is in no game: the Check names it as the map
// compiler will, and its button names the texture instead, as one step.
TEST_F(MainFrameTest, TheCheckOffersTheTextureAsEditorImage) {
    MainWindow& frame = Start();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(&frame, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    GameCheckWindow* check = frame.GameCheck();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(check));
    const QString said =
        "The editor image textures/vexlume/editor.tga is not in the game folders: the map "
        "compiler prints \"Couldn't find image for shader\" for each of the 10 particles' "
        "shaders";
    EXPECT_TRUE(AnyStartsWith(FindingTexts(*check), said))
        << FindingTexts(*check).join('\n').toStdString();
    auto* use = check->findChild<QPushButton*>("useTextureAsEditorImage");
    ASSERT_NE(use, nullptr);
    ASSERT_TRUE(use->isVisible());
    const int steps = frame.UndoStack()->count();
    QTest::mouseClick(use, Qt::LeftButton);
    EXPECT_EQ(app.Document().Params().editorImage, "textures/sfx/fan.tga");
    EXPECT_EQ(frame.UndoStack()->count(), steps + 1);
    EXPECT_EQ(frame.UndoStack()->undoText(), "Editor Image");
    EXPECT_FALSE(AnyStartsWith(FindingTexts(*check), "The editor image"));
    EXPECT_FALSE(use->isVisible());
    frame.Action(CommandEditUndo)->trigger();
    EXPECT_EQ(app.Document().Params().editorImage, "textures/vexlume/editor.tga");
    EXPECT_TRUE(use->isVisible());
    frame.close();
    Settings::SetGameCheckOpen(false);
}

// A start shows the level as it was left, and writes nothing into the
// settings store on its way to the first frame (once a start before it has
// kept what its rendering check found).
TEST_F(MainFrameTest, AStartShowsTheRememberedDetailAndStoresNothing) {
    Settings::SetTextureDetail(2);
    {
        EditorApp first;
        ASSERT_EQ(first.InitInstance(CommandLineInfo()), 0);
        QTRY_VERIFY(!first.MainFrame()->View()->FramesHeld());
        first.MainFrame()->close();
    }
    const std::string file =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tandrel", "Vexlume")
            .fileName()
            .toStdString();
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    MainWindow& frame = Start();
    EXPECT_TRUE(frame.Action(CommandViewDetailLow)->isChecked());
    EXPECT_EQ(frame.View()->Painter().Picmip(), 2);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    Settings::SetTextureDetail(0);
}

// View > Texture Detail: one of three, drawn by the Game View and
// remembered.
TEST_F(MainFrameTest, TextureDetailIsChosenAndRemembered) {
    MainWindow& frame = Start();
    EXPECT_TRUE(frame.Action(CommandViewDetailFull)->isChecked());
    frame.Action(CommandViewDetailReduced)->trigger();
    EXPECT_TRUE(frame.Action(CommandViewDetailReduced)->isChecked());
    EXPECT_FALSE(frame.Action(CommandViewDetailFull)->isChecked());
    EXPECT_EQ(frame.View()->Painter().Picmip(), 1);
    EXPECT_EQ(Settings::TextureDetail(), 1);
    frame.Action(CommandViewDetailLow)->trigger();
    EXPECT_EQ(frame.View()->Painter().Picmip(), 2);
    EXPECT_EQ(Settings::TextureDetail(), 2);
    frame.Action(CommandViewDetailFull)->trigger();
    EXPECT_EQ(Settings::TextureDetail(), 0);
}

}  // namespace

namespace {

// View > Effect Panel shows the dock; it comes back as it was left. Edit >
// Choose Texture picks from the game folder's images: the texture and the
// editor image that still named the old one change in one undo step.
TEST_F(MainFrameTest, ThePanelAndTheTextureBrowser) {
    {
        MainWindow& frame = Start();
        EffectPanel* panel = frame.Panel();
        EXPECT_TRUE(panel->isHidden());
        EXPECT_FALSE(frame.Action(CommandViewEffectPanel)->isChecked());
        frame.Action(CommandViewEffectPanel)->trigger();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(frame.Action(CommandViewEffectPanel)->isChecked());
        EXPECT_EQ(frame.Action(CommandViewEffectPanel)->shortcut(), QKeySequence("Ctrl+E"));
        EXPECT_EQ(panel->findChild<QAbstractSpinBox*>("speed")->findChild<QLineEdit*>()->text(),
                  "40");

        EffectDocument& doc = app.Document();
        Edit(doc)->editorImage = doc.Params().texture;
        bool shown = false;
        ui.whileDialogRuns = [&](QDialog& shownDialog) -> int {
            EXPECT_EQ(QApplication::activeModalWidget(), &shownDialog);
            QDialog* browser = &shownDialog;
            shown = true;
            EXPECT_EQ(browser->windowTitle(), "Choose Texture");
            auto* filter = browser->findChild<QLineEdit*>("filterEdit");
            QTest::keyClicks(filter, "gfx/misc/flare.");
            auto* list = browser->findChild<QListWidget*>("textureList");
            for (int i = 0; i < 500 && list->count() == 0; ++i) QTest::qWait(10);
            for (int i = 0; i < list->count(); ++i) {
                if (!list->item(i)->isHidden()) {
                    const QRect where = list->visualItemRect(list->item(i));
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where.center());
                    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where.center());
                    break;
                }
            }
            return shownDialog.result();
        };
        frame.Action(CommandEditChooseTexture)->trigger();
        EXPECT_TRUE(shown);
        EXPECT_EQ(doc.Params().texture, "gfx/misc/flare.jpg");
        EXPECT_EQ(doc.Params().editorImage, "gfx/misc/flare.jpg");
        // A new effect's placeholder editor image, which no game has,
        // follows the texture chosen too.
        frame.Action(CommandEditUndo)->trigger();
        Edit(doc)->editorImage = "textures/vexlume/editor.tga";
        frame.Action(CommandEditChooseTexture)->trigger();
        EXPECT_EQ(doc.Params().editorImage, "gfx/misc/flare.jpg");
        frame.Action(CommandEditUndo)->trigger();
        EXPECT_EQ(doc.Params().editorImage, "textures/vexlume/editor.tga");
        Edit(doc)->editorImage = doc.Params().texture;
        frame.Action(CommandEditChooseTexture)->trigger();
        EXPECT_EQ(frame.Action(CommandEditUndo)->text(), "&Undo Choose Texture");
        EXPECT_EQ(panel->findChild<QLineEdit*>("texture")->text(), "gfx/misc/flare.jpg");
        frame.Action(CommandEditUndo)->trigger();
        EXPECT_EQ(doc.Params().texture, "textures/sfx/fan.tga");
        EXPECT_EQ(doc.Params().editorImage, "textures/sfx/fan.tga");
        ui.answers = {UiServices::Answer::No};
        frame.close();
    }
    // Shown again at the next start, where it was left.
    EditorApp second;
    CommandLineInfo info;
    ASSERT_EQ(second.InitInstance(info), 0);
    MainWindow& again = *second.MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_TRUE(again.Panel()->isVisible());
    // Its fields, made as it is shown, show the effect.
    auto* speed = again.Panel()->findChild<QAbstractSpinBox*>("speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->findChild<QLineEdit*>()->text(), "40");
    EXPECT_TRUE(again.Action(CommandViewEffectPanel)->isChecked());
    EXPECT_EQ(again.dockWidgetArea(again.Panel()), Qt::RightDockWidgetArea);
    again.Panel()->hide();
    again.close();
}

}  // namespace

namespace {

// "Full texture detail for every player" in File > Export > Shader is the
// effect's: ticking it is a step of its own that marks the effect modified
// and can be undone.
TEST_F(MainFrameTest, FullTextureDetailIsAStepOfTheEffect) {
    MainWindow& frame = Start();
    app.ExportCommandsForTest().SetOptionsRunner([](ExportShaderDialog& dialog) {
        dialog.findChild<QCheckBox*>("noPicmipCheck")->setChecked(true);
        dialog.accept();
        return true;
    });
    ui.paths = {Path(dir / "full.shader")};
    frame.Action(CommandExportShader)->trigger();
    EXPECT_TRUE(app.Document().GetEffect().noPicmip);
    EXPECT_TRUE(app.Document().IsModified());
    EXPECT_NE(ReadBytes(dir / "full.shader").find("\r\nnopicmip\r\n"), std::string::npos);
    EXPECT_EQ(frame.Action(CommandEditUndo)->text(), "&Undo Full Texture Detail");
    frame.Action(CommandEditUndo)->trigger();
    EXPECT_FALSE(app.Document().GetEffect().noPicmip);
    EXPECT_FALSE(app.Document().IsModified());
}

}  // namespace
