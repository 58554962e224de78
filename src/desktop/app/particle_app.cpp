#include "desktop/app/particle_app.h"

#include <unistd.h>
#include <QApplication>
#include <QFile>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QStatusBar>
#include <QSurfaceFormat>
#include <ctime>
#include <iostream>

#include "core/export/batch_export.h"
#include "desktop/app/display_check.h"
#include "desktop/app/document_commands.h"
#include "desktop/app/main_frame.h"
#include "desktop/app/render_command.h"
#include "desktop/app/rendering_check.h"
#include "desktop/app/rendering_record.h"
#include "desktop/app/toolkit_arguments.h"
#include "desktop/launch/export_command.h"
#include "desktop/platform/ui_services.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/preview/preview_format.h"
#include "desktop/resources/app_icon.h"
#include "desktop/settings/settings.h"

namespace {

bool CanCreateRenderingContext() {
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    context.setFormat(QSurfaceFormat::defaultFormat());
    return context.create() && context.makeCurrent(&surface);
}

// The toolkit makes its OpenGL contexts through GLX on X11 unless told to
// use EGL.
bool GlxIsTheToolkitsChoice() {
    if (QGuiApplication::platformName() != "xcb") return false;
    const QByteArray integration = qgetenv("QT_XCB_GL_INTEGRATION");
    return integration.isEmpty() || integration == "xcb_glx";
}

}  // namespace

EditorApp::EditorApp() = default;

EditorApp::~EditorApp() {
    CloseMainFrame();
    EndRenderingCheck();
}

// A check still running (on a start known good) is waited for while the
// toolkit's display it uses is open, and before its answer's receiver goes.
void EditorApp::EndRenderingCheck() {
    m_renderingCheck.reset();
    m_checkAnswers.reset();
}

void EditorApp::CloseMainFrame() { m_mainFrame.reset(); }

SheetCommand& EditorApp::PropertiesCommand() { return m_mainFrame->Properties(); }
PictureCommands& EditorApp::PictureCommandsForTest() { return m_mainFrame->Pictures(); }
ExportCommands& EditorApp::ExportCommandsForTest() { return m_mainFrame->Exports(); }

int EditorApp::Run(const char* programName, const CommandLineInfo& cmdInfo) {
    m_document = std::make_unique<EffectDocument>();
    if (cmdInfo.IsExport()) return ProcessShellCommandExport(cmdInfo);
    m_recentFiles.ReadList();
    if (cmdInfo.shellCommand == vexlume::CommandKind::Render) {
        batchMode = true;
        return RunRender(cmdInfo, programName, *m_document, std::cerr);
    }

    if (const std::string platform = UnknownPlatform(cmdInfo.toolkitArguments); !platform.empty()) {
        std::cerr << vexlume::CommandLineRefusal(platform);
        return vexlume::kArgumentRefused;
    }
    std::string reason;
    HeldDisplay held;
    if (!CanReachWindowSystem(cmdInfo.toolkitArguments, reason, held)) {
        std::cerr << "vexlume: cannot start the editor: " << reason
                  << "; for an export without a window use -shader PATH or -prefab PATH.\n";
        return 1;
    }
    ToolkitArguments toolkit(programName, cmdInfo.toolkitArguments);
    RequestPreviewFormat();
    QApplication application(toolkit.Argc(), toolkit.Argv());
    held.Close();  // the toolkit has its own connection now
    QApplication::setApplicationName("Vexlume");
    QApplication::setOrganizationName("Tandrel");
    int status = InitInstance(cmdInfo);
    if (status != 0) {
        EndRenderingCheck();
        return status;
    }
    // For timing the start from outside, as a user meets it: the editor
    // ends once the preview's first frame is on the screen, or with
    // "window" its window's first frame.
    if (qEnvironmentVariableIsSet("VEXLUME_QUIT_AFTER_FIRST_FRAME")) {
        if (qgetenv("VEXLUME_QUIT_AFTER_FIRST_FRAME") == "window")
            QObject::connect(m_mainFrame.get(), &MainWindow::FirstFrameDrawn, &EndOnceDrawn);
        else
            QObject::connect(m_mainFrame->View(), &QOpenGLWindow::frameSwapped, &EndOnceDrawn);
    }
    status = application.exec();
    m_recentFiles.WriteList();
    CloseMainFrame();
    EndRenderingCheck();
    return status;
}

