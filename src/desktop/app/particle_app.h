#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "core/cli/effect_command_line_info.h"
#include "core/document/particle_doc.h"
#include "desktop/properties/properties_command.h"
#include "desktop/settings/recent_file_list.h"

class BackgroundRenderingCheck;
class MainWindow;
class QObject;
class ExportCommands;
class PictureCommands;

// The application: the settings store with its recent-file list, the one
// effect document, the main window, and the start-up command from the
// command line.
class EditorApp {
public:
    EditorApp();
    ~EditorApp();

    // Runs the program for a parsed command line and returns its exit status.
    // The toolkit sees the program's name and the line's toolkit options.
    int Run(const char* programName, const CommandLineInfo& cmdInfo);

    // The desktop start-up, once a QApplication exists: document, window,
    // the command line's document, then the window is shown, accepts dropped
    // files, and the generator is seeded. Returns 0 to enter the event loop,
    // or the exit status when the program must end.
    int InitInstance(const CommandLineInfo& cmdInfo);

    // Set while a command-line export runs: the preview then does no OpenGL
    // work at all. Never cleared.
    bool batchMode = false;

    EffectDocument& Document() { return *m_document; }
    SheetCommand& PropertiesCommand();
    RecentFileList& RecentFiles() { return m_recentFiles; }
    MainWindow* MainFrame() { return m_mainFrame.get(); }

    // Where the template gallery finds the ready effects: the installed ones
    // unless a test names another folder before InitInstance.
    void SetTemplateFolder(const QString& folder) { m_templateFolder = folder; }

    // Whether an OpenGL context for the preview can be made; a test hands in
    // its own answer before InitInstance. It runs on a thread of its own.
    void SetContextCheck(std::function<bool()> check) { m_contextCheck = std::move(check); }
    // The display's server as the record of a rendering check names it
    // (desktop/app/rendering_record.h); a test hands in its own, with its
    // check, before InitInstance. Without one, only the X display's is
    // known (no record is kept for any other).
    void SetDisplayServer(std::function<std::string()> server) {
        m_displayServer = std::move(server);
    }

    PictureCommands& PictureCommandsForTest();
    ExportCommands& ExportCommandsForTest();

private:
    int ProcessShellCommandExport(const CommandLineInfo& cmdInfo);
    void CloseMainFrame();
    void EndRenderingCheck();
    // The rendering check of a start that did not wait for it has answered.
    void OnRenderingAnswer(bool glx, const std::string& server);
    void RememberRendering(const std::string& server);

    RecentFileList m_recentFiles;
    std::function<bool()> m_contextCheck;
    std::function<std::string()> m_displayServer;
    QString m_templateFolder;
    std::unique_ptr<EffectDocument> m_document;
    std::unique_ptr<MainWindow> m_mainFrame;
    // Receives the answer of a check the start did not wait for; goes after
    // the check, whose thread is waited for first.
    std::unique_ptr<QObject> m_checkAnswers;
    std::unique_ptr<BackgroundRenderingCheck> m_renderingCheck;
};
