#pragma once

#include <QMainWindow>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "core/document/effect_change.h"
#include "desktop/app/lock_keys.h"
#include "desktop/export/map_commands.h"
#include "desktop/gameroom/test_in_game_command.h"
#include "desktop/resources/command_ids.h"

class EffectDocument;
class PreviewFrame;
class SheetCommand;
class QUndoStack;
class DocumentCommands;
class EffectPanel;
class ExportCommands;
class GameCheckWindow;
class PictureCommands;
class PlaybackBar;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;
class QuickStartWindow;
class RecentFileList;
class ShortcutsWindow;
class TemplateGallery;
struct CommandRow;

// The main window: menu, toolbar along the top, the preview, and the status
// bar with its prompt pane and lock-key indicators.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(EffectDocument& doc, RecentFileList& recentFiles, bool batchMode);
    ~MainWindow() override;

    QAction* Action(CommandId commandId) const;
    PreviewFrame* View() const { return m_view; }
    TestInGameCommand& TestInGame() { return m_testInGame; }
    QUndoStack* UndoStack() const { return m_undoStack; }
    // The widget that holds the preview's window in the main window.
    QWidget* ViewContainer() const { return m_viewContainer; }
    DocumentCommands& Commands() const { return *m_commands; }
    QToolBar* ToolBar() const { return m_toolBar; }
    PlaybackBar* Playback() const { return m_playbackBar; }
    // Short news in the status bar's message pane, for a few seconds.
    void ShowStatus(const QString& text);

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
    TemplateGallery* Gallery() const { return m_gallery; }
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
    EffectPanel* Panel() const { return m_panel; }
    // The layer being edited (the panel's, the sheet's, the layer
    // commands').
    std::size_t CurrentLayer() const { return m_layer; }
    void SetCurrentLayer(std::size_t layer);
    GameCheckWindow* GameCheck() const { return m_gameCheck; }
    // View > Texture Detail: the players' reduction the Game View draws at.
    void SetTextureDetail(int picmip);
    // The level's menu entry checked and the Game View drawn at it, without
    // storing it.
    void ShowTextureDetail(int picmip);
    // Where the indicators learn the lock keys' state: the window system
    // unless a test hands in its own.
    void SetLockKeyQuery(std::function<LockKeyState()> query) { m_lockKeyQuery = std::move(query); }

    // The export and properties commands the window runs, for tests that
    // answer their dialogs.
    ExportCommands& Exports() { return *m_exports; }
    PictureCommands& Pictures() { return *m_pictures; }
    SheetCommand& Properties() { return *m_properties; }

    // The rows of the command table (desktop/app/command_row.h), a menu
    // each, written beside the menu's commands.
    static std::span<const CommandRow> FileCommands();
    static std::span<const CommandRow> EditCommands();
    static std::span<const CommandRow> ViewCommands();
    static std::span<const CommandRow> GameAndHelpCommands();

    // Runs a command as its row says (the panel's edit ended first where it
    // asks), if it can run now. Also for what runs a command from outside
    // its menu entry (a dropped file opens as File > Open does).
    void RunCommand(CommandId id, const std::function<void()>& command);
    // The row of a command in the table the window was built from (every id
    // has one).
    const CommandRow& RowOf(CommandId id) const;
    // Every command's enabled state brought up to date with the document
    // and the undo steps.
    void UpdateCommandStates();

signals:
    // The window's first frame is on the screen (the preview's follows).
    void FirstFrameDrawn();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The camera's keys, while the preview's container has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The commands, each run by its row of the command table
    // (desktop/app/command_row.h) and nowhere else: the rows stand in this
    // class's own functions, which reach them.
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnExportPicture();
    void OnExportAnimation();
    void OnAppExit();
    void OnUndo();
    void OnRedo();
    bool CanUndo() const;
    bool CanRedo() const;
    void OnEditProperties();
    void OnCopyBrushes();
    // Edit > Keep Particle Arrangement: stored with the effect as its check
    // mark now says; Edit > New Arrangement.
    void OnKeepArrangement();
    void OnNewArrangement();
    // Edit > Copy Layer and Paste Layer: the chosen layer through the
    // system's clipboard, into this effect or another editor's.
    void OnCopyLayer();
    void OnPasteLayer();
    void ShowToolbar(bool on);
    void ShowStatusBar(bool on);
    void ShowPlaybackBar(bool on);
    void ShowGameView(bool on);
    void OnDetailFull() { SetTextureDetail(0); }
    void OnDetailReduced() { SetTextureDetail(1); }
    void OnDetailLow() { SetTextureDetail(2); }
    void OnEffectPanel();
    void OnTestInGame();
    void OnAppAbout();
    bool Never() const { return false; }

    std::function<LockKeyState()> m_lockKeyQuery = QueryLockKeys;
    void CreatePreview(bool batchMode);
    void ConnectPreview();
    void CreatePanel();
    // The menus, and the keys, from the rows of the command table, which
    // the window keeps: every command it runs goes through its row.
    void CreateMenus(std::span<const CommandRow> rows);
    // The menu of a row ("&File>&Export"), made on first use after the
    // separator the row asks for.
    QMenu* MenuOf(const CommandRow& row, std::map<QString, QMenu*>& menus);
    void CreateEditCommands();
    void CreateViewCommands();
    void CreateExportCommands();
    void CreateToolBar();
    void CreatePlaybackBar();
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
    void RestoreView(bool withCamera);
    void CreateInertAccelerators();
    void RebuildRecentFiles();
    void ShowTitle();
    // Undo and Redo named by the step they take.
    void ShowUndoSteps();
    // What a change of the effect means for the window: the title, the
    // recent files, the playback bar, the commands' states.
    void OnEffectChange(const vexlume::EffectChange& change);

    EffectDocument& m_doc;
    RecentFileList& m_recentFiles;
    DocumentCommands* m_commands = nullptr;
    MapCommands m_mapCommands{m_doc, this};  // Copy Brushes
    TestInGameCommand m_testInGame{m_doc, this};
    PreviewFrame* m_view = nullptr;  // owned by its container
    QUndoStack* m_undoStack = nullptr;
    QWidget* m_viewContainer = nullptr;
    bool m_firstFrameDrawn = false;
    QToolBar* m_toolBar = nullptr;
    PlaybackBar* m_playbackBar = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentSeparator = nullptr;  // the separator before Exit
    QList<QAction*> m_recentActions;
    QLabel* m_messagePane = nullptr;
    QLabel* m_textureNotice = nullptr;  // above the preview: what the Game View cannot show
    QWidget* m_noticeBar = nullptr;     // the notice and its button
    QPushButton* m_noticeButton = nullptr;
    QLabel* m_texturePane = nullptr;  // what the Game View cannot show
    QLabel* m_cameraPane = nullptr;   // the camera as the game names it
    QLabel* m_indicators[3] = {};
    std::span<const CommandRow> m_rows;
    std::map<CommandId, QAction*> m_actions;
    std::unique_ptr<ExportCommands> m_exports;
    std::unique_ptr<PictureCommands> m_pictures;
    std::unique_ptr<SheetCommand> m_properties;
    GameCheckWindow* m_gameCheck = nullptr;
    EffectPanel* m_panel = nullptr;
    TemplateGallery* m_gallery = nullptr;
    QString m_templateFolder;
    QString m_userTemplateFolder;
    QuickStartWindow* m_quickStart = nullptr;
    ShortcutsWindow* m_shortcuts = nullptr;
    // The layer the sheet, the panel and the layer commands work on.
    std::size_t m_layer = 0;
    vexlume::ChangeSubscription m_changes;
};
