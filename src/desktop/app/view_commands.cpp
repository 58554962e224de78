// The View menu: the bars, the Game View and its texture detail, the
// camera's framing, the Effect panel, the Game Check and the playback.
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

#include "desktop/app/main_frame.h"
#include "desktop/gamecheck/game_check_window.h"
#include "desktop/launch/settings.h"
#include "desktop/panel/effect_panel.h"
#include "desktop/playback/playback_bar.h"
#include "desktop/preview/particle_view_frame.h"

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
