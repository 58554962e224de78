/*
 * Handles the two preview export commands, one picture or an animation, both drawn offscreen with
 * the current view's settings. OnExportPicture renders at the view's clock time and writes one
 * PNG. OnExportAnimation fills the dialog from the document and the view, asks for a file name
 * that fits the chosen format, and builds an AnimationJob. It runs ExportAnimation under a delayed
 * progress dialog. Both commands report a failure in a message box and a success through the
 * status reporter when one is set.
 */
#include "desktop/animation/picture_commands.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <algorithm>

#include "core/document/particle_doc.h"
#include "core/export/frame_names.h"
#include "core/io/file_exception.h"
#include "core/io/file_writer.h"
#include "core/io/full_path.h"
#include "desktop/animation/animation_export.h"
#include "desktop/platform/file_names.h"
#include "desktop/platform/progress_dialog.h"
#include "desktop/platform/ui_services.h"
#include "desktop/preview/offscreen_preview.h"
#include "desktop/preview/particle_view_frame.h"

// A name without a frame-number pattern gets %04d before its suffix, adding png when it has none.
QString FramePattern(const QString& chosen) {
    int width = 0;
    std::size_t length = 0;
    if (vexlume::FrameNumberPattern(ToPath(chosen), width, length) != std::string::npos)
        return chosen;
    const QFileInfo info(chosen);
    const QString suffix = info.suffix().isEmpty() ? QString("png") : info.suffix();
    // For example, /out/fire.png and /out/fire both become /out/fire%04d.png, and a.b.png keeps
    // its base a.b.
    return info.path() + "/" + info.completeBaseName() + "%04d." + suffix;
}

PreviewSettings PictureCommands::CurrentSettings() const {
    PreviewSettings settings;
    // At least 1 pixel each way, even if the view has no size yet.
    settings.width = std::max(1, m_view.viewWidth);
    settings.height = std::max(1, m_view.viewHeight);
    settings.camera = m_view.Camera();
    settings.gameView = m_view.GameView();
    settings.gameFolders = m_view.Painter().GameFolders();
    settings.picmip = m_view.Painter().Picmip();
    return settings;
}

void PictureCommands::OnExportPicture() {
    const QString path = UiServices::Instance().GetSaveFileName(
        m_window, {"PNG Pictures (*.png)", "All files (*.*)"}, "png",
        SuggestedFileName(m_doc.GetEffect(), "png"), QString(), "Export Picture");
    if (path.isEmpty()) return;
    const PreviewSettings settings = CurrentSettings();
    OffscreenPreview preview(settings);
    // A preview that cannot start gives a null image, handled below with the preview's reason.
    const QImage image = preview.Ok() ? preview.Render(m_doc, m_view.Clock().Time()) : QImage();
    if (image.isNull()) {
        UiServices::Instance().Message(
            m_window, "The picture cannot be drawn: " + QString::fromStdString(preview.Problem()),
            UiServices::Icon::Stop);
        return;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    try {
        // Written only after the PNG is encoded in memory, so an unwritable path leaves any old
        // file alone.
        vexlume::FileWriter file(vexlume::FullPath(ToPath(path)),
                                 vexlume::FileWriter::WriteErrors::FromSystem,
                                 vexlume::FileWriter::Durability::Plain);
        file.Write(png.constData(), static_cast<std::size_t>(png.size()));
        file.Commit();
    } catch (const FileException& e) {
        UiServices::Instance().Message(
            m_window, QFile::decodeName(QByteArray::fromStdString(e.GetErrorMessage())),
            UiServices::Icon::Stop);
        return;
    }
    if (m_statusReporter)
        m_statusReporter(QString("Wrote a picture of %1x%2 pixels at %3 s to %4.")
                             .arg(settings.width)
                             .arg(settings.height)
                             .arg(static_cast<double>(m_view.Clock().Time()), 0, 'f', 3)
                             .arg(path));
}

void PictureCommands::OnExportAnimation() {
    AnimationDlg::Choice initial;
    initial.start = m_view.Clock().Time();
    // Defaults the duration to the longest emitter life in any layer, clamped to 1 s to an hour,
    // so a 0.4 s effect gets 1.0 s.
    float longest = 0.0f;
    for (const vexlume::Layer& layer : m_doc.GetEffect().layers)
        for (const Particle& p : layer.particles) longest = std::max(longest, p.value[EmitLife]);
    initial.duration = std::clamp(static_cast<double>(longest), 1.0, 3600.0);
    const PreviewSettings settings = CurrentSettings();
    initial.width = settings.width;
    initial.height = settings.height;
    AnimationDlg dialog(m_window, initial);
    const bool accepted =
        m_dialogRunner ? m_dialogRunner(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted) return;
    const AnimationDlg::Choice choice = dialog.Chosen();
    QString path =
        choice.numberedFrames
            ? UiServices::Instance().GetSaveFileName(
                  m_window, {"PNG Pictures (*.png)", "All files (*.*)"}, "png",
                  SuggestedFileName(m_doc.GetEffect(), "png"), QString(), "Export Animation")
            : UiServices::Instance().GetSaveFileName(
                  m_window, {"WebP Pictures (*.webp)", "All files (*.*)"}, "webp",
                  SuggestedFileName(m_doc.GetEffect(), "webp"), QString(), "Export Animation");
    if (path.isEmpty()) return;
    // Turns the chosen name into a frame pattern, so a plain name such as fire.png gives numbered
    // frames.
    if (choice.numberedFrames) path = FramePattern(path);

    AnimationJob job;
    // Camera, game view, folders and picmip come from the view, while the size comes from the
    // dialog.
    job.settings = settings;
    job.settings.width = choice.width;
    job.settings.height = choice.height;
    job.start = static_cast<float>(choice.start);
    job.duration = static_cast<float>(choice.duration);
    job.fps = choice.fps;
    job.path = ToPath(path);
    job.numberedFrames = choice.numberedFrames;
    job.lossless = choice.lossless;
    job.quality = choice.quality;
    std::string problem;
    bool ok = false;
    {
        // The block closes the progress dialog before any message below is shown.
        DelayedProgressDialog progress(m_window, "Exporting the animation...", m_progressDelay);
        ok = ExportAnimation(
            m_doc, job,
            [&](int done, int total) {
                return progress.Report(static_cast<std::size_t>(done),
                                       static_cast<std::size_t>(total));
            },
            problem);
    }
    if (!ok) {
        // A cancel returns an empty problem, so it shows no message.
        if (!problem.empty())
            UiServices::Instance().Message(m_window, QString::fromStdString(problem),
                                           UiServices::Icon::Stop);
        return;
    }
    if (m_statusReporter)
        m_statusReporter(QString("Wrote an animation of %1 frames (%2 s at %3 frames a second) "
                                 "to %4.")
                             .arg(FrameCount(job))
                             .arg(choice.duration)
                             .arg(choice.fps)
                             .arg(path));
}
