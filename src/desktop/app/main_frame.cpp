#include "desktop/app/main_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QSaveFile>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "desktop/history/effect_edit_command.h"
#include "desktop/launch/settings.h"
#include "desktop/playback/playback_bar.h"

#include "core/document/particle_doc.h"
#include "core/effectfile/effect_file.h"
#include "core/engine/game_names.h"
#include "core/preview/game_camera.h"
#include "core/preview/scene.h"
#include "desktop/app/document_commands.h"
#include "desktop/app/lock_keys.h"
#include "desktop/app/preferences_dlg.h"
#include "desktop/fileviews/file_views.h"
#include "desktop/gamecheck/game_check_window.h"
#include "desktop/help/help_windows.h"
#include "desktop/launch/recent_file_list.h"
#include "desktop/layers/layer_clipboard.h"
#include "desktop/panel/effect_panel.h"
#include "desktop/platform/ui_services.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/resources/command_ids.h"
#include "desktop/resources/command_strings.h"
#include "desktop/resources/toolbar_images.h"
#include "desktop/templates/template_folder.h"
#include "desktop/templates/template_gallery.h"
#include "desktop/texturebrowser/texture_browser.h"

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
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    CreateInertAccelerators();

    m_pView = new CParticleViewFrame(doc, batchMode);
    // The window's first frame comes before the preview's, which waits
    // for the renderer: the window is on the screen sooner, and then the
    // picture.
    if (!batchMode) m_pView->HoldFrames();
    // The preview, with a line above it for what the Game View cannot show.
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
        OnChooseTexture();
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
    m_pView->SetGameFolders(Settings::GameFoldersToSearch());
    CreatePlaybackBar();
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
        FinishEdits();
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
        FinishEdits();
        m_pCommands->OpenDocumentFile(path);
    };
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
    connect(m_pPanel, &EffectPanel::ChooseTexture, this, &CMainFrame::OnChooseTexture);
    connect(m_pPanel, &EffectPanel::LayerChosen, this, &CMainFrame::SetCurrentLayer);
    connect(m_pPanel, &EffectPanel::UndoRequested, Action(ID_EDIT_UNDO), &QAction::trigger);
    connect(m_pPanel, &EffectPanel::RedoRequested, Action(ID_EDIT_REDO), &QAction::trigger);
    // The action itself, not the table of actions: the window hides its
    // children as it goes, after its members (the table) went.
    QAction* panelAction = Action(ID_VIEW_EFFECT_PANEL);
    connect(m_pPanel, &QDockWidget::visibilityChanged, panelAction,
            [this, panelAction](bool) { panelAction->setChecked(!m_pPanel->isHidden()); });
    resize(800, 600);
    // The window as it was left: size, place, toolbar and status bar.
    restoreGeometry(Settings::WindowGeometry());
    restoreState(Settings::WindowState());
    Action(ID_VIEW_TOOLBAR)->setChecked(!m_pToolBar->isHidden());
    Action(ID_VIEW_PLAYBACK_BAR)->setChecked(!m_pPlaybackBar->isHidden());
    Action(ID_VIEW_STATUS_BAR)->setChecked(Settings::StatusBarVisible());
    Action(ID_VIEW_EFFECT_PANEL)->setChecked(!m_pPanel->isHidden());

    connect(m_pCommands, &DocumentCommands::DocumentChanged, this, &CMainFrame::OnDocumentChanged);
    // An effect that opens is framed when the Preferences say so.
    connect(m_pCommands, &DocumentCommands::EffectOpened, this, [this] {
        // A file seen before comes back as it was left; framing every
        // effect that opens (the Preferences) has the camera's last word.
        const bool frame = Settings::FrameOnOpen();
        RestoreView(!frame);
        if (frame) m_pView->FrameEffect();
    });
    connect(m_pCommands, &DocumentCommands::LeavingEffect, this, &CMainFrame::RememberView);
    // Every change of the effect reaches the views that show it; the
    // preview and the Game Check window listen for themselves.
    m_changes = m_doc.Subscribe([this](const vexlume::EffectChange& change) {
        using vexlume::EffectChange;
        if (change.Has(EffectChange::FileState)) {
            // The title marks the document modified however that comes about.
            setWindowModified(m_doc.IsModified());
            return;
        }
        if (m_layer >= m_doc.LayerCount()) SetCurrentLayer(m_doc.LayerCount() - 1);
        Action(ID_EDIT_KEEP_ARRANGEMENT)->setChecked(m_doc.LayerAt(m_layer).keepArrangement);
        if (change.Has(EffectChange::Layers)) ShowTitle();
    });
    OnDocumentChanged();
    if (Settings::GameCheckOpen() && !batchMode) OnGameCheck();
}

