// The main window put together: its menus and toolbar from the command
// table, the preview with what shows beside it, the Effect panel and the
// status bar. This file sits above the window's commands and their table:
// the rest of the window (main_frame.cpp) reaches none of them.
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <cmath>

#include "core/document/particle_doc.h"
#include "core/preview/scene.h"
#include "desktop/animation/picture_commands.h"
#include "desktop/app/command_table.h"
#include "desktop/app/document_commands.h"
#include "desktop/app/main_frame.h"
#include "desktop/export/export_commands.h"
#include "desktop/gamecheck/game_check_window.h"
#include "desktop/history/effect_edit_command.h"
#include "desktop/panel/effect_panel.h"
#include "desktop/playback/playback_bar.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/properties/properties_command.h"
#include "desktop/settings/recent_file_list.h"
#include "desktop/settings/settings.h"
#include "desktop/templates/template_folder.h"

namespace {

// The preview keeps at least this width: in a narrow window the Effect
// panel gives way (it scrolls), not the picture.
constexpr int kPreviewMinimumWidth = 240;
constexpr int kPreviewMinimumHeight = 120;

}  // namespace

MainWindow::MainWindow(EffectDocument& doc, RecentFileList& recentFiles, bool batchMode)
    : m_doc(doc),
      m_recentFiles(recentFiles),
      m_templateFolder(installed::TemplateFolder()),
      m_userTemplateFolder(installed::UserTemplateFolder()) {
    setObjectName("mainFrame");
    m_commands = new DocumentCommands(doc, recentFiles, this);
    m_undoStack = new QUndoStack(this);
    m_commands->SetUndoStack(m_undoStack);
    // The modified flag follows the undo history: back at the saved step,
    // the document is as saved.
    connect(m_undoStack, &QUndoStack::cleanChanged, this,
            [this](bool clean) { m_doc.SetModifiedFlag(!clean); });
    connect(m_undoStack, &QUndoStack::indexChanged, this, &MainWindow::UpdateCommandStates);
    connect(m_undoStack, &QUndoStack::cleanChanged, this, &MainWindow::UpdateCommandStates);
    CreateMenus(CommandTable());
    CreateToolBar();
    CreateStatusBar();
    CreateInertAccelerators();

    CreatePreview(batchMode);
    ConnectPreview();
    CreatePanel();
    resize(800, 600);
    // The window as it was left: size, place, toolbar and status bar.
    restoreGeometry(Settings::WindowGeometry());
    restoreState(Settings::WindowState());
    Action(CommandViewToolbar)->setChecked(!m_toolBar->isHidden());
    Action(CommandViewPlaybackBar)->setChecked(!m_playbackBar->isHidden());
    Action(CommandViewStatusBar)->setChecked(Settings::StatusBarVisible());
    Action(CommandViewEffectPanel)->setChecked(!m_panel->isHidden());

    connect(m_commands, &DocumentCommands::RecentFilesChanged, this,
            &MainWindow::RebuildRecentFiles);
    // An effect that opens is framed when the Preferences say so.
    connect(m_commands, &DocumentCommands::EffectOpened, this, [this] {
        // A file seen before comes back as it was left; framing every
        // effect that opens (the Preferences) has the camera's last word.
        const bool frame = Settings::FrameOnOpen();
        RestoreView(!frame);
        if (frame) m_view->FrameEffect();
    });
    connect(m_commands, &DocumentCommands::LeavingEffect, this, &MainWindow::RememberView);
    // Every change of the effect reaches the views that show it, this
    // window among them; the preview, the playback bar and the Game Check
    // window listen for themselves.
    m_changes =
        m_doc.Subscribe([this](const vexlume::EffectChange& change) { OnEffectChange(change); });
    ShowTitle();
    RebuildRecentFiles();
    UpdateCommandStates();
    if (Settings::GameCheckOpen() && !batchMode) OnGameCheck();
}

// The preview, with a line above it for what the Game View cannot show.
void MainWindow::CreatePreview(bool batchMode) {
    m_view = new PreviewFrame(m_doc, batchMode);
    // The window's first frame comes before the preview's, which waits
    // for the renderer: the window is on the screen sooner, and then the
    // picture.
    if (!batchMode) m_view->HoldFrames();
    auto* centre = new QWidget(this);
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(0);
    // The notice with its way out: a button to the texture browser.
    m_noticeBar = new QWidget(centre);
    m_noticeBar->setObjectName("textureNoticeBar");
    m_noticeBar->setAttribute(Qt::WA_StyledBackground, true);
    m_noticeBar->setStyleSheet("#textureNoticeBar { background: #fff3c4; }");
    auto* noticeLayout = new QHBoxLayout(m_noticeBar);
    noticeLayout->setContentsMargins(0, 0, 6, 0);
    m_textureNotice = new QLabel(m_noticeBar);
    m_textureNotice->setObjectName("textureNotice");
    m_textureNotice->setWordWrap(true);
    m_textureNotice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_textureNotice->setContentsMargins(6, 4, 6, 4);
    m_textureNotice->setStyleSheet("QLabel { background: #fff3c4; color: #3a2e00; }");
    m_textureNotice->hide();
    m_noticeButton = new QPushButton("Choose Texture...", m_noticeBar);
    m_noticeButton->setObjectName("noticeChooseTexture");
    m_noticeButton->setToolTip("Pick the layer's texture from the images of the game folder");
    noticeLayout->addWidget(m_textureNotice, 1);
    noticeLayout->addWidget(m_noticeButton, 0, Qt::AlignVCenter);
    m_noticeBar->hide();
    connect(m_noticeButton, &QPushButton::clicked, this, [this] {
        // The layer the notice speaks of is the one whose texture is chosen.
        const int layer = m_view->Painter().TextureProblemLayer();
        if (layer >= 0) SetCurrentLayer(static_cast<std::size_t>(layer));
        Action(CommandEditChooseTexture)->trigger();
    });
    // The preview's room, filled with the scene's background: the preview's
    // own window comes once this window has drawn its first frame (making it
    // loads the OpenGL libraries, which the rest of the window need not wait
    // for), and until then the room shows what the preview will show first.
    auto* room = new QWidget(centre);
    room->setObjectName("previewRoom");
    room->setAutoFillBackground(true);
    QPalette background = room->palette();
    const int grey = static_cast<int>(std::lround(kSceneBackgroundGrey * 255.0f));
    background.setColor(QPalette::Window, QColor(grey, grey, grey));
    room->setPalette(background);
    room->setMinimumSize(kPreviewMinimumWidth, kPreviewMinimumHeight);
    auto* roomLayout = new QVBoxLayout(room);
    roomLayout->setContentsMargins(0, 0, 0, 0);
    m_viewContainer = QWidget::createWindowContainer(m_view, room);
    m_viewContainer->setObjectName("previewContainer");
    m_viewContainer->setMinimumSize(kPreviewMinimumWidth, kPreviewMinimumHeight);
    // A click on the preview gives its container the focus, and with it
    // the camera's keys; the menus' shortcuts stay in this window.
    m_viewContainer->setFocusPolicy(Qt::ClickFocus);
    m_viewContainer->installEventFilter(this);
    m_viewContainer->hide();
    roomLayout->addWidget(m_viewContainer);
    centreLayout->addWidget(m_noticeBar);
    centreLayout->addWidget(room, 1);
    setCentralWidget(centre);
}

