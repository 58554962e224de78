// The View menu: the bars, the Game View and its texture detail, the
// camera's framing, the Effect panel, the Game Check and the playback.
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

#include "desktop/app/command_row.h"
#include "desktop/app/main_frame.h"
#include "desktop/gamecheck/game_check_window.h"
#include "desktop/panel/effect_panel.h"
#include "desktop/playback/playback_bar.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/settings/settings.h"

// The View menu's rows, in its order.
std::span<const CommandRow> MainWindow::ViewCommands() {
    using F = MainWindow;
    using namespace command_keys;
    // Built once, on the first call, and kept for the program's life. The rows' order is the
    // menu's order. Rows with only `toggled` follow their check box. Rows with only `run` act when
    // chosen. The six playback rows carry no handler here, because `CreatePlaybackBar` hands their
    // actions to the bar.
    static const CommandRow rows[] = {
        {.id = CommandViewToolbar,
         .objectName = "viewToolbar",
         .menu = "&View",
         .label = "&Toolbar",
         .prompt = "Show or hide the toolbar",
         .tooltip = "Toggle ToolBar",
         .checkable = true,
         .checkedAtStart = true,
         .toggled = [](F& f, bool on) { f.ShowToolbar(on); }},
        {.id = CommandViewStatusBar,
         .objectName = "viewStatusBar",
         .menu = "&View",
         .label = "&Status Bar",
         .prompt = "Show or hide the status bar",
         .tooltip = "Toggle StatusBar",
         .checkable = true,
         .checkedAtStart = true,
         .toggled = [](F& f, bool on) { f.ShowStatusBar(on); }},
        {.id = CommandViewPlaybackBar,
         .objectName = "viewPlaybackBar",
         .menu = "&View",
         .label = "Play&back Toolbar",
         .prompt = "Show or hide the playback toolbar",
         .tooltip = "Toggle Playback Bar",
         .checkable = true,
         .checkedAtStart = true,
         .toggled = [](F& f, bool on) { f.ShowPlaybackBar(on); }},
        {.id = CommandViewGameView,
         .objectName = "viewGameView",
         .menu = "&View",
         .label = "&Game View",
         .key = Ctrl(Qt::Key_G),
         .prompt = "Show each particle as the game draws it, or as an outline",
         .tooltip = "Game View",
         .separatorBefore = true,
         .checkable = true,
         .toggled = [](F& f, bool on) { f.ShowGameView(on); }},
        {.id = CommandViewFrameEffect,
         .objectName = "viewFrameEffect",
         .menu = "&View",
         .label = "&Frame Effect",
         .key = Plain(Qt::Key_F),
         .prompt = "Move the camera so that the whole effect fits the preview",
         .tooltip = "Frame Effect",
         .run = [](F& f) { f.OnFrameEffect(); }},
        {.id = CommandViewDetailFull,
         .objectName = "viewDetailFull",
         .menu = "&View>Texture &Detail",
         .label = "&Full",
         .prompt = "Draw the texture at full detail (r_picmip 0)",
         .tooltip = "Full Texture Detail",
         .checkable = true,
         .run = [](F& f) { f.OnDetailFull(); }},
        {.id = CommandViewDetailReduced,
         .objectName = "viewDetailReduced",
         .menu = "&View>Texture &Detail",
         .label = "&Reduced (the game's default)",
         .prompt = "Draw the texture as players at the game's default detail see it (r_picmip 1)",
         .tooltip = "Reduced Texture Detail",
         .checkable = true,
         .run = [](F& f) { f.OnDetailReduced(); }},
        {.id = CommandViewDetailLow,
         .objectName = "viewDetailLow",
         .menu = "&View>Texture &Detail",
         .label = "&Low",
         .prompt = "Draw the texture as players at low detail see it (r_picmip 2)",
         .tooltip = "Low Texture Detail",
         .checkable = true,
         .run = [](F& f) { f.OnDetailLow(); }},
        {.id = CommandViewEffectPanel,
         .objectName = "viewEffectPanel",
         .menu = "&View",
         .label = "&Effect Panel",
         .key = Ctrl(Qt::Key_E),
         .prompt = "Show or hide the panel that edits every parameter of the effect live",
         .tooltip = "Effect Panel",
         .checkable = true,
         .run = [](F& f) { f.OnEffectPanel(); }},
        {.id = CommandViewGameCheck,
         .objectName = "viewGameCheck",
         .menu = "&View",
         .label = "Game &Check...",
         .key = CtrlShift(Qt::Key_C),
         .prompt = "List what the game will make of the effect: its limits, its cost, its texture "
                   "and blend",
         .tooltip = "Game Check",
         .run = [](F& f) { f.OnGameCheck(); }},
        // The playback bar runs these (and names Play/Pause by the clock's state).
        {.id = CommandPlayPause,
         .objectName = "playPause",
         .menu = "&View>P&layback",
         .label = "&Play/Pause",
         .key = Plain(Qt::Key_Space),
         .prompt = "Run or hold the preview's clock",
         .tooltip = "Play/Pause"},
        {.id = CommandPlayRestart,
         .objectName = "playRestart",
         .menu = "&View>P&layback",
         .label = "&Restart",
         .key = Plain(Qt::Key_Home),
         .prompt = "Set the preview's clock back to 0",
         .tooltip = "Restart"},
        {.id = CommandPlayStepBack,
         .objectName = "playStepBack",
         .menu = "&View>P&layback",
         .label = "Step &Back",
         .key = Plain(Qt::Key_Comma),
         .prompt = "Hold the clock and move it one frame (20 ms) back",
         .tooltip = "Step Back"},
        {.id = CommandPlayStepForward,
         .objectName = "playStepForward",
         .menu = "&View>P&layback",
         .label = "Step &Forward",
         .key = Plain(Qt::Key_Period),
         .prompt = "Hold the clock and move it one frame (20 ms) forward",
         .tooltip = "Step Forward"},
        {.id = CommandPlaySlower,
         .objectName = "playSlower",
         .menu = "&View>P&layback",
         .label = "&Slower",
         .key = Plain(Qt::Key_BracketLeft),
         .prompt = "Run the preview's clock slower",
         .tooltip = "Slower"},
        {.id = CommandPlayFaster,
         .objectName = "playFaster",
         .menu = "&View>P&layback",
         .label = "F&aster",
         .key = Plain(Qt::Key_BracketRight),
         .prompt = "Run the preview's clock faster",
         .tooltip = "Faster"},
        // The preview is one view, never split: the entry stays, never enabled.
        {.id = CommandWindowSplit,
         .objectName = "windowSplit",
         .menu = "&View",
         .label = "S&plit",
         .prompt = "Split the active window into panes",
         .tooltip = "Split",
         .separatorBefore = true,
         .enabled = [](const F& f) { return f.Never(); }},
    };
    // The span points into the static array, so it stays valid after the function returns.
    return rows;
}