QAction* CMainFrame::Action(int commandId) const {
    auto it = m_actions.find(commandId);
    return it == m_actions.end() ? nullptr : it->second;
}

// A menu entry's text is its name alone: the toolkit shows the shortcut
// beside it from the action's own, and tells it to screen readers as the
// entry's key binding, not as part of its name.
QAction* CMainFrame::AddCommand(QMenu* menu, int commandId, const QString& text) {
    auto* action = new QAction(text.section('\t', 0, 0), this);
    action->setObjectName(QString::number(commandId));
    const CommandPrompt prompt = PromptFor(commandId);
    action->setStatusTip(prompt.prompt);
    if (*prompt.tooltip) action->setToolTip(prompt.tooltip);
    if (menu) menu->addAction(action);
    m_actions[commandId] = action;
    return action;
}

void CMainFrame::CreateMenus() {
    m_pFileMenu = menuBar()->addMenu("&File");
    QAction* newAction = AddCommand(m_pFileMenu, ID_FILE_NEW, "&New\tCtrl+N");
    newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    QAction* templateAction =
        AddCommand(m_pFileMenu, ID_FILE_NEW_FROM_TEMPLATE, "New from &Template...");
    QAction* openAction = AddCommand(m_pFileMenu, ID_FILE_OPEN, "&Open...\tCtrl+O");
    openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction* saveAction = AddCommand(m_pFileMenu, ID_FILE_SAVE, "&Save\tCtrl+S");
    saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* saveAsAction = AddCommand(m_pFileMenu, ID_FILE_SAVE_AS, "Save &As...\tCtrl+Shift+S");
    saveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QAction* saveTemplateAction =
        AddCommand(m_pFileMenu, ID_FILE_SAVE_AS_TEMPLATE, "Save as Te&mplate...");
    connect(saveTemplateAction, &QAction::triggered, this, &CMainFrame::OnSaveAsTemplate);
    m_pFileMenu->addSeparator();
    QMenu* exportMenu = m_pFileMenu->addMenu("&Export");
    QAction* shaderAction = AddCommand(exportMenu, ID_EXPORT_SHADER, "Shader...");
    QAction* prefabAction = AddCommand(exportMenu, ID_EXPORT_PREFAB, "Prefab...");
    QAction* intoMapAction = AddCommand(exportMenu, ID_EXPORT_INTO_MAP, "Into &Map...");
    exportMenu->addSeparator();
    QAction* pictureAction = AddCommand(exportMenu, ID_EXPORT_PICTURE, "P&icture...");
    QAction* animationAction = AddCommand(exportMenu, ID_EXPORT_ANIMATION, "&Animation...");
    m_pFileMenu->addSeparator();
    m_pRecentSeparator = m_pFileMenu->addSeparator();
    QAction* exitAction = AddCommand(m_pFileMenu, ID_APP_EXIT, "E&xit\tCtrl+Q");
    exitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* editMenu = menuBar()->addMenu("&Edit");
    // Undo and Redo name the step they take back ("Undo Properties").
    // Undo and Redo name the step they take back ("Undo Properties"), and end
    // the edit under way in the panel first, so that it is a step too.
    QAction* undoAction = AddCommand(editMenu, ID_EDIT_UNDO, "&Undo");
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undoAction->setStatusTip("Undo the last action");
    QAction* redoAction = AddCommand(editMenu, ID_EDIT_REDO, "&Redo");
    redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    redoAction->setStatusTip("Redo the previously undone action");
    auto showSteps = [this, undoAction, redoAction] {
        undoAction->setEnabled(m_pUndoStack->canUndo());
        redoAction->setEnabled(m_pUndoStack->canRedo());
        undoAction->setText(m_pUndoStack->canUndo() ? "&Undo " + m_pUndoStack->undoText()
                                                    : QString("&Undo"));
        redoAction->setText(m_pUndoStack->canRedo() ? "&Redo " + m_pUndoStack->redoText()
                                                    : QString("&Redo"));
    };
    connect(m_pUndoStack, &QUndoStack::indexChanged, this, showSteps);
    connect(m_pUndoStack, &QUndoStack::cleanChanged, this, showSteps);
    showSteps();
    connect(undoAction, &QAction::triggered, this, [this] {
        FinishEdits();
        m_pUndoStack->undo();
    });
    connect(redoAction, &QAction::triggered, this, [this] {
        FinishEdits();
        m_pUndoStack->redo();
    });
    editMenu->addSeparator();
    QAction* propertiesAction =
        AddCommand(editMenu, ID_EDIT_PROPERTIES, "&Properties...\tAlt+Return");
    propertiesAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    QAction* chooseTextureAction =
        AddCommand(editMenu, ID_EDIT_CHOOSE_TEXTURE, "Choose &Texture...\tCtrl+T");
    chooseTextureAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    QAction* copyBrushesAction =
        AddCommand(editMenu, ID_EDIT_COPY_BRUSHES, "Copy &Brushes\tCtrl+B");
    copyBrushesAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    editMenu->addSeparator();
    QAction* keepAction =
        AddCommand(editMenu, ID_EDIT_KEEP_ARRANGEMENT, "&Keep Particle Arrangement");
    keepAction->setCheckable(true);
    QAction* newArrangementAction =
        AddCommand(editMenu, ID_EDIT_NEW_ARRANGEMENT, "&New Arrangement\tCtrl+R");
    newArrangementAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    editMenu->addSeparator();
    QAction* copyLayerAction = AddCommand(editMenu, ID_EDIT_COPY_LAYER, "Copy &Layer");
    QAction* pasteLayerAction = AddCommand(editMenu, ID_EDIT_PASTE_LAYER, "Paste L&ayer");
    connect(copyLayerAction, &QAction::triggered, this, &CMainFrame::OnCopyLayer);
    connect(pasteLayerAction, &QAction::triggered, this, &CMainFrame::OnPasteLayer);
    editMenu->addSeparator();
    QAction* preferencesAction = AddCommand(editMenu, ID_EDIT_PREFERENCES, "Pre&ferences...");

    QMenu* viewMenu = menuBar()->addMenu("&View");
    QAction* toolbarAction = AddCommand(viewMenu, ID_VIEW_TOOLBAR, "&Toolbar");
    toolbarAction->setCheckable(true);
    toolbarAction->setChecked(true);
    QAction* statusAction = AddCommand(viewMenu, ID_VIEW_STATUS_BAR, "&Status Bar");
    statusAction->setCheckable(true);
    statusAction->setChecked(true);
    QAction* playbackBarAction = AddCommand(viewMenu, ID_VIEW_PLAYBACK_BAR, "Play&back Toolbar");
    playbackBarAction->setCheckable(true);
    playbackBarAction->setChecked(true);
    viewMenu->addSeparator();
    QAction* gameViewAction = AddCommand(viewMenu, ID_VIEW_GAME_VIEW, "&Game View\tCtrl+G");
    gameViewAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    gameViewAction->setCheckable(true);
    QAction* frameAction = AddCommand(viewMenu, ID_VIEW_FRAME_EFFECT, "&Frame Effect\tF");
    frameAction->setShortcut(QKeySequence(Qt::Key_F));
    QMenu* detailMenu = viewMenu->addMenu("Texture &Detail");
    auto* detailGroup = new QActionGroup(this);
    const struct {
        int id;
        const char* text;
        int picmip;
    } details[] = {{ID_VIEW_DETAIL_FULL, "&Full", 0},
                   {ID_VIEW_DETAIL_REDUCED, "&Reduced (the game's default)", 1},
                   {ID_VIEW_DETAIL_LOW, "&Low", 2}};
    for (const auto& detail : details) {
        QAction* action = AddCommand(detailMenu, detail.id, detail.text);
        action->setCheckable(true);
        action->setActionGroup(detailGroup);
        const int picmip = detail.picmip;
        connect(action, &QAction::triggered, this, [this, picmip] { SetTextureDetail(picmip); });
    }
    QAction* panelAction = AddCommand(viewMenu, ID_VIEW_EFFECT_PANEL, "&Effect Panel\tCtrl+E");
    panelAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    panelAction->setCheckable(true);
    QAction* checkAction = AddCommand(viewMenu, ID_VIEW_GAME_CHECK, "Game &Check...\tCtrl+Shift+C");
    checkAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    QMenu* playMenu = viewMenu->addMenu("P&layback");
    const struct {
        int id;
        const char* text;
        QKeySequence key;
    } playCommands[] = {
        {ID_PLAY_PAUSE, "&Play/Pause\tSpace", QKeySequence(Qt::Key_Space)},
        {ID_PLAY_RESTART, "&Restart\tHome", QKeySequence(Qt::Key_Home)},
        {ID_PLAY_STEP_BACK, "Step &Back\t,", QKeySequence(Qt::Key_Comma)},
        {ID_PLAY_STEP_FORWARD, "Step &Forward\t.", QKeySequence(Qt::Key_Period)},
        {ID_PLAY_SLOWER, "&Slower\t[", QKeySequence(Qt::Key_BracketLeft)},
        {ID_PLAY_FASTER, "F&aster\t]", QKeySequence(Qt::Key_BracketRight)},
    };
    for (const auto& command : playCommands)
        AddCommand(playMenu, command.id, command.text)->setShortcut(command.key);
    viewMenu->addSeparator();
    QAction* splitAction = AddCommand(viewMenu, ID_WINDOW_SPLIT, "S&plit");
    splitAction->setEnabled(false);  // the view is never split

    QMenu* gameMenu = menuBar()->addMenu("&Game");
    QAction* testInGameAction = AddCommand(gameMenu, ID_GAME_TEST_IN_GAME, "Test in &Game\tF5");
    testInGameAction->setShortcut(QKeySequence(Qt::Key_F5));
    m_testInGame.SetStatusReporter([this](const QString& text) { ShowStatus(text); });
    connect(testInGameAction, &QAction::triggered, this, [this] {
        FinishEdits();
        const double aspect = m_pView->height() > 0 ? static_cast<double>(m_pView->width()) /
                                                          static_cast<double>(m_pView->height())
                                                    : 4.0 / 3.0;
        m_testInGame.OnTestInGame(m_pView->Camera(), aspect);
    });

    QMenu* helpMenu = menuBar()->addMenu("&Help");
    QAction* quickStartAction = AddCommand(helpMenu, ID_HELP_QUICK_START, "&Quick Start\tF1");
    quickStartAction->setShortcut(QKeySequence(Qt::Key_F1));
    QAction* shortcutsAction = AddCommand(helpMenu, ID_HELP_SHORTCUTS, "&Keyboard Shortcuts");
    QMenu* manualMenu = helpMenu->addMenu("&Manual");
    QAction* guideAction = AddCommand(manualMenu, ID_HELP_USER_GUIDE, "&User Guide");
    QAction* manualPageAction = AddCommand(manualMenu, ID_HELP_MANUAL_PAGE, "Manual &Page");
    helpMenu->addSeparator();
    QAction* aboutAction = AddCommand(helpMenu, ID_APP_ABOUT, "&About Vexlume");

    // Every command that reads or replaces the effect takes it with the
    // panel's edit under way ended.
    connect(newAction, &QAction::triggered, m_pCommands, [this] {
        FinishEdits();
        m_pCommands->OnFileNew();
    });
    connect(templateAction, &QAction::triggered, this, &CMainFrame::OnNewFromTemplate);
    connect(frameAction, &QAction::triggered, this, &CMainFrame::OnFrameEffect);
    connect(quickStartAction, &QAction::triggered, this, &CMainFrame::OnQuickStart);
    connect(shortcutsAction, &QAction::triggered, this, &CMainFrame::OnKeyboardShortcuts);
    connect(guideAction, &QAction::triggered, this, &CMainFrame::OnUserGuide);
    connect(manualPageAction, &QAction::triggered, this, &CMainFrame::OnManualPage);
    connect(openAction, &QAction::triggered, m_pCommands, [this] {
        FinishEdits();
        m_pCommands->OnFileOpen();
    });
    connect(saveAction, &QAction::triggered, m_pCommands, [this] {
        FinishEdits();
        m_pCommands->OnFileSave();
    });
    connect(saveAsAction, &QAction::triggered, m_pCommands, [this] {
        FinishEdits();
        m_pCommands->OnFileSaveAs();
    });
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
    connect(shaderAction, &QAction::triggered, this, [this] {
        FinishEdits();
        emit ExportShader();
    });
    connect(prefabAction, &QAction::triggered, this, [this] {
        FinishEdits();
        emit ExportPrefab();
    });
    m_mapCommands.SetStatusReporter([this](const QString& text) { ShowStatus(text); });
    connect(intoMapAction, &QAction::triggered, this, [this] {
        FinishEdits();
        m_mapCommands.OnExportIntoMap();
    });
    connect(copyBrushesAction, &QAction::triggered, this, [this] {
        FinishEdits();
        m_mapCommands.OnCopyBrushes();
    });
    connect(pictureAction, &QAction::triggered, this, [this] {
        FinishEdits();
        emit ExportPicture();
    });
    connect(animationAction, &QAction::triggered, this, [this] {
        FinishEdits();
        emit ExportAnimation();
    });
    connect(keepAction, &QAction::triggered, this, &CMainFrame::OnKeepArrangement);
    connect(newArrangementAction, &QAction::triggered, this, &CMainFrame::OnNewArrangement);
    connect(playbackBarAction, &QAction::toggled, this,
            [this](bool on) { m_pPlaybackBar->setVisible(on); });
    connect(propertiesAction, &QAction::triggered, this, [this] {
        FinishEdits();
        emit EditProperties();
    });
    connect(aboutAction, &QAction::triggered, this, &CMainFrame::AppAbout);
    connect(preferencesAction, &QAction::triggered, this, &CMainFrame::OnEditPreferences);
    connect(checkAction, &QAction::triggered, this, &CMainFrame::OnGameCheck);
    connect(chooseTextureAction, &QAction::triggered, this, &CMainFrame::OnChooseTexture);
    connect(panelAction, &QAction::triggered, this, [this](bool on) { m_pPanel->setVisible(on); });
    connect(gameViewAction, &QAction::toggled, this, [this](bool on) {
        m_pView->SetGameView(on);
        Settings::SetGameView(on);
        if (!on) {
            m_pTexturePane->hide();
            m_pTextureNotice->hide();
            m_pNoticeBar->hide();
        }
    });
    connect(toolbarAction, &QAction::toggled, this,
            [this](bool on) { m_pToolBar->setVisible(on); });
    connect(statusAction, &QAction::toggled, this,
            [this](bool on) { statusBar()->setVisible(on); });
}

