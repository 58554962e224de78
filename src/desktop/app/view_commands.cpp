// The View menu: the bars, the Game View and its texture detail, the
// camera's framing, the Effect panel, the Game Check and the playback.
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

#include "desktop/app/command_table.h"
#include "desktop/app/main_frame.h"
#include "desktop/gamecheck/game_check_window.h"
#include "desktop/launch/settings.h"
#include "desktop/panel/effect_panel.h"
#include "desktop/playback/playback_bar.h"
#include "desktop/preview/particle_view_frame.h"

// The View menu's rows, in its order.
std::span<const CommandRow> CMainFrame::ViewCommands() {
    using F = CMainFrame;
    using namespace command_keys;
    static const CommandRow rows[] = {
        {.id = ID_VIEW_TOOLBAR,
         .objectName = "viewToolbar",
         .menu = "&View",
         .label = "&Toolbar",
         .prompt = "Show or hide the toolbar",
         .tooltip = "Toggle ToolBar",
         .checkable = true,
         .checkedAtStart = true,
         .toggled = [](F& f, bool on) { f.ShowToolbar(on); }},
        {.id = ID_VIEW_STATUS_BAR,
         .objectName = "viewStatusBar",
         .menu = "&View",
         .label = "&Status Bar",
         .prompt = "Show or hide the status bar",
         .tooltip = "Toggle StatusBar",
         .checkable = true,
         .checkedAtStart = true,
         .toggled = [](F& f, bool on) { f.ShowStatusBar(on); }},
        {.id = ID_VIEW_PLAYBACK_BAR,
         .objectName = "viewPlaybackBar",
         .menu = "&View",
         .label = "Play&back Toolbar",
         .prompt = "Show or hide the playback toolbar",
         .tooltip = "Toggle Playback Bar",
         .checkable = true,
         .checkedAtStart = true,
         .toggled = [](F& f, bool on) { f.ShowPlaybackBar(on); }},
        {.id = ID_VIEW_GAME_VIEW,
         .objectName = "viewGameView",
         .menu = "&View",
         .label = "&Game View",
         .key = Ctrl(Qt::Key_G),
         .prompt = "Show each particle as the game draws it, or as an outline",
         .tooltip = "Game View",
         .separatorBefore = true,
         .checkable = true,
         .toggled = [](F& f, bool on) { f.ShowGameView(on); }},
        {.id = ID_VIEW_FRAME_EFFECT,
         .objectName = "viewFrameEffect",
         .menu = "&View",
         .label = "&Frame Effect",
         .key = Plain(Qt::Key_F),
         .prompt = "Move the camera so that the whole effect fits the preview",
         .tooltip = "Frame Effect",
         .run = [](F& f) { f.OnFrameEffect(); }},
        {.id = ID_VIEW_DETAIL_FULL,
         .objectName = "viewDetailFull",
         .menu = "&View>Texture &Detail",
         .label = "&Full",
         .prompt = "Draw the texture at full detail (r_picmip 0)",
         .tooltip = "Full Texture Detail",
         .checkable = true,
         .run = [](F& f) { f.OnDetailFull(); }},
        {.id = ID_VIEW_DETAIL_REDUCED,
         .objectName = "viewDetailReduced",
         .menu = "&View>Texture &Detail",
         .label = "&Reduced (the game's default)",
         .prompt = "Draw the texture as players at the game's default detail see it (r_picmip 1)",
         .tooltip = "Reduced Texture Detail",
         .checkable = true,
         .run = [](F& f) { f.OnDetailReduced(); }},
        {.id = ID_VIEW_DETAIL_LOW,
         .objectName = "viewDetailLow",
         .menu = "&View>Texture &Detail",
         .label = "&Low",
         .prompt = "Draw the texture as players at low detail see it (r_picmip 2)",
         .tooltip = "Low Texture Detail",
         .checkable = true,
         .run = [](F& f) { f.OnDetailLow(); }},
        {.id = ID_VIEW_EFFECT_PANEL,
         .objectName = "viewEffectPanel",
         .menu = "&View",
         .label = "&Effect Panel",
         .key = Ctrl(Qt::Key_E),
         .prompt = "Show or hide the panel that edits every parameter of the effect live",
         .tooltip = "Effect Panel",
         .checkable = true,
         .run = [](F& f) { f.OnEffectPanel(); }},
        {.id = ID_VIEW_GAME_CHECK,
         .objectName = "viewGameCheck",
         .menu = "&View",
         .label = "Game &Check...",
         .key = CtrlShift(Qt::Key_C),
         .prompt = "List what the game will make of the effect: its limits, its cost, its texture "
                   "and blend",
         .tooltip = "Game Check",
         .run = [](F& f) { f.OnGameCheck(); }},
        // The playback bar runs these (and names Play/Pause by the clock's state).
        {.id = ID_PLAY_PAUSE,
         .objectName = "playPause",
         .menu = "&View>P&layback",
         .label = "&Play/Pause",
         .key = Plain(Qt::Key_Space),
         .prompt = "Run or hold the preview's clock",
         .tooltip = "Play/Pause"},
        {.id = ID_PLAY_RESTART,
         .objectName = "playRestart",
         .menu = "&View>P&layback",
         .label = "&Restart",
         .key = Plain(Qt::Key_Home),
         .prompt = "Set the preview's clock back to 0",
         .tooltip = "Restart"},
        {.id = ID_PLAY_STEP_BACK,
         .objectName = "playStepBack",
         .menu = "&View>P&layback",
         .label = "Step &Back",
         .key = Plain(Qt::Key_Comma),
         .prompt = "Hold the clock and move it one frame (20 ms) back",
         .tooltip = "Step Back"},
        {.id = ID_PLAY_STEP_FORWARD,
         .objectName = "playStepForward",
         .menu = "&View>P&layback",
         .label = "Step &Forward",
         .key = Plain(Qt::Key_Period),
         .prompt = "Hold the clock and move it one frame (20 ms) forward",
         .tooltip = "Step Forward"},
        {.id = ID_PLAY_SLOWER,
         .objectName = "playSlower",
         .menu = "&View>P&layback",
         .label = "&Slower",
         .key = Plain(Qt::Key_BracketLeft),
         .prompt = "Run the preview's clock slower",
         .tooltip = "Slower"},
        {.id = ID_PLAY_FASTER,
         .objectName = "playFaster",
         .menu = "&View>P&layback",
         .label = "F&aster",
         .key = Plain(Qt::Key_BracketRight),
         .prompt = "Run the preview's clock faster",
         .tooltip = "Faster"},
        // The preview is one view, never split: the entry stays, never enabled.
        {.id = ID_WINDOW_SPLIT,
         .objectName = "windowSplit",
         .menu = "&View",
         .label = "S&plit",
         .prompt = "Split the active window into panes",
         .tooltip = "Split",
         .separatorBefore = true,
         .enabled = [](const F& f) { return f.Never(); }},
    };
    return rows;
}