// The three detail rows are checkable one by one. A `QActionGroup` is exclusive by default, so
// checking one unchecks the other two. `Action(id)` must already find them, so this runs after the
// menus are made from the table.
void MainWindow::CreateViewCommands() {
    auto* detailGroup = new QActionGroup(this);
    for (CommandId id : {CommandViewDetailFull, CommandViewDetailReduced, CommandViewDetailLow})
        Action(id)->setActionGroup(detailGroup);
}

void MainWindow::CreatePlaybackBar() {
    // The six actions go in the order that `PlaybackBar::Actions` lists its members: Play/Pause,
    // Restart, Step Back, Step Forward, Slower, Faster.
    PlaybackBar::Actions actions{Action(CommandPlayPause),    Action(CommandPlayRestart),
                                 Action(CommandPlayStepBack), Action(CommandPlayStepForward),
                                 Action(CommandPlaySlower),   Action(CommandPlayFaster)};
    m_playbackBar = new PlaybackBar(m_doc, *m_view, actions, this);
    addToolBar(Qt::TopToolBarArea, m_playbackBar);
    // The view keeps a single `onTick`, so setting it here replaces any earlier handler. Each tick
    // of the running clock refreshes the time the bar shows.
    m_view->onTick = [this] { m_playbackBar->ShowTimeWhilePlaying(); };
    QAction* playbackAction = Action(CommandViewPlaybackBar);
    // The bar can be hidden other than through the View menu. This keeps the menu's check equal to
    // what is on screen. `setChecked` with an unchanged value emits nothing, so this cannot loop
    // back through `ShowPlaybackBar`.
    connect(m_playbackBar, &QToolBar::visibilityChanged, playbackAction,
            [playbackAction](bool visible) { playbackAction->setChecked(visible); });
}

void MainWindow::ShowToolbar(bool on) { m_toolBar->setVisible(on); }
void MainWindow::ShowStatusBar(bool on) { statusBar()->setVisible(on); }
void MainWindow::ShowPlaybackBar(bool on) {
    // The constructor makes the menus before `ConnectPreview` calls `CreatePlaybackBar`. A toggle
    // that reaches this before the bar exists changes nothing.
    if (m_playbackBar != nullptr) m_playbackBar->setVisible(on);
}

// The choice is stored so that `ConnectPreview` restores it at the next start. Turning the Game
// View off hides the texture pane, notice and bar. Turning it on shows none of them here:
// `onTextureProblem` sets them when the preview reports.
void MainWindow::ShowGameView(bool on) {
    m_view->SetGameView(on);
    Settings::SetGameView(on);
    if (!on) {
        m_texturePane->hide();
        m_textureNotice->hide();
        m_noticeBar->hide();
    }
}

void MainWindow::OnFrameEffect() { m_view->FrameEffect(); }

// Stores the picmip for the next start, then shows it. `ConnectPreview` calls `ShowTextureDetail`
// alone, so the value read from the settings is not written back.
void MainWindow::SetTextureDetail(int picmip) {
    Settings::SetTextureDetail(picmip);
    ShowTextureDetail(picmip);
}

// `picmip` picks the row: 0 is Full, 1 Reduced, 2 Low. Checking it through the exclusive group
// unchecks the others. The painter then takes the same value, and `update()` asks for a repaint.
void MainWindow::ShowTextureDetail(int picmip) {
    const CommandId ids[] = {CommandViewDetailFull, CommandViewDetailReduced, CommandViewDetailLow};
    Action(ids[picmip])->setChecked(true);
    m_view->Painter().SetPicmip(picmip);
    m_view->update();
}

// By the time this runs, the action's check has already flipped. The panel follows the check, and
// the `visibilityChanged` connection in `CreatePanel` keeps the check in step when the panel is
// closed some other way.
void MainWindow::OnEffectPanel() {
    m_panel->setVisible(Action(CommandViewEffectPanel)->isChecked());
}

// There is one Game Check window, made in `ConnectPreview`. Showing, raising and activating it
// brings it to the front whether it was closed, hidden behind others or already open.
void MainWindow::OnGameCheck() {
    m_gameCheck->show();
    m_gameCheck->raise();
    m_gameCheck->activateWindow();
}