void CMainFrame::CreateToolBar() {
    // One fixed band along the top: it shows its grip but cannot float or
    // dock anywhere else.
    m_pToolBar = new QToolBar("Toolbar", this);
    m_pToolBar->setObjectName("toolbar");
    m_pToolBar->setIconSize(QSize(16, 15));
    m_pToolBar->setMovable(true);
    m_pToolBar->setFloatable(false);
    m_pToolBar->setAllowedAreas(Qt::TopToolBarArea);
    m_pToolBar->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    addToolBar(Qt::TopToolBarArea, m_pToolBar);

    const int buttons[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_APP_ABOUT};
    for (int i = 0; i < 4; ++i) {
        if (buttons[i] == ID_APP_ABOUT) m_pToolBar->addSeparator();
        QAction* action = Action(buttons[i]);
        action->setIcon(ToolbarImage(i));
        m_pToolBar->addAction(action);
    }
    QAction* toolbarAction = Action(ID_VIEW_TOOLBAR);
    connect(m_pToolBar, &QToolBar::visibilityChanged, toolbarAction,
            [toolbarAction](bool visible) { toolbarAction->setChecked(visible); });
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

// Keeping the arrangement is a change of the effect: stored with it, and a
// step that can be undone.
void CMainFrame::OnKeepArrangement(bool keep) {
    FinishEdits();
    EditEffect(m_pUndoStack, m_doc, "Keep Particle Arrangement",
               [this, keep] { m_doc.SetKeepArrangement(keep, m_layer); });
}

void CMainFrame::OnNewArrangement() {
    FinishEdits();
    EditEffect(m_pUndoStack, m_doc, "New Arrangement", [this] { m_doc.NewArrangement(m_layer); });
}

void CMainFrame::ShowStatus(const QString& text) { statusBar()->showMessage(text, 10000); }

void CMainFrame::OnCopyLayer() {
    FinishEdits();
    CopyLayerToClipboard(m_doc.LayerAt(m_layer));
    ShowStatus(QString("The layer \"%1\" is on the clipboard: Edit > Paste Layer puts it into "
                       "this or another effect.")
                   .arg(QString::fromStdString(m_doc.LayerAt(m_layer).name)));
}

void CMainFrame::OnPasteLayer() {
    FinishEdits();
    QString problem;
    std::optional<vexlume::Layer> layer = LayerOnClipboard(&problem);
    if (!layer) {
        ShowStatus(problem.isEmpty() ? QString("The clipboard holds no layer: copy one with Edit "
                                               "> Copy Layer first.")
                                     : problem);
        return;
    }
    const std::string name = layer->name;
    std::size_t added = m_layer;
    EditEffect(m_pUndoStack, m_doc, "Paste Layer",
               [this, &layer, &added] { added = m_doc.InsertLayer(m_layer, std::move(*layer)); });
    SetCurrentLayer(added);
    const std::string& now = m_doc.LayerAt(added).name;
    ShowStatus(now == name ? QString("Pasted the layer \"%1\".").arg(QString::fromStdString(now))
                           : QString("Pasted the layer \"%1\" as \"%2\": the effect has a "
                                     "layer of that name.")
                                 .arg(QString::fromStdString(name), QString::fromStdString(now)));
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

void CMainFrame::UpdateCameraPane() {
    const int height = std::max(1, m_pView->height());
    const vexlume::GameCamera game = vexlume::AsTheGameNamesIt(
        m_pView->Camera(), static_cast<double>(m_pView->width()) / height);
    const QString text = "Game: " + QString::fromStdString(vexlume::GameCameraWords(game));
    if (m_pCameraPane->text() != text) m_pCameraPane->setText(text);
}

void CMainFrame::ShowTexturePane() {
    m_pTexturePane->setVisible(!m_pTexturePane->text().isEmpty() &&
                               statusBar()->currentMessage().isEmpty());
}

void CMainFrame::CreateStatusBar() {
    m_pMessagePane = new QLabel(kIdleMessage, this);
    m_pMessagePane->setObjectName("messagePane");
    statusBar()->addWidget(m_pMessagePane, 1);
    m_pTexturePane = new QLabel(this);
    m_pTexturePane->setObjectName("texturePane");
    m_pTexturePane->hide();
    statusBar()->addWidget(m_pTexturePane);
    // A message covers the panes; shown under it, the texture's pane would
    // be drawn over the message's text.
    connect(statusBar(), &QStatusBar::messageChanged, m_pTexturePane,
            [this] { ShowTexturePane(); });
    // The preview's camera as the game names it, for matching a view in the
    // game (the preview's own conventions differ: see UpdateCameraPane).
    m_pCameraPane = new QLabel(this);
    m_pCameraPane->setObjectName("cameraPane");
    m_pCameraPane->setToolTip(
        "The preview's camera as the game names a view: the eye's place from the emitter (add "
        "the emitter's place in the map), its pitch (positive looking down) and yaw (0 looks "
        "along +X, 90 along +Y) as the game's angles, and the game's horizontal field of view, "
        "cg_fov, at this preview's shape. The preview's own yaw 0 looks along +Y and its field "
        "of view is the vertical one.");
    statusBar()->addPermanentWidget(m_pCameraPane);
    const char* const names[3] = {"capsIndicator", "numIndicator", "scrollIndicator"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(names[i]);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance("SCRL") + 8);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        statusBar()->addPermanentWidget(label);
        m_pIndicators[i] = label;
    }
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, &CMainFrame::UpdateLockIndicators);
    poll->start(250);
    UpdateLockIndicators();
}

