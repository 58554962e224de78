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
#include "desktop/launch/settings.h"
#include "desktop/platform/ui_services.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/preview/preview_format.h"
#include "desktop/resources/app_icon.h"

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

CParticleApp::CParticleApp() = default;

CParticleApp::~CParticleApp() {
    CloseMainFrame();
    EndRenderingCheck();
}

// A check still running (on a start known good) is waited for while the
// toolkit's display it uses is open, and before its answer's receiver goes.
void CParticleApp::EndRenderingCheck() {
    m_pRenderingCheck.reset();
    m_pCheckAnswers.reset();
}

void CParticleApp::CloseMainFrame() { m_pMainFrame.reset(); }

CPropertiesCommand& CParticleApp::PropertiesCommand() { return m_pMainFrame->Properties(); }
PictureCommands& CParticleApp::PictureCommandsForTest() { return m_pMainFrame->Pictures(); }
ExportCommands& CParticleApp::ExportCommandsForTest() { return m_pMainFrame->Exports(); }

int CParticleApp::Run(const char* programName, const CEffectCommandLineInfo& cmdInfo) {
    m_pDocument = std::make_unique<CParticleDoc>();
    if (cmdInfo.IsExport()) return ProcessShellCommandExport(cmdInfo);
    m_recentFiles.ReadList();
    if (cmdInfo.m_nShellCommand == vexlume::CommandKind::Render) {
        m_bBatchMode = true;
        return RunRender(cmdInfo, programName, *m_pDocument, std::cerr);
    }

    if (const std::string platform = UnknownPlatform(cmdInfo.m_toolkitArguments);
        !platform.empty()) {
        std::cerr << vexlume::CommandLineRefusal(platform);
        return vexlume::kArgumentRefused;
    }
    std::string reason;
    HeldDisplay held;
    if (!CanReachWindowSystem(cmdInfo.m_toolkitArguments, reason, held)) {
        std::cerr << "vexlume: cannot start the editor: " << reason
                  << "; for an export without a window use -shader PATH or -prefab PATH.\n";
        return 1;
    }
    ToolkitArguments toolkit(programName, cmdInfo.m_toolkitArguments);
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
            QObject::connect(m_pMainFrame.get(), &CMainFrame::FirstFrameDrawn, &EndOnceDrawn);
        else
            QObject::connect(m_pMainFrame->View(), &QOpenGLWindow::frameSwapped, &EndOnceDrawn);
    }
    status = application.exec();
    m_recentFiles.WriteList();
    CloseMainFrame();
    EndRenderingCheck();
    return status;
}

// A command-line export never touches the window system: no window, no
// message box; failures go to standard error.
int CParticleApp::ProcessShellCommandExport(const CEffectCommandLineInfo& cmdInfo) {
    m_bBatchMode = true;
    return RunExportCommand(cmdInfo, *m_pDocument, m_recentFiles, std::cerr);
}

int CParticleApp::InitInstance(const CEffectCommandLineInfo& cmdInfo) {
    if (!m_pDocument) {
        m_recentFiles.ReadList();
        m_pDocument = std::make_unique<CParticleDoc>();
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
    m_pRenderingCheck = std::make_unique<BackgroundRenderingCheck>();
    if (check) {
        std::function<void()> answered;
        if (knownGood) {
            m_pCheckAnswers = std::make_unique<QObject>();
            answered = [this, answers = m_pCheckAnswers.get(), glx, server] {
                QMetaObject::invokeMethod(
                    answers, [this, glx, server] { OnRenderingAnswer(glx, server); },
                    Qt::QueuedConnection);
            };
        }
        m_pRenderingCheck->Start(check, answered);
    }
    m_pMainFrame = std::make_unique<CMainFrame>(*m_pDocument, m_recentFiles, m_bBatchMode);
    if (!m_templateFolder.isEmpty()) m_pMainFrame->SetTemplateFolder(m_templateFolder);
    m_pMainFrame->setWindowIcon(AppIcon());
    if (knownGood) {
        m_pMainFrame->View()->HoldFrames();
    } else {
        bool canRender = false;
        if (m_pRenderingCheck->Started())
            // Should GLX fail, the toolkit may still reach OpenGL another way
            // (EGL): its own check then decides.
            canRender = m_pRenderingCheck->Result() || (glx && CanCreateRenderingContext());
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
        const QString path = QFile::decodeName(QByteArray::fromStdString(cmdInfo.m_strFileName));
        if (!m_pMainFrame->Commands().OpenDocumentFile(path)) {
            CloseMainFrame();
            return 1;
        }
    } else {
        m_pDocument->OnNewDocument();
    }

    m_pMainFrame->show();
    m_pMainFrame->setAcceptDrops(true);
    // A start without an effect named is welcomed by the ready effects: the
    // first start, and every one after while the gallery's "Show at start"
    // stays ticked.
    if (!cmdInfo.OpensEffect() && Settings::ShowTemplatesAtStart())
        m_pMainFrame->OpenTemplatesAfterFirstFrame();
    // Only now: the start-up effect comes from the generator's start state.
    m_pDocument->SeedGenerator(static_cast<std::uint32_t>(std::time(nullptr)));
    return 0;
}

void CParticleApp::OnRenderingAnswer(bool glx, const std::string& server) {
    if (!m_pMainFrame) return;
    // As the first check of a start would have it: no window without
    // OpenGL, and the user told.
    if (!m_pRenderingCheck->Result() && !(glx && CanCreateRenderingContext())) {
        Settings::SetRenderingCheck({});
        UiServices::Instance().Message(nullptr, "Failed to create empty document.",
                                       UiServices::Icon::Warning);
        QCoreApplication::exit(3);
        return;
    }
    RememberRendering(server);
    m_pMainFrame->View()->ReleaseFrames();
}

// What the check that passed holds for, written only when it changed.
void CParticleApp::RememberRendering(const std::string& server) {
    const QString record = QString::fromStdString(
        rendering_record::Make(server, rendering_record::LoadedLibraries(), environ));
    if (record != Settings::RenderingCheck()) Settings::SetRenderingCheck(record);
}