// What the preview shows beside the picture (the playback, the camera, the
// texture it cannot show) and the windows that work on what it shows.
void MainWindow::ConnectPreview() {
    m_view->SetGameFolders(Settings::GameFoldersToSearch());
    CreatePlaybackBar();
    CreateExportCommands();
    m_view->SetGameView(Settings::GameView());
    Action(CommandViewGameView)->setChecked(Settings::GameView());
    // As it was left: shown, not stored again.
    ShowTextureDetail(Settings::TextureDetail());
    // Bound to the pane: a frame swapped while the window is taken down
    // finds no pane to write to.
    connect(m_view, &QOpenGLWindow::frameSwapped, m_cameraPane, [this] { UpdateCameraPane(); });
    m_gameCheck = new GameCheckWindow(
        m_doc, m_view->Camera(), [] { return Settings::GameFoldersToSearch(); }, this);
    m_gameCheck->onUseTextureAsEditorImage = [this](const std::vector<std::size_t>& layers) {
        // A change of the effect, as Choose Texture makes.
        RunCommand(CommandEditChooseTexture, [this, &layers] {
            EditEffect(m_undoStack, m_doc, "Editor Image", [this, &layers] {
                for (std::size_t layer : layers) {
                    if (layer >= m_doc.LayerCount()) continue;
                    vexlume::Emitter emitter = m_doc.Params(layer);
                    emitter.editorImage = emitter.texture;
                    m_doc.SetParams(emitter, layer);
                }
            });
            ShowStatus(layers.size() == 1 && m_doc.LayerCount() == 1
                           ? QString("The texture is the editor image now.")
                           : QString("Each layer's texture is its editor image now."));
        });
    };
    m_view->onTextureProblem = [this](const QString& problem) {
        m_texturePane->setText(problem);
        ShowTexturePane();
        // Until the texture changes or is found: what the game will show
        // instead, and what to do.
        const QString instead = m_view->Painter().TextureRefused()
                                    ? QString()
                                    : ". The game draws its default picture on the particles' "
                                      "brush instead";
        m_textureNotice->setText(problem.isEmpty()
                                     ? QString()
                                     : problem + instead +
                                           ". Choose another texture in Edit > Properties, or "
                                           "set the game folder in Edit > Preferences.");
        m_textureNotice->setVisible(!problem.isEmpty());
        m_noticeBar->setVisible(!problem.isEmpty());
    };
    m_view->onPressed = [this] { m_viewContainer->setFocus(Qt::MouseFocusReason); };
    m_view->onFileDropped = [this](const QString& path) {
        activateWindow();
        RunCommand(CommandFileOpen, [this, &path] { m_commands->OpenDocumentFile(path); });
    };
}

void MainWindow::CreatePanel() {
    // The Effect panel, docked at the right until the user moves it; shown
    // as it was left.
    m_panel = new EffectPanel(m_doc, m_undoStack, this);
    addDockWidget(Qt::RightDockWidgetArea, m_panel);
    m_panel->hide();
    m_panel->SetStatusReporter([this](const QString& text) {
        if (text.isEmpty())
            statusBar()->clearMessage();
        else
            ShowStatus(text);
    });
    connect(m_panel, &EffectPanel::ChooseTexture, Action(CommandEditChooseTexture),
            &QAction::trigger);
    connect(m_panel, &EffectPanel::LayerChosen, this, &MainWindow::SetCurrentLayer);
    connect(m_panel, &EffectPanel::UndoRequested, Action(CommandEditUndo), &QAction::trigger);
    connect(m_panel, &EffectPanel::RedoRequested, Action(CommandEditRedo), &QAction::trigger);
    // The action itself, not the table of actions: the window hides its
    // children as it goes, after its members (the table) went.
    QAction* panelAction = Action(CommandViewEffectPanel);
    connect(m_panel, &QDockWidget::visibilityChanged, panelAction,
            [this, panelAction](bool) { panelAction->setChecked(!m_panel->isHidden()); });
}