void CMainFrame::UpdateLockIndicators() {
    const LockKeyState state = m_lockKeyQuery();
    m_pIndicators[0]->setText(state.known && state.caps ? "CAP" : "");
    m_pIndicators[1]->setText(state.known && state.num ? "NUM" : "");
    m_pIndicators[2]->setText(state.known && state.scroll ? "SCRL" : "");
}

// The edit and pane keys have no command behind them: they are taken and do
// nothing.
void CMainFrame::CreateInertAccelerators() {
    const QKeySequence keys[] = {
        QKeySequence(Qt::CTRL | Qt::Key_X),       QKeySequence(Qt::CTRL | Qt::Key_C),
        QKeySequence(Qt::CTRL | Qt::Key_V),       QKeySequence(Qt::ALT | Qt::Key_Backspace),
        QKeySequence(Qt::SHIFT | Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_Insert),
        QKeySequence(Qt::SHIFT | Qt::Key_Insert), QKeySequence(Qt::Key_F6),
        QKeySequence(Qt::SHIFT | Qt::Key_F6),
    };
    for (const QKeySequence& key : keys) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        addAction(action);
    }
}

void CMainFrame::OnEditPreferences() {
    CPreferencesDlg dialog(this, Settings::GameFolder(),
                           QString::fromStdString(m_doc.Params(m_layer).m_strTexture));
    if (UiServices::Instance().RunDialog(dialog) != QDialog::Accepted) return;
    Settings::SetGameFolder(dialog.GameFolder());
    Settings::SetParticleBudget(dialog.ParticleBudget());
    Settings::SetFrameOnOpen(dialog.FrameOnOpen());
    m_pView->SetGameFolders(Settings::GameFoldersToSearch());
    m_pGameCheck->ForgetTexture();
    // The gallery's thumbnails are drawn anew with the new folder's
    // textures when it next opens.
    if (m_pGallery != nullptr && !m_pGallery->isVisible()) {
        m_pGallery->deleteLater();
        m_pGallery = nullptr;
    }
}

