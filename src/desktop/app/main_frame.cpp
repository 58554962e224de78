#include "desktop/app/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "core/document/particle_doc.h"
#include "core/preview/scene.h"
#include "desktop/animation/picture_commands.h"
#include "desktop/app/document_commands.h"
#include "desktop/export/export_commands.h"
#include "desktop/fileviews/file_views.h"
#include "desktop/gamecheck/game_check_window.h"
#include "desktop/help/help_windows.h"
#include "desktop/history/effect_edit_command.h"
#include "desktop/launch/recent_file_list.h"
#include "desktop/launch/settings.h"
#include "desktop/panel/effect_panel.h"
#include "desktop/playback/playback_bar.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/properties/properties_command.h"
#include "desktop/templates/template_folder.h"
#include "desktop/templates/template_gallery.h"

namespace {

// The preview keeps at least this width: in a narrow window the Effect
// panel gives way (it scrolls), not the picture.
constexpr int kPreviewMinimumWidth = 240;
constexpr int kPreviewMinimumHeight = 120;

}  // namespace

CMainFrame::CMainFrame(CParticleDoc& doc, RecentFileList& recentFiles, bool batchMode)
    : m_doc(doc),
      m_recentFiles(recentFiles),
      m_templateFolder(installed::TemplateFolder()),
      m_userTemplateFolder(installed::UserTemplateFolder()) {
    setObjectName("mainFrame");
    m_pCommands = new DocumentCommands(doc, recentFiles, this);
    m_pUndoStack = new QUndoStack(this);
    m_pCommands->SetUndoStack(m_pUndoStack);
    // The modified flag follows the undo history: back at the saved step,
    // the document is as saved.
    connect(m_pUndoStack, &QUndoStack::cleanChanged, this,
            [this](bool clean) { m_doc.SetModifiedFlag(!clean); });
    connect(m_pUndoStack, &QUndoStack::indexChanged, this, &CMainFrame::UpdateCommandStates);
    connect(m_pUndoStack, &QUndoStack::cleanChanged, this, &CMainFrame::UpdateCommandStates);
    CreateMenus();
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
    Action(ID_VIEW_TOOLBAR)->setChecked(!m_pToolBar->isHidden());
    Action(ID_VIEW_PLAYBACK_BAR)->setChecked(!m_pPlaybackBar->isHidden());
    Action(ID_VIEW_STATUS_BAR)->setChecked(Settings::StatusBarVisible());
    Action(ID_VIEW_EFFECT_PANEL)->setChecked(!m_pPanel->isHidden());

    connect(m_pCommands, &DocumentCommands::RecentFilesChanged, this,
            &CMainFrame::RebuildRecentFiles);
    // An effect that opens is framed when the Preferences say so.
    connect(m_pCommands, &DocumentCommands::EffectOpened, this, [this] {
        // A file seen before comes back as it was left; framing every
        // effect that opens (the Preferences) has the camera's last word.
        const bool frame = Settings::FrameOnOpen();
        RestoreView(!frame);
        if (frame) m_pView->FrameEffect();
    });
    connect(m_pCommands, &DocumentCommands::LeavingEffect, this, &CMainFrame::RememberView);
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
void CMainFrame::CreatePreview(bool batchMode) {
    m_pView = new CParticleViewFrame(m_doc, batchMode);
    // The window's first frame comes before the preview's, which waits
    // for the renderer: the window is on the screen sooner, and then the
    // picture.
    if (!batchMode) m_pView->HoldFrames();
    auto* centre = new QWidget(this);
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(0);
    // The notice with its way out: a button to the texture browser.
    m_pNoticeBar = new QWidget(centre);
    m_pNoticeBar->setObjectName("textureNoticeBar");
    m_pNoticeBar->setAttribute(Qt::WA_StyledBackground, true);
    m_pNoticeBar->setStyleSheet("#textureNoticeBar { background: #fff3c4; }");
    auto* noticeLayout = new QHBoxLayout(m_pNoticeBar);
    noticeLayout->setContentsMargins(0, 0, 6, 0);
    m_pTextureNotice = new QLabel(m_pNoticeBar);
    m_pTextureNotice->setObjectName("textureNotice");
    m_pTextureNotice->setWordWrap(true);
    m_pTextureNotice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pTextureNotice->setContentsMargins(6, 4, 6, 4);
    m_pTextureNotice->setStyleSheet("QLabel { background: #fff3c4; color: #3a2e00; }");
    m_pTextureNotice->hide();
    m_pNoticeButton = new QPushButton("Choose Texture...", m_pNoticeBar);
    m_pNoticeButton->setObjectName("noticeChooseTexture");
    m_pNoticeButton->setToolTip("Pick the layer's texture from the images of the game folder");
    noticeLayout->addWidget(m_pTextureNotice, 1);
    noticeLayout->addWidget(m_pNoticeButton, 0, Qt::AlignVCenter);
    m_pNoticeBar->hide();
    connect(m_pNoticeButton, &QPushButton::clicked, this, [this] {
        // The layer the notice speaks of is the one whose texture is chosen.
        const int layer = m_pView->Painter().TextureProblemLayer();
        if (layer >= 0) SetCurrentLayer(static_cast<std::size_t>(layer));
        Action(ID_EDIT_CHOOSE_TEXTURE)->trigger();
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
    m_pViewContainer = QWidget::createWindowContainer(m_pView, room);
    m_pViewContainer->setObjectName("previewContainer");
    m_pViewContainer->setMinimumSize(kPreviewMinimumWidth, kPreviewMinimumHeight);
    // A click on the preview gives its container the focus, and with it
    // the camera's keys; the menus' shortcuts stay in this window.
    m_pViewContainer->setFocusPolicy(Qt::ClickFocus);
    m_pViewContainer->installEventFilter(this);
    m_pViewContainer->hide();
    roomLayout->addWidget(m_pViewContainer);
    centreLayout->addWidget(m_pNoticeBar);
    centreLayout->addWidget(room, 1);
    setCentralWidget(centre);
}

// What the preview shows beside the picture (the playback, the camera, the
// texture it cannot show) and the windows that work on what it shows.
void CMainFrame::ConnectPreview() {
    m_pView->SetGameFolders(Settings::GameFoldersToSearch());
    CreatePlaybackBar();
    CreateExportCommands();
    m_pView->SetGameView(Settings::GameView());
    Action(ID_VIEW_GAME_VIEW)->setChecked(Settings::GameView());
    // As it was left: shown, not stored again.
    ShowTextureDetail(Settings::TextureDetail());
    // Bound to the pane: a frame swapped while the window is taken down
    // finds no pane to write to.
    connect(m_pView, &QOpenGLWindow::frameSwapped, m_pCameraPane, [this] { UpdateCameraPane(); });
    m_pGameCheck = new GameCheckWindow(
        m_doc, m_pView->Camera(), [] { return Settings::GameFoldersToSearch(); }, this);
    m_pGameCheck->m_onUseTextureAsEditorImage = [this](const std::vector<std::size_t>& layers) {
        // A change of the effect, as Choose Texture makes.
        RunCommand(ID_EDIT_CHOOSE_TEXTURE, [this, &layers] {
            EditEffect(m_pUndoStack, m_doc, "Editor Image", [this, &layers] {
                for (std::size_t layer : layers) {
                    if (layer >= m_doc.LayerCount()) continue;
                    vexlume::Emitter emitter = m_doc.Params(layer);
                    emitter.m_strEditorImage = emitter.m_strTexture;
                    m_doc.SetParams(emitter, layer);
                }
            });
            ShowStatus(layers.size() == 1 && m_doc.LayerCount() == 1
                           ? QString("The texture is the editor image now.")
                           : QString("Each layer's texture is its editor image now."));
        });
    };
    m_pView->m_onTextureProblem = [this](const QString& problem) {
        m_pTexturePane->setText(problem);
        ShowTexturePane();
        // Until the texture changes or is found: what the game will show
        // instead, and what to do.
        const QString instead = m_pView->Painter().TextureRefused()
                                    ? QString()
                                    : ". The game draws its default picture on the particles' "
                                      "brush instead";
        m_pTextureNotice->setText(problem.isEmpty()
                                      ? QString()
                                      : problem + instead +
                                            ". Choose another texture in Edit > Properties, or "
                                            "set the game folder in Edit > Preferences.");
        m_pTextureNotice->setVisible(!problem.isEmpty());
        m_pNoticeBar->setVisible(!problem.isEmpty());
    };
    m_pView->m_onPressed = [this] { m_pViewContainer->setFocus(Qt::MouseFocusReason); };
    m_pView->m_onFileDropped = [this](const QString& path) {
        activateWindow();
        RunCommand(ID_FILE_OPEN, [this, &path] { m_pCommands->OpenDocumentFile(path); });
    };
}

void CMainFrame::CreatePanel() {
    // The Effect panel, docked at the right until the user moves it; shown
    // as it was left.
    m_pPanel = new EffectPanel(m_doc, m_pUndoStack, this);
    addDockWidget(Qt::RightDockWidgetArea, m_pPanel);
    m_pPanel->hide();
    m_pPanel->SetStatusReporter([this](const QString& text) {
        if (text.isEmpty())
            statusBar()->clearMessage();
        else
            ShowStatus(text);
    });
    connect(m_pPanel, &EffectPanel::ChooseTexture, Action(ID_EDIT_CHOOSE_TEXTURE),
            &QAction::trigger);
    connect(m_pPanel, &EffectPanel::LayerChosen, this, &CMainFrame::SetCurrentLayer);
    connect(m_pPanel, &EffectPanel::UndoRequested, Action(ID_EDIT_UNDO), &QAction::trigger);
    connect(m_pPanel, &EffectPanel::RedoRequested, Action(ID_EDIT_REDO), &QAction::trigger);
    // The action itself, not the table of actions: the window hides its
    // children as it goes, after its members (the table) went.
    QAction* panelAction = Action(ID_VIEW_EFFECT_PANEL);
    connect(m_pPanel, &QDockWidget::visibilityChanged, panelAction,
            [this, panelAction](bool) { panelAction->setChecked(!m_pPanel->isHidden()); });
}

CMainFrame::~CMainFrame() {
    // The window is hidden by the toolkit's part of the destruction, after
    // this frame's own members (its actions among them) are gone: the bars
    // and the panel must not tell this frame that they were hidden then.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

QAction* CMainFrame::Action(CommandId commandId) const {
    auto it = m_actions.find(commandId);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::OnEffectChange(const vexlume::EffectChange& change) {
    using vexlume::EffectChange;
    if (change.Has(EffectChange::FileState)) {
        // The title names the file and marks it modified however that
        // comes about.
        ShowTitle();
        return;
    }
    if (m_layer >= m_doc.LayerCount()) SetCurrentLayer(m_doc.LayerCount() - 1);
    Action(ID_EDIT_KEEP_ARRANGEMENT)->setChecked(m_doc.LayerAt(m_layer).keepArrangement);
    if (change.Has(EffectChange::Layers)) ShowTitle();
    UpdateCommandStates();
    // What an open had to say (a damaged trailer left out), once.
    const std::string note = m_doc.TakeOpenNote();
    if (!note.empty()) ShowStatus(QString::fromStdString(note));
}

void CMainFrame::showEvent(QShowEvent* event) {
    if (!m_bFirstFrameDrawn) windowHandle()->installEventFilter(this);
    QMainWindow::showEvent(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // Once the window has drawn its first frame (after its first exposure
    // is handled), the preview draws its own.
    if (watched == windowHandle() && event->type() == QEvent::Expose && !m_bFirstFrameDrawn &&
        windowHandle()->isExposed()) {
        m_bFirstFrameDrawn = true;
        windowHandle()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            emit FirstFrameDrawn();
            m_pViewContainer->show();
            m_pView->ReleaseFrames();
        });
    }
    if (watched == m_pViewContainer && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0 &&
            m_pView->HandleCameraKey(key->key()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::SetCurrentLayer(std::size_t layer) {
    if (layer >= m_doc.LayerCount()) return;
    const bool changed = layer != m_layer;
    m_layer = layer;
    m_pPanel->SetLayer(layer);
    Action(ID_EDIT_KEEP_ARRANGEMENT)->setChecked(m_doc.LayerAt(m_layer).keepArrangement);
    ShowTitle();
    if (changed && m_doc.LayerCount() > 1)
        ShowStatus(QString("Editing the layer \"%1\".")
                       .arg(QString::fromStdString(m_doc.LayerAt(layer).name)));
}

void CMainFrame::ShowTitle() {
    // "[*]" is where the desktop marks a modified document: "Untitled* -
    // Vexlume"; unmodified, the title reads "Untitled - Vexlume". With
    // several layers, the one being edited follows the name.
    QString title = QFile::decodeName(QByteArray::fromStdString(m_doc.GetTitle())) + "[*]";
    if (m_doc.LayerCount() > 1)
        title += " (" + QString::fromStdString(m_doc.LayerAt(m_layer).name) + ")";
    setWindowTitle(title + " - Vexlume");
    setWindowModified(m_doc.IsModified());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    bool close = false;
    RunCommand(ID_APP_EXIT, [this, &close] { close = m_pCommands->SaveModified(); });
    if (!close) {
        event->ignore();
        return;
    }
    RememberView();
    Settings::SetWindow(saveGeometry(), saveState(), statusBar()->isVisible());
    Settings::SetGameCheckOpen(m_pGameCheck->isVisible());
    m_pGameCheck->hide();
    m_doc.OnCloseDocument();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && !event->mimeData()->urls().isEmpty() &&
        event->mimeData()->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    activateWindow();
    const QString path = urls.first().toLocalFile();
    RunCommand(ID_FILE_OPEN, [this, &path] { m_pCommands->OpenDocumentFile(path); });
}

void CMainFrame::RememberView() {
    const std::string& path = m_doc.GetPathName();
    if (path.empty()) return;
    const CCamera& camera = m_pView->Camera();
    FileView view;
    view.yaw = camera.m_fYaw;
    view.pitch = camera.m_fPitch;
    view.fov = camera.m_fFov;
    for (int k = 0; k < 3; ++k) view.centre[k] = camera.m_fCentre[k];
    view.distance = camera.m_fDistance;
    view.time = m_pView->Clock().Time();
    view.playing = m_pView->Clock().Playing();
    view.layer = static_cast<int>(m_layer);
    FileViews::Remember(QFile::decodeName(QByteArray::fromStdString(path)), view);
}

void CMainFrame::RestoreView(bool withCamera) {
    const std::optional<FileView> view =
        FileViews::Find(QFile::decodeName(QByteArray::fromStdString(m_doc.GetPathName())));
    if (!view) return;
    if (withCamera) {
        CCamera& camera = m_pView->Camera();
        camera.m_fYaw = view->yaw;
        camera.m_fPitch = view->pitch;
        camera.m_fFov = view->fov;
        for (int k = 0; k < 3; ++k) camera.m_fCentre[k] = view->centre[k];
        camera.m_fDistance = view->distance;
    }
    m_pView->SetPlaying(view->playing);
    m_pView->Clock().Seek(std::max(0.0f, view->time));
    if (static_cast<std::size_t>(view->layer) < m_doc.LayerCount())
        SetCurrentLayer(static_cast<std::size_t>(view->layer));
    m_pPlaybackBar->OnDocumentChanged();
    m_pPlaybackBar->ShowPlayState();
    m_pView->Redraw();
}
