#include "desktop/app/render_command.h"

#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <csignal>

#include "core/export/batch_export.h"
#include "core/export/effect_command_line_info.h"
#include "core/model/particle_doc.h"
#include "core/platform/descriptor_sink.h"
#include "core/platform/file_exception.h"
#include "core/platform/file_writer.h"
#include "core/platform/full_path.h"
#include "core/platform/interrupt_cleanup.h"
#include "core/preview/camera.h"
#include "desktop/app/display_check.h"
#include "desktop/app/preview_format.h"
#include "desktop/app/toolkit_arguments.h"
#include "desktop/platform/settings.h"
#include "desktop/preview/game_textures.h"
#include "desktop/preview/preview_painter.h"

QImage RenderPreview(const CParticleDoc& doc, const CEffectCommandLineInfo& info,
                     const std::vector<std::string>& gameFolders, std::string& problem,
                     std::string& textureProblem) {
    QOffscreenSurface surface;
    surface.setFormat(QSurfaceFormat::defaultFormat());
    surface.create();
    QOpenGLContext context;
    context.setFormat(QSurfaceFormat::defaultFormat());
    if (!context.create() || !context.makeCurrent(&surface)) {
        problem = "no OpenGL context can be made";
        return {};
    }
    const int width = info.m_nRenderWidth;
    const int height = info.m_nRenderHeight;
    QImage image;
    {
        QOpenGLFramebufferObject target(width, height, QOpenGLFramebufferObject::NoAttachment,
                                        GL_TEXTURE_2D, GL_RGB8);
        if (!target.isValid() || !target.bind()) {
            problem = "no picture of that size can be drawn";
            context.doneCurrent();
            return {};
        }
        glViewport(0, 0, width, height);
        CCamera camera;
        camera.m_fYaw = info.m_fRenderYaw;
        camera.m_fPitch = info.m_fRenderPitch;
        camera.m_fFov = info.m_fRenderFov;
        TextureCache textures;
        PreviewPainter painter(textures);
        painter.SetGameView(!info.m_bRenderOutline);
        painter.SetGameFolders(gameFolders);
        PreviewPainter::InitializeGL();
        painter.Paint(camera, width, height, doc);
        if (painter.TexturePending()) {
            // A picture waits for its texture, unlike a frame of the window.
            textures.WaitForReadings();
            painter.Paint(camera, width, height, doc);
        }
        glFinish();
        image = QImage(width, height, QImage::Format_RGBA8888);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        textureProblem = painter.TextureProblem().toStdString();
        painter.ReleaseGL();
        target.release();
    }
    context.doneCurrent();
    // GL's rows go bottom up; the window shows no alpha.
    return image.mirrored().convertToFormat(QImage::Format_RGB888);
}

int RunRender(const CEffectCommandLineInfo& info, const char* programName, CParticleDoc& doc,
              std::ostream& err) {
    vexlume::InstallInterruptCleanup();
    if (info.m_strFileName.empty()) {
        err << "vexlume: No effect file was named on the command line.\n";
        return kOpenFailed;
    }
    std::string reason;
    if (!CanReachWindowSystem(info.m_toolkitArguments, reason)) {
        err << "vexlume: cannot render: " << reason
            << "; -render needs a display for its OpenGL context (xvfb-run gives one).\n";
        return kOpenFailed;
    }
    CDocument::Result opened = doc.OpenDocumentFile(info.m_strFileName);
    if (!opened.ok) {
        err << "vexlume: " << opened.message << '\n';
        return kOpenFailed;
    }
    doc.m_fTime = info.m_fRenderTime;

    ToolkitArguments toolkit(programName, info.m_toolkitArguments);
    RequestPreviewFormat();
    QGuiApplication application(toolkit.Argc(), toolkit.Argv());
    QGuiApplication::setApplicationName("Vexlume");
    QGuiApplication::setOrganizationName("Tandrel");

    const std::vector<std::string> folders =
        info.m_strGameDir.empty() ? Settings::GameFoldersToSearch()
                                  : Settings::GameFoldersToSearch(QFile::decodeName(
                                        QByteArray::fromStdString(info.m_strGameDir)));
    std::string problem;
    std::string textureProblem;
    const QImage image = RenderPreview(doc, info, folders, problem, textureProblem);
    if (image.isNull()) {
        err << "vexlume: cannot render: " << problem << ".\n";
        return kOpenFailed;
    }
    // The picture stands; what it could not show is said.
    if (!textureProblem.empty()) err << "vexlume: " << textureProblem << '\n';

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        err << "vexlume: File writing failed. " << writer.errorString().toStdString() << '\n';
        return kExportFailed;
    }
    try {
        if (info.m_strRenderFile == kStandardOutputPath) {
            std::signal(SIGPIPE, SIG_IGN);
            vexlume::DescriptorSink out(STDOUT_FILENO, "standard output");
            out.Write(std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
        } else {
            vexlume::FileWriter file(vexlume::FullPath(info.m_strRenderFile),
                                     vexlume::FileWriter::WriteErrors::FromSystem,
                                     vexlume::FileWriter::Durability::Plain);
            file.Write(png.constData(), static_cast<std::size_t>(png.size()));
            file.Commit();
        }
    } catch (const CFileException& e) {
        err << "vexlume: File writing failed. " << e.GetErrorMessage() << '\n';
        return kExportFailed;
    }
    return kExportWritten;
}