void CMainFrame::SetTextureDetail(int picmip) {
    Settings::SetTextureDetail(picmip);
    ShowTextureDetail(picmip);
}

void CMainFrame::ShowTextureDetail(int picmip) {
    const int ids[] = {ID_VIEW_DETAIL_FULL, ID_VIEW_DETAIL_REDUCED, ID_VIEW_DETAIL_LOW};
    Action(ids[picmip])->setChecked(true);
    m_pView->Painter().SetPicmip(picmip);
    m_pView->update();
}

void CMainFrame::OnChooseTexture() {
    FinishEdits();
    TextureBrowser browser(this, Settings::GameFoldersToSearch(),
                           QString::fromStdString(m_doc.Params(m_layer).m_strTexture));
    bool preferences = false;
    connect(&browser, &TextureBrowser::OpenPreferences, this,
            [&preferences] { preferences = true; });
    const bool chosen = UiServices::Instance().RunDialog(browser) == QDialog::Accepted;
    if (preferences) {
        OnEditPreferences();
        return;
    }
    if (!chosen) return;
    const std::string path = browser.ChosenPath();
    if (path == m_doc.Params(m_layer).m_strTexture) return;
    if (auto problem = vexlume::CheckField(vexlume::EffectField::Texture, path)) {
        UiServices::Instance().Message(this, QString::fromStdString(*problem),
                                       UiServices::Icon::Warning);
        return;
    }
    // The editor image follows while it still names the old texture, or a
    // new effect's placeholder, which no game has.
    EditEffect(m_pUndoStack, m_doc, "Choose Texture", [this, path] {
        vexlume::Emitter emitter = m_doc.Params(m_layer);
        if (emitter.m_strEditorImage == emitter.m_strTexture ||
            emitter.m_strEditorImage == vexlume::Emitter{}.m_strEditorImage)
            emitter.m_strEditorImage = path;
        emitter.m_strTexture = path;
        m_doc.SetParams(emitter, m_layer);
    });
}

