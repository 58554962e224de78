#pragma once

#include <QMainWindow>
#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "core/document/effect_change.h"
#include "desktop/app/lock_keys.h"
#include "desktop/export/map_commands.h"
#include "desktop/gameroom/test_in_game_command.h"

class CParticleDoc;
class CParticleViewFrame;
class QUndoStack;
class DocumentCommands;
class EffectPanel;
class GameCheckWindow;
class PlaybackBar;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;
class QuickStartWindow;
class RecentFileList;
class ShortcutsWindow;
class TemplateGallery;

// The main window: menu, toolbar along the top, the preview, and the status
// bar with its prompt pane and lock-key indicators.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(CParticleDoc& doc, RecentFileList& recentFiles, bool batchMode);
    ~CMainFrame() override;

    QAction* Action(int commandId) const;
    CParticleViewFrame* View() const { return m_pView; }
    TestInGameCommand& TestInGame() { return m_testInGame; }
    QUndoStack* UndoStack() const { return m_pUndoStack; }
    // The widget that holds the preview's window in the main window.
    QWidget* ViewContainer() const { return m_pViewContainer; }
    DocumentCommands& Commands() const { return *m_pCommands; }
    QToolBar* ToolBar() const { return m_pToolBar; }
    PlaybackBar* Playback() const { return m_pPlaybackBar; }
    // Short news in the status bar's message pane, for a few seconds.
    void ShowStatus(const QString& text);

    // Brings the title and the recent-file entries up to date.
    void OnDocumentChanged();
    void UpdateLockIndicators();
    // Edit > Preferences: the game folder; the preview reads it anew on OK.
    void OnEditPreferences();
    // View > Game Check: shows the check's window beside this one.
    void OnGameCheck();
    // Edit > Choose Texture: the game folder's images to pick from.
    void OnChooseTexture();
    // File > New from Template: the gallery of ready effects, beside the
    // window; the one chosen opens as a new effect.
    void OnNewFromTemplate();
    TemplateGallery* Gallery() const { return m_pGallery; }
    // The gallery opens once the preview has drawn its first frame: the
    // start's own figures stay those of the window and the preview.
    void OpenTemplatesAfterFirstFrame();
    // Where the gallery finds the ready effects (the installed ones unless
    // set).
    void SetTemplateFolder(const QString& folder) { m_templateFolder = folder; }
    // Where File > Save as Template writes the user's own templates, which
    // the gallery shows after the ready ones (the user's data folder unless
    // set).
    void SetUserTemplateFolder(const QString& folder) { m_userTemplateFolder = folder; }
    // File > Save as Template: the effect among the user's own templates.
    void OnSaveAsTemplate();
    static constexpr int kMaxTemplateName = 40;
    // View > Frame Effect.
    void OnFrameEffect();
    // Help > Quick Start, Keyboard Shortcuts, and Manual's User Guide and
    // Manual Page (opened with the desktop).
    void OnQuickStart();
    void OnKeyboardShortcuts();
    void OnUserGuide();
    void OnManualPage();
    EffectPanel* Panel() const { return m_pPanel; }
    // The layer being edited (the panel's, the sheet's, the layer
    // commands').
    std::size_t CurrentLayer() const { return m_layer; }
    void SetCurrentLayer(std::size_t layer);
    GameCheckWindow* GameCheck() const { return m_pGameCheck; }
    // View > Texture Detail: the players' reduction the Game View draws at.
    void SetTextureDetail(int picmip);
    // The level's menu entry checked and the Game View drawn at it, without
    // storing it.
    void ShowTextureDetail(int picmip);
    // Where the indicators learn the lock keys' state: the window system
    // unless a test hands in its own.
    void SetLockKeyQuery(std::function<LockKeyState()> query) { m_lockKeyQuery = std::move(query); }

signals:
    // The window's first frame is on the screen (the preview's follows).
    void FirstFrameDrawn();
    void EditProperties();
    void ExportShader();
    void ExportPrefab();
    void ExportPicture();
    void ExportAnimation();
    void AppAbout();
    void EditPreferences();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The camera's keys, while the preview's container has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::function<LockKeyState()> m_lockKeyQuery = QueryLockKeys;
    QAction* AddCommand(QMenu* menu, int commandId, const QString& text);
    void CreateMenus();
    void CreateToolBar();
    void CreatePlaybackBar();
    void OnKeepArrangement(bool keep);
    void OnNewArrangement();
    void CreateStatusBar();
    // The texture's pane while it has something to say and no message
    // covers it.
    void ShowTexturePane();
    // The status bar's camera pane: the preview's camera as the game names
    // it, brought up to date as each frame is drawn.
    void UpdateCameraPane();
    // How the file on screen is seen (camera, playback time, layer), kept
    // in the settings when it is left, and brought back when it opens.
    void RememberView();
    // Edit > Copy Layer and Paste Layer: the chosen layer through the
    // system's clipboard, into this effect or another editor's.
    void OnCopyLayer();
    void OnPasteLayer();
    void RestoreView(bool withCamera);
    void CreateInertAccelerators();
    void RebuildRecentFiles();
    void ShowTitle();
    // Ends the panel's edit under way, so that a command sees its value as
    // a step of its own.
    void FinishEdits();

    CParticleDoc& m_doc;
    RecentFileList& m_recentFiles;
    DocumentCommands* m_pCommands = nullptr;
    MapCommands m_mapCommands{m_doc, this};  // Copy Brushes, Into Map
    TestInGameCommand m_testInGame{m_doc, this};
    CParticleViewFrame* m_pView = nullptr;  // owned by its container
    QUndoStack* m_pUndoStack = nullptr;
    QWidget* m_pViewContainer = nullptr;
    bool m_bFirstFrameDrawn = false;
    QToolBar* m_pToolBar = nullptr;
    PlaybackBar* m_pPlaybackBar = nullptr;
    QMenu* m_pFileMenu = nullptr;
    QAction* m_pRecentSeparator = nullptr;  // the separator before Exit
    QList<QAction*> m_recentActions;
    QLabel* m_pMessagePane = nullptr;
    QLabel* m_pTextureNotice = nullptr;  // above the preview: what the Game View cannot show
    QWidget* m_pNoticeBar = nullptr;     // the notice and its button
    QPushButton* m_pNoticeButton = nullptr;
    QLabel* m_pTexturePane = nullptr;  // what the Game View cannot show
    QLabel* m_pCameraPane = nullptr;   // the camera as the game names it
    QLabel* m_pIndicators[3] = {};
    std::map<int, QAction*> m_actions;
    GameCheckWindow* m_pGameCheck = nullptr;
    EffectPanel* m_pPanel = nullptr;
    TemplateGallery* m_pGallery = nullptr;
    QString m_templateFolder;
    QString m_userTemplateFolder;
    QuickStartWindow* m_pQuickStart = nullptr;
    ShortcutsWindow* m_pShortcuts = nullptr;
    // The layer the sheet, the panel and the layer commands work on.
    std::size_t m_layer = 0;
    vexlume::ChangeSubscription m_changes;
};
