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

#include "core/cli/effect_command_line_info.h"
#include "core/document/particle_doc.h"
#include "core/export/batch_export.h"
#include "core/platform/descriptor_sink.h"
#include "core/platform/file_exception.h"
#include "core/platform/file_writer.h"
#include "core/platform/full_path.h"
#include "core/platform/printable_text.h"
#include "core/preview/camera.h"
#include "core/preview/framing.h"
#include "desktop/animation/animation_export.h"
#include "desktop/app/display_check.h"
#include "desktop/app/toolkit_arguments.h"
#include "desktop/launch/check_command.h"
#include "desktop/launch/settings.h"
#include "desktop/preview/offscreen_preview.h"
#include "desktop/preview/preview_format.h"

std::optional<std::string> PictureNameProblem(const std::string& path) {
    if (path == kStandardOutputPath) return std::nullopt;
    const std::string::size_type slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string::size_type dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    std::string extension = name.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (extension == "png") return std::nullopt;
    return "-render writes one picture as PNG, but \"" + name + "\" asks for ." +
           name.substr(dot + 1) +
           ": name it NAME.png (an animated WebP or numbered frames need -duration).";
}

QImage RenderPreview(const CParticleDoc& doc, const CEffectCommandLineInfo& info,
                     const std::vector<std::string>& gameFolders, std::string& problem,
                     std::string& textureProblem) {
    OffscreenPreview preview(RenderSettings(info, doc, gameFolders));
    if (!preview.Ok()) {
        problem = preview.Problem();
        return {};
    }
    QImage image = preview.Render(doc, info.m_fRenderTime);
    textureProblem = preview.TextureProblem().toStdString();
    return image;
}

PreviewSettings RenderSettings(const CEffectCommandLineInfo& info, const CParticleDoc& doc,
                               const std::vector<std::string>& gameFolders) {
    PreviewSettings settings;
    settings.width = info.m_nRenderWidth;
    settings.height = info.m_nRenderHeight;
    settings.camera.m_fYaw = info.m_fRenderYaw;
    settings.camera.m_fPitch = info.m_fRenderPitch;
    settings.camera.m_fFov = info.m_fRenderFov;
    for (int k = 0; k < 3; ++k) settings.camera.m_fCentre[k] = info.m_fRenderCentre[k];
    // Framed as the window frames it, for the whole of the paths: every
    // frame of an animation shows the same stretch of space.
    if (info.m_bRenderFrame)
        vexlume::FrameCamera(settings.camera, settings.width, settings.height, doc.GetEffect());
    settings.gameView = !info.m_bRenderOutline;
    settings.gameFolders = gameFolders;
    settings.picmip = info.m_nRenderPicmip;
    return settings;
}

int RunRender(const CEffectCommandLineInfo& info, const char* programName, CParticleDoc& doc,
              std::ostream& err) {
    if (info.m_strFileName.empty()) {
        err << "vexlume: No effect file was named on the command line.\n";
        return kOpenFailed;
    }
    if (const std::string platform = UnknownPlatform(info.m_toolkitArguments); !platform.empty()) {
        err << vexlume::CommandLineRefusal(platform);
        return vexlume::kArgumentRefused;
    }
    // One picture is written as PNG: a name that asks for another format
    // (x.jpg) would hold bytes its viewers cannot read.
    if (!info.RendersAnimation()) {
        if (auto problem = PictureNameProblem(info.m_strRenderFile)) {
            err << "vexlume: " << vexlume::Printable(*problem) << '\n';
            return vexlume::kArgumentRefused;
        }
    }
    std::string reason;
    HeldDisplay held;
    if (!CanReachWindowSystem(info.m_toolkitArguments, reason, held)) {
        err << "vexlume: cannot render: " << reason
            << "; -render needs a display for its OpenGL context (xvfb-run gives one).\n";
        return kOpenFailed;
    }
    CDocument::Result opened = doc.OpenDocumentFile(info.m_strFileName);
    if (!opened.ok) {
        err << "vexlume: " << vexlume::Printable(opened.message) << '\n';
        if (opened.outOfMemory) throw vexlume::OutOfMemorySaid();
        return kOpenFailed;
    }
    const std::string note = doc.TakeOpenNote();
    if (!note.empty()) err << "vexlume: " << vexlume::Printable(note) << '\n';

    ToolkitArguments toolkit(programName, info.m_toolkitArguments);
    RequestPreviewFormat();
    QGuiApplication application(toolkit.Argc(), toolkit.Argv());
    held.Close();  // the toolkit has its own connection now
    QGuiApplication::setApplicationName("Vexlume");
    QGuiApplication::setOrganizationName("Tandrel");

    const std::vector<std::string> folders = CommandGameFolders(info);
    std::string problem;
    if (info.RendersAnimation()) {
        AnimationJob job;
        job.settings = RenderSettings(info, doc, folders);
        job.start = info.m_fRenderTime;
        job.duration = info.m_fRenderDuration;
        job.fps = info.m_nRenderFps;
        job.path = info.m_strRenderFile;
        job.numberedFrames = info.RendersNumberedFrames();
        job.lossless = info.m_nRenderQuality < 0;
        job.quality = job.lossless ? 90 : info.m_nRenderQuality;
        std::string textureProblem;
        const bool written = ExportAnimation(doc, job, nullptr, problem, &textureProblem);
        // What the frames could not show is said, as for one picture.
        if (!textureProblem.empty())
            err << "vexlume: " << vexlume::Printable(textureProblem) << '\n';
        if (!written) {
            err << "vexlume: " << vexlume::Printable(problem) << '\n';
            return problem.rfind("cannot render", 0) == 0 ? kOpenFailed : kExportFailed;
        }
        return kExportWritten;
    }
    std::string textureProblem;
    const QImage image = RenderPreview(doc, info, folders, problem, textureProblem);
    if (image.isNull()) {
        err << "vexlume: cannot render: " << problem << ".\n";
        return kOpenFailed;
    }
    // The picture stands; what it could not show is said.
    if (!textureProblem.empty()) err << "vexlume: " << vexlume::Printable(textureProblem) << '\n';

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
        err << "vexlume: File writing failed. " << vexlume::Printable(e.GetErrorMessage()) << '\n';
        return kExportFailed;
    }
    return kExportWritten;
}
