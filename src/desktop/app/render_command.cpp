/*
 * Draws an effect into a PNG picture or an animation from the command line, with no window.
 * RunRender settles what it can before it starts the toolkit: that a file is named, that the
 * platform is known, that a single picture's name asks for PNG, and that the window system can be
 * reached. Only then does it open the document and build the QGuiApplication, which RenderPreview
 * and ExportAnimation need. RenderSettings turns the command line's size, camera and options into
 * the PreviewSettings that both the single picture and the animation job use. A single picture is
 * encoded in memory and then sent to standard output or to a file.
 */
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
#include "core/io/descriptor_sink.h"
#include "core/io/file_exception.h"
#include "core/io/file_writer.h"
#include "core/io/full_path.h"
#include "core/preview/camera.h"
#include "core/preview/framing.h"
#include "core/text/printable_text.h"
#include "desktop/animation/animation_export.h"
#include "desktop/app/display_check.h"
#include "desktop/app/toolkit_arguments.h"
#include "desktop/launch/check_command.h"
#include "desktop/preview/offscreen_preview.h"
#include "desktop/preview/preview_format.h"
#include "desktop/settings/settings.h"

// Only the extension of the last path part counts. A name with no dot, or with only a leading dot
// (".shot"), passes, so "dir.v2/shot" is accepted because the folder's dot is not looked at.
std::optional<std::string> PictureNameProblem(const std::string& path) {
    if (path == kStandardOutputPath) return std::nullopt;
    const std::string::size_type slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string::size_type dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    std::string extension = name.substr(dot + 1);
    // Only ASCII capitals are lowered, so "Shot.PNG" passes. The refusal quotes the extension as
    // it was typed: for "x.JPG" it says ".JPG".
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (extension == "png") return std::nullopt;
    return "-render writes one picture as PNG, but \"" + name + "\" asks for ." +
           name.substr(dot + 1) +
           ": name it NAME.png (an animated WebP or numbered frames need -duration).";
}

// When the preview's context cannot be made, only `problem` is set and `textureProblem` is left as
// it was. The texture problem is read after Render because it describes that frame.
QImage RenderPreview(const EffectDocument& doc, const CommandLineInfo& info,
                     const std::vector<std::string>& gameFolders, std::string& problem,
                     std::string& textureProblem) {
    OffscreenPreview preview(RenderSettings(info, doc, gameFolders));
    if (!preview.Ok()) {
        problem = preview.Problem();
        return {};
    }
    QImage image = preview.Render(doc, info.renderTime);
    textureProblem = preview.TextureProblem().toStdString();
    return image;
}

PreviewSettings RenderSettings(const CommandLineInfo& info, const EffectDocument& doc,
                               const std::vector<std::string>& gameFolders) {
    PreviewSettings settings;
    settings.width = info.renderWidth;
    settings.height = info.renderHeight;
    settings.camera.yaw = info.renderYaw;
    settings.camera.pitch = info.renderPitch;
    settings.camera.fov = info.renderFov;
    for (int k = 0; k < 3; ++k) settings.camera.centre[k] = info.renderCentre[k];
    // Framed as the window frames it, for the whole of the paths: every
    // frame of an animation shows the same stretch of space.
    if (info.renderFrame)
        vexlume::FrameCamera(settings.camera, settings.width, settings.height, doc.GetEffect());
    // The outline mode turns off the game view.
    settings.gameView = !info.renderOutline;
    settings.gameFolders = gameFolders;
    settings.picmip = info.renderPicmip;
    return settings;
}