void CMainFrame::OnNewFromTemplate() {
    FinishEdits();
    if (m_pGallery == nullptr) {
        m_pGallery = new TemplateGallery(this, m_templateFolder, Settings::GameFoldersToSearch(),
                                         m_userTemplateFolder);
        connect(m_pGallery, &TemplateGallery::TemplateChosen, this, [this](const QString& path) {
            FinishEdits();
            if (!m_pCommands->OpenTemplate(path)) return;
            // The first ready effect shows as the gallery drew it: in the
            // Game View, its settings in the panel beside it.
            if (Settings::TemplateViewShown()) return;
            Settings::SetTemplateViewShown(true);
            if (!Action(ID_VIEW_GAME_VIEW)->isChecked()) Action(ID_VIEW_GAME_VIEW)->trigger();
            if (m_pPanel->isHidden()) Action(ID_VIEW_EFFECT_PANEL)->trigger();
        });
    }
    m_pGallery->show();
    m_pGallery->raise();
    m_pGallery->activateWindow();
}

void CMainFrame::OnSaveAsTemplate() {
    FinishEdits();
    // The name, offered as the effect's own.
    QDialog ask(this);
    ask.setObjectName("saveTemplateDialog");
    ask.setWindowTitle("Save as Template");
    auto* label = new QLabel(
        "The template's name in the gallery (File > New from Template...), beside the ready "
        "effects:",
        &ask);
    label->setWordWrap(true);
    auto* edit = new QLineEdit(QString::fromStdString(m_doc.Params(0).m_strEffectName), &ask);
    edit->setObjectName("templateNameEdit");
    edit->setMaxLength(kMaxTemplateName);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    auto* layout = new QVBoxLayout(&ask);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    if (UiServices::Instance().RunDialog(ask) != QDialog::Accepted) return;
    const QString name = edit->text().simplified();
    if (name.isEmpty() || name.startsWith('.') || name.contains('/') || name.contains('\\')) {
        UiServices::Instance().Message(
            this, "A template's name cannot be empty, begin with a dot or hold a slash.",
            UiServices::Icon::Warning);
        return;
    }
    if (!QDir().mkpath(m_userTemplateFolder)) {
        UiServices::Instance().Message(
            this, QString("The folder %1 could not be made.").arg(m_userTemplateFolder),
            UiServices::Icon::Warning);
        return;
    }
    const QString path = m_userTemplateFolder + "/" + name + ".vxl";
    if (QFileInfo::exists(path) &&
        UiServices::Instance().AskYesNoCancel(
            this, QString("You have a template named \"%1\". Replace it?").arg(name)) !=
            UiServices::Answer::Yes)
        return;
    const std::string bytes = vexlume::EffectFileBytes(m_doc.GetEffect());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
        UiServices::Instance().Message(
            this, QString("%1 could not be written: %2").arg(path, file.errorString()),
            UiServices::Icon::Warning);
        return;
    }
    // The gallery reads the templates anew when it next opens.
    if (m_pGallery != nullptr) {
        m_pGallery->deleteLater();
        m_pGallery = nullptr;
    }
    ShowStatus(QString("Saved as your template \"%1\": File > New from Template... shows it "
                       "beside the ready effects.")
                   .arg(name));
}