void CMainFrame::CreateViewCommands() {
    auto* detailGroup = new QActionGroup(this);
    for (CommandId id : {ID_VIEW_DETAIL_FULL, ID_VIEW_DETAIL_REDUCED, ID_VIEW_DETAIL_LOW})
        Action(id)->setActionGroup(detailGroup);
}

void CMainFrame::CreatePlaybackBar() {
    PlaybackBar::Actions actions{Action(ID_PLAY_PAUSE),     Action(ID_PLAY_RESTART),
                                 Action(ID_PLAY_STEP_BACK), Action(ID_PLAY_STEP_FORWARD),
                                 Action(ID_PLAY_SLOWER),    Action(ID_PLAY_FASTER)};
    m_pPlaybackBar = new PlaybackBar(m_doc, *m_pView, actions, this);
    addToolBar(Qt::TopToolBarArea, m_pPlaybackBar);
    m_pView->m_onTick = [this] { m_pPlaybackBar->ShowTimeWhilePlaying(); };
    QAction* playbackAction = Action(ID_VIEW_PLAYBACK_BAR);
    connect(m_pPlaybackBar, &QToolBar::visibilityChanged, playbackAction,
            [playbackAction](bool visible) { playbackAction->setChecked(visible); });
}

void CMainFrame::ShowToolbar(bool on) { m_pToolBar->setVisible(on); }
void CMainFrame::ShowStatusBar(bool on) { statusBar()->setVisible(on); }
void CMainFrame::ShowPlaybackBar(bool on) {
    if (m_pPlaybackBar != nullptr) m_pPlaybackBar->setVisible(on);
}

void CMainFrame::ShowGameView(bool on) {
    m_pView->SetGameView(on);
    Settings::SetGameView(on);
    if (!on) {
        m_pTexturePane->hide();
        m_pTextureNotice->hide();
        m_pNoticeBar->hide();
    }
}

void CMainFrame::OnFrameEffect() { m_pView->FrameEffect(); }

void CMainFrame::SetTextureDetail(int picmip) {
    Settings::SetTextureDetail(picmip);
    ShowTextureDetail(picmip);
}

void CMainFrame::ShowTextureDetail(int picmip) {
    const CommandId ids[] = {ID_VIEW_DETAIL_FULL, ID_VIEW_DETAIL_REDUCED, ID_VIEW_DETAIL_LOW};
    Action(ids[picmip])->setChecked(true);
    m_pView->Painter().SetPicmip(picmip);
    m_pView->update();
}

void CMainFrame::OnEffectPanel() {
    m_pPanel->setVisible(Action(ID_VIEW_EFFECT_PANEL)->isChecked());
}

void CMainFrame::OnGameCheck() {
    m_pGameCheck->show();
    m_pGameCheck->raise();
    m_pGameCheck->activateWindow();
}