int RunRender(const CommandLineInfo& info, const char* programName, EffectDocument& doc,
              std::ostream& err) {
    if (info.fileName.empty()) {
        err << "vexlume: No effect file was named on the command line.\n";
        return OpenFailed;
    }
    if (const std::string platform = UnknownPlatform(info.toolkitArguments); !platform.empty()) {
        err << vexlume::CommandLineRefusal(platform);
        return vexlume::kArgumentRefused;
    }
    // One picture is written as PNG: a name that asks for another format
    // (x.jpg) would hold bytes its viewers cannot read.
    if (!info.RendersAnimation()) {
        if (auto problem = PictureNameProblem(info.renderFile)) {
            err << "vexlume: " << vexlume::Printable(*problem) << '\n';
            return vexlume::kArgumentRefused;
        }
    }
    std::string reason;
    // Holds the connection that the check opened until the toolkit has its own; it is closed after
    // the QGuiApplication is built.
    HeldDisplay held;
    if (!CanReachWindowSystem(info.toolkitArguments, reason, held)) {
        err << "vexlume: cannot render: " << reason
            << "; -render needs a display for its OpenGL context (xvfb-run gives one).\n";
        return OpenFailed;
    }
    FileDocument::Result opened = doc.OpenDocumentFile(info.fileName);
    if (!opened.ok) {
        err << "vexlume: " << vexlume::Printable(opened.message) << '\n';
        // The message is printed first, and then out-of-memory becomes an exception instead of a
        // status.
        if (opened.outOfMemory) throw vexlume::OutOfMemorySaid();
        return OpenFailed;
    }
    // A note from opening is reported, but it does not stop the render.
    const std::string note = doc.TakeOpenNote();
    if (!note.empty()) err << "vexlume: " << vexlume::Printable(note) << '\n';

    ToolkitArguments toolkit(programName, info.toolkitArguments);
    // Asked for before the QGuiApplication is constructed.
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
        job.start = info.renderTime;
        job.duration = info.renderDuration;
        job.fps = info.renderFps;
        job.path = info.renderFile;
        job.numberedFrames = info.RendersNumberedFrames();
        job.lossless = info.renderQuality < 0;
        // A negative quality means lossless, and 90 is passed as the quality. For example, -1
        // gives lossless at 90, and 75 gives lossy at 75.
        job.quality = job.lossless ? 90 : info.renderQuality;
        std::string textureProblem;
        const bool written = ExportAnimation(doc, job, nullptr, problem, &textureProblem);
        // What the frames could not show is said, as for one picture.
        if (!textureProblem.empty())
            err << "vexlume: " << vexlume::Printable(textureProblem) << '\n';
        if (!written) {
            err << "vexlume: " << vexlume::Printable(problem) << '\n';
            // A problem that begins with "cannot render" gives the same status as a display that
            // cannot be reached; any other problem is an export failure. rfind at position 0 tests
            // for the prefix.
            return problem.rfind("cannot render", 0) == 0 ? OpenFailed : ExportFailed;
        }
        return ExportWritten;
    }
    std::string textureProblem;
    const QImage image = RenderPreview(doc, info, folders, problem, textureProblem);
    if (image.isNull()) {
        err << "vexlume: cannot render: " << problem << ".\n";
        return OpenFailed;
    }
    // The picture stands; what it could not show is said.
    if (!textureProblem.empty()) err << "vexlume: " << vexlume::Printable(textureProblem) << '\n';

    // Encoding into memory first means that a picture that cannot be encoded leaves no output
    // behind.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        err << "vexlume: File writing failed. " << writer.errorString().toStdString() << '\n';
        return ExportFailed;
    }
    try {
        if (info.renderFile == kStandardOutputPath) {
            vexlume::DescriptorSink out(STDOUT_FILENO, "standard output");
            out.Write(std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
        } else {
            vexlume::FileWriter file(vexlume::FullPath(info.renderFile),
                                     vexlume::FileWriter::WriteErrors::FromSystem,
                                     vexlume::FileWriter::Durability::Plain);
            file.Write(png.constData(), static_cast<std::size_t>(png.size()));
            // Called once the whole picture is written. A FileException from the write or the
            // commit is reported below as an export failure.
            file.Commit();
        }
    } catch (const FileException& e) {
        err << "vexlume: File writing failed. " << vexlume::Printable(e.GetErrorMessage()) << '\n';
        return ExportFailed;
    }
    return ExportWritten;
}
