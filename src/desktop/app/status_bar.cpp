// The main window's status bar: the message pane, what the Game View cannot
// show, the camera as the game names it, and the lock keys.
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "core/preview/game_camera.h"
#include "desktop/app/command_row.h"
#include "desktop/app/main_frame.h"
#include "desktop/preview/particle_view_frame.h"

void MainWindow::ShowStatus(const QString& text) { statusBar()->showMessage(text, 10000); }

void MainWindow::UpdateCameraPane() {
    const int height = std::max(1, m_view->height());
    const vexlume::GameCamera game =
        vexlume::AsTheGameNamesIt(m_view->Camera(), static_cast<double>(m_view->width()) / height);
    const QString text = "Game: " + QString::fromStdString(vexlume::GameCameraWords(game));
    if (m_cameraPane->text() != text) m_cameraPane->setText(text);
}

void MainWindow::ShowTexturePane() {
    m_texturePane->setVisible(!m_texturePane->text().isEmpty() &&
                              statusBar()->currentMessage().isEmpty());
}

void MainWindow::CreateStatusBar() {
    m_messagePane = new QLabel(kIdleMessage, this);
    m_messagePane->setObjectName("messagePane");
    statusBar()->addWidget(m_messagePane, 1);
    m_texturePane = new QLabel(this);
    m_texturePane->setObjectName("texturePane");
    m_texturePane->hide();
    statusBar()->addWidget(m_texturePane);
    // A message covers the panes; shown under it, the texture's pane would
    // be drawn over the message's text.
    connect(statusBar(), &QStatusBar::messageChanged, m_texturePane, [this] { ShowTexturePane(); });
    // The preview's camera as the game names it, for matching a view in the
    // game (the preview's own conventions differ: see UpdateCameraPane).
    m_cameraPane = new QLabel(this);
    m_cameraPane->setObjectName("cameraPane");
    m_cameraPane->setToolTip(
        "The preview's camera as the game names a view: the eye's place from the emitter (add "
        "the emitter's place in the map), its pitch (positive looking down) and yaw (0 looks "
        "along +X, 90 along +Y) as the game's angles, and the game's horizontal field of view, "
        "cg_fov, at this preview's shape. The preview's own yaw 0 looks along +Y and its field "
        "of view is the vertical one.");
    statusBar()->addPermanentWidget(m_cameraPane);
    const char* const names[3] = {"capsIndicator", "numIndicator", "scrollIndicator"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(names[i]);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance("SCRL") + 8);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        statusBar()->addPermanentWidget(label);
        m_indicators[i] = label;
    }
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, &MainWindow::UpdateLockIndicators);
    poll->start(250);
    UpdateLockIndicators();
}

void MainWindow::UpdateLockIndicators() {
    const LockKeyState state = m_lockKeyQuery();
    m_indicators[0]->setText(state.known && state.caps ? "CAP" : "");
    m_indicators[1]->setText(state.known && state.num ? "NUM" : "");
    m_indicators[2]->setText(state.known && state.scroll ? "SCRL" : "");
}