void CMainFrame::OpenTemplatesAfterFirstFrame() {
    connect(
        m_pView, &QOpenGLWindow::frameSwapped, this,
        [this] { QTimer::singleShot(0, this, &CMainFrame::OnNewFromTemplate); },
        Qt::SingleShotConnection);
}

void CMainFrame::OnFrameEffect() { m_pView->FrameEffect(); }

void CMainFrame::OnQuickStart() {
    if (m_pQuickStart == nullptr)
        m_pQuickStart = new QuickStartWindow(this, [this](int id) {
            QAction* action = Action(id);
            return action != nullptr && !action->shortcut().isEmpty()
                       ? action->shortcut().toString(QKeySequence::NativeText)
                       : QString();
        });
    m_pQuickStart->show();
    m_pQuickStart->raise();
    m_pQuickStart->activateWindow();
}

void CMainFrame::OnKeyboardShortcuts() {
    // Made anew each time, from the actions as they stand.
    delete m_pShortcuts;
    m_pShortcuts = new ShortcutsWindow(this, *menuBar());
    m_pShortcuts->show();
    m_pShortcuts->raise();
    m_pShortcuts->activateWindow();
}

void CMainFrame::OnUserGuide() {
    const QString guide = installed::UserGuide();
    if (!QFileInfo::exists(guide)) {
        UiServices::Instance().Message(
            this,
            "The user guide is not installed (looked for " + guide +
                "). Help > Manual > Manual Page opens the manual page, or type man vexlume in a "
                "terminal.",
            UiServices::Icon::Warning);
        return;
    }
    if (!UiServices::Instance().OpenUrl(QUrl::fromLocalFile(guide).toString()))
        UiServices::Instance().Message(
            this, "The desktop could not open " + guide + ": open it in a web browser.",
            UiServices::Icon::Warning);
}