// A command-line export never touches the window system: no window, no
// message box; failures go to standard error.
int EditorApp::ProcessShellCommandExport(const CommandLineInfo& cmdInfo) {
    batchMode = true;
    return RunExportCommand(cmdInfo, *m_document, m_recentFiles, std::cerr);
}

int EditorApp::InitInstance(const CommandLineInfo& cmdInfo) {
    if (!m_document) {
        m_recentFiles.ReadList();
        m_document = std::make_unique<EffectDocument>();
    }
    // The renderer (the slowest part of the start) loads on a thread of its
    // own while the main window is built; the window is shown only once an
    // OpenGL context is known to work, and without one there is no window.
    // A start on the set-up of the last check that passed shows its window
    // at once instead: the check is made all the same, and the preview
    // waits for it.
    std::function<bool()> check = m_contextCheck;
    std::string server = m_displayServer ? m_displayServer() : std::string();
    bool glx = false;
    if (!check && GlxIsTheToolkitsChoice()) {
        if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
            check = BackgroundRenderingCheck::OnDisplay(x11->display());
            server = rendering_record::ServerOf(x11->display());
            glx = true;
        }
    }
    const bool knownGood =
        check && !server.empty() &&
        rendering_record::Holds(Settings::RenderingCheck().toStdString(), server, environ);
    m_renderingCheck = std::make_unique<BackgroundRenderingCheck>();
    if (check) {
        std::function<void()> answered;
        if (knownGood) {
            m_checkAnswers = std::make_unique<QObject>();
            answered = [this, answers = m_checkAnswers.get(), glx, server] {
                QMetaObject::invokeMethod(
                    answers, [this, glx, server] { OnRenderingAnswer(glx, server); },
                    Qt::QueuedConnection);
            };
        }
        m_renderingCheck->Start(check, answered);
    }
    m_mainFrame = std::make_unique<MainWindow>(*m_document, m_recentFiles, batchMode);
    if (!m_templateFolder.isEmpty()) m_mainFrame->SetTemplateFolder(m_templateFolder);
    m_mainFrame->setWindowIcon(AppIcon());
    if (knownGood) {
        m_mainFrame->View()->HoldFrames();
    } else {
        bool canRender = false;
        if (m_renderingCheck->Started())
            // Should GLX fail, the toolkit may still reach OpenGL another way
            // (EGL): its own check then decides.
            canRender = m_renderingCheck->Result() || (glx && CanCreateRenderingContext());
        else
            canRender = CanCreateRenderingContext();
        if (!canRender) {
            if (!server.empty()) Settings::SetRenderingCheck({});
            CloseMainFrame();
            UiServices::Instance().Message(nullptr, "Failed to create empty document.",
                                           UiServices::Icon::Warning);
            return 3;
        }
        if (!server.empty()) RememberRendering(server);
    }

    if (cmdInfo.OpensEffect()) {
        const QString path = QFile::decodeName(QByteArray::fromStdString(cmdInfo.fileName));
        if (!m_mainFrame->Commands().OpenDocumentFile(path)) {
            CloseMainFrame();
            return 1;
        }
    } else {
        m_document->OnNewDocument();
    }

    m_mainFrame->show();
    m_mainFrame->setAcceptDrops(true);
    // A start without an effect named is welcomed by the ready effects: the
    // first start, and every one after while the gallery's "Show at start"
    // stays ticked.
    if (!cmdInfo.OpensEffect() && Settings::ShowTemplatesAtStart())
        m_mainFrame->OpenTemplatesAfterFirstFrame();
    // Only now: the start-up effect comes from the generator's start state.
    m_document->SeedGenerator(static_cast<std::uint32_t>(std::time(nullptr)));
    return 0;
}

void EditorApp::OnRenderingAnswer(bool glx, const std::string& server) {
    if (!m_mainFrame) return;
    // As the first check of a start would have it: no window without
    // OpenGL, and the user told.
    if (!m_renderingCheck->Result() && !(glx && CanCreateRenderingContext())) {
        Settings::SetRenderingCheck({});
        UiServices::Instance().Message(nullptr, "Failed to create empty document.",
                                       UiServices::Icon::Warning);
        QCoreApplication::exit(3);
        return;
    }
    RememberRendering(server);
    m_mainFrame->View()->ReleaseFrames();
}

// What the check that passed holds for, written only when it changed.
void EditorApp::RememberRendering(const std::string& server) {
    const QString record = QString::fromStdString(
        rendering_record::Make(server, rendering_record::LoadedLibraries(), environ));
    if (record != Settings::RenderingCheck()) Settings::SetRenderingCheck(record);
}
