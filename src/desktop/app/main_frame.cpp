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
#include "desktop/panel/effect_panel.h"
#include "desktop/playback/playback_bar.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/properties/properties_command.h"
#include "desktop/settings/recent_file_list.h"
#include "desktop/settings/settings.h"
#include "desktop/templates/template_folder.h"
#include "desktop/templates/template_gallery.h"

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

MainWindow::~MainWindow() {
    // The window is hidden by the toolkit's part of the destruction, after
    // this frame's own members (its actions among them) are gone: the bars
    // and the panel must not tell this frame that they were hidden then.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

QAction* MainWindow::Action(CommandId commandId) const {
    auto it = m_actions.find(commandId);
    return it == m_actions.end() ? nullptr : it->second;
}

void MainWindow::OnEffectChange(const vexlume::EffectChange& change) {
    using vexlume::EffectChange;
    if (change.Has(EffectChange::FileState)) {
        // The title names the file and marks it modified however that
        // comes about.
        ShowTitle();
        return;
    }
    if (m_layer >= m_doc.LayerCount()) SetCurrentLayer(m_doc.LayerCount() - 1);
    Action(CommandEditKeepArrangement)->setChecked(m_doc.LayerAt(m_layer).keepArrangement);
    if (change.Has(EffectChange::Layers)) ShowTitle();
    UpdateCommandStates();
    // What an open had to say (a damaged trailer left out), once.
    const std::string note = m_doc.TakeOpenNote();
    if (!note.empty()) ShowStatus(QString::fromStdString(note));
}

void MainWindow::showEvent(QShowEvent* event) {
    if (!m_firstFrameDrawn) windowHandle()->installEventFilter(this);
    QMainWindow::showEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Once the window has drawn its first frame (after its first exposure
    // is handled), the preview draws its own.
    if (watched == windowHandle() && event->type() == QEvent::Expose && !m_firstFrameDrawn &&
        windowHandle()->isExposed()) {
        m_firstFrameDrawn = true;
        windowHandle()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            emit FirstFrameDrawn();
            m_viewContainer->show();
            m_view->ReleaseFrames();
        });
    }
    if (watched == m_viewContainer && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0 &&
            m_view->HandleCameraKey(key->key()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::SetCurrentLayer(std::size_t layer) {
    if (layer >= m_doc.LayerCount()) return;
    const bool changed = layer != m_layer;
    m_layer = layer;
    m_panel->SetLayer(layer);
    Action(CommandEditKeepArrangement)->setChecked(m_doc.LayerAt(m_layer).keepArrangement);
    ShowTitle();
    if (changed && m_doc.LayerCount() > 1)
        ShowStatus(QString("Editing the layer \"%1\".")
                       .arg(QString::fromStdString(m_doc.LayerAt(layer).name)));
}

void MainWindow::ShowTitle() {
    // "[*]" is where the desktop marks a modified document: "Untitled* -
    // Vexlume"; unmodified, the title reads "Untitled - Vexlume". With
    // several layers, the one being edited follows the name.
    QString title = QFile::decodeName(QByteArray::fromStdString(m_doc.GetTitle())) + "[*]";
    if (m_doc.LayerCount() > 1)
        title += " (" + QString::fromStdString(m_doc.LayerAt(m_layer).name) + ")";
    setWindowTitle(title + " - Vexlume");
    setWindowModified(m_doc.IsModified());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    bool close = false;
    RunCommand(CommandAppExit, [this, &close] { close = m_commands->SaveModified(); });
    if (!close) {
        event->ignore();
        return;
    }
    RememberView();
    Settings::SetWindow(saveGeometry(), saveState(), statusBar()->isVisible());
    Settings::SetGameCheckOpen(m_gameCheck->isVisible());
    m_gameCheck->hide();
    m_doc.OnCloseDocument();
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && !event->mimeData()->urls().isEmpty() &&
        event->mimeData()->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    activateWindow();
    const QString path = urls.first().toLocalFile();
    RunCommand(CommandFileOpen, [this, &path] { m_commands->OpenDocumentFile(path); });
}

void MainWindow::RememberView() {
    const std::string& path = m_doc.GetPathName();
    if (path.empty()) return;
    const OrbitCamera& camera = m_view->Camera();
    FileView view;
    view.yaw = camera.yaw;
    view.pitch = camera.pitch;
    view.fov = camera.fov;
    for (int k = 0; k < 3; ++k) view.centre[k] = camera.centre[k];
    view.distance = camera.distance;
    view.time = m_view->Clock().Time();
    view.playing = m_view->Clock().Playing();
    view.layer = static_cast<int>(m_layer);
    FileViews::Remember(QFile::decodeName(QByteArray::fromStdString(path)), view);
}

void MainWindow::RestoreView(bool withCamera) {
    const std::optional<FileView> view =
        FileViews::Find(QFile::decodeName(QByteArray::fromStdString(m_doc.GetPathName())));
    if (!view) return;
    if (withCamera) {
        OrbitCamera& camera = m_view->Camera();
        camera.yaw = view->yaw;
        camera.pitch = view->pitch;
        camera.fov = view->fov;
        for (int k = 0; k < 3; ++k) camera.centre[k] = view->centre[k];
        camera.distance = view->distance;
    }
    m_view->SetPlaying(view->playing);
    m_view->Clock().Seek(std::max(0.0f, view->time));
    if (static_cast<std::size_t>(view->layer) < m_doc.LayerCount())
        SetCurrentLayer(static_cast<std::size_t>(view->layer));
    m_playbackBar->OnDocumentChanged();
    m_playbackBar->ShowPlayState();
    m_view->Redraw();
}