void CMainFrame::OnManualPage() {
    if (!UiServices::Instance().OpenUrl("man:vexlume(1)"))
        UiServices::Instance().Message(
            this,
            "The desktop has no program that shows manual pages: type man vexlume in a "
            "terminal.",
            UiServices::Icon::Warning);
}

void CMainFrame::OnGameCheck() {
    m_pGameCheck->show();
    m_pGameCheck->raise();
    m_pGameCheck->activateWindow();
}

CMainFrame::~CMainFrame() {
    // The window is hidden by the toolkit's part of the destruction, after
    // this frame's own members (its actions among them) are gone: the bars
    // and the panel must not tell this frame that they were hidden then.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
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

void CMainFrame::OnDocumentChanged() {
    ShowTitle();
    RebuildRecentFiles();
    m_pPlaybackBar->OnDocumentChanged();
    Action(ID_EDIT_KEEP_ARRANGEMENT)->setChecked(m_doc.LayerAt(m_layer).keepArrangement);
    // What the open had to say (a damaged trailer left out), once.
    const std::string note = m_doc.TakeOpenNote();
    if (!note.empty()) ShowStatus(QString::fromStdString(note));
}

void CMainFrame::RebuildRecentFiles() {
    for (QAction* action : m_recentActions) {
        m_pFileMenu->removeAction(action);
        delete action;
    }
    m_recentActions.clear();
    const std::string currentDir = QFile::encodeName(QDir::currentPath()).toStdString();
    const auto& entries = m_recentFiles.Entries();
    if (entries.empty()) {
        auto* placeholder = new QAction("Recent File", this);
        placeholder->setEnabled(false);
        m_pFileMenu->insertAction(m_pRecentSeparator, placeholder);
        m_recentActions.push_back(placeholder);
        return;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QString name = QFile::decodeName(
            QByteArray::fromStdString(RecentFileList::DisplayName(entries[i], currentDir)));
        name.replace("&", "&&");
        auto* action = new QAction(QString("&%1 %2").arg(i + 1).arg(name), this);
        action->setStatusTip(PromptFor(ID_FILE_MRU_FILE1 + static_cast<int>(i)).prompt);
        action->setObjectName(QString::number(ID_FILE_MRU_FILE1 + static_cast<int>(i)));
        const int index = static_cast<int>(i);
        connect(action, &QAction::triggered, m_pCommands, [this, index] {
            FinishEdits();
            m_pCommands->OnOpenRecentFile(index);
        });
        m_pFileMenu->insertAction(m_pRecentSeparator, action);
        m_recentActions.push_back(action);
    }
}

void CMainFrame::FinishEdits() {
    if (m_pPanel != nullptr) m_pPanel->EndEdit();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    FinishEdits();
    if (!m_pCommands->SaveModified()) {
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
    FinishEdits();
    m_pCommands->OpenDocumentFile(urls.first().toLocalFile());
}
