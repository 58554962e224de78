#include "desktop/export/export_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <new>

#include "core/document/particle_doc.h"
#include "core/engine/game_names.h"
#include "core/export/colour_images.h"
#include "core/export/export_formats.h"
#include "core/io/file_exception.h"
#include "core/writers/export_checks.h"
#include "core/writers/export_writers.h"
#include "core/writers/shader_list.h"
#include "desktop/export/export_prefab_dlg.h"
#include "desktop/export/export_shader_dlg.h"
#include "desktop/export/map_settings.h"
#include "desktop/platform/file_names.h"
#include "desktop/platform/progress_dialog.h"
#include "desktop/platform/ui_services.h"
#include "desktop/settings/settings.h"

template <typename Write>
bool ExportCommands::WriteReportingFailures(Write write) {
    try {
        write();
        return true;
    } catch (const vexlume::Cancelled&) {
        // Cancelled by the user: the target is as it was, nothing to say.
    } catch (const vexlume::UnreadableNameError& e) {
        UiServices::Instance().Message(m_window, QString::fromStdString(e.Message()),
                                       UiServices::Icon::Stop);
    } catch (const FileException& e) {
        UiServices::Instance().Message(
            m_window, QFile::decodeName(QByteArray::fromStdString(e.GetErrorMessage())),
            UiServices::Icon::Stop);
    } catch (const std::bad_alloc&) {
        UiServices::Instance().Message(m_window, "Out of memory.", UiServices::Icon::Warning);
    }
    return false;
}

namespace {

// "12 particles", "1 particle", or "12 particles of 2 layers" (the visible
// ones, which are written).
QString Particles(const vexlume::Effect& effect) {
    std::size_t count = 0;
    int layers = 0;
    for (const vexlume::Layer& layer : effect.layers) {
        if (layer.hidden) continue;
        count += layer.particles.size();
        ++layers;
    }
    QString text = count == 1 ? QString("1 particle") : QString("%1 particles").arg(count);
    if (layers > 1) text += QString(" of %1 layers").arg(layers);
    const int hidden = static_cast<int>(effect.layers.size()) - layers;
    if (hidden > 0)
        text += hidden == 1 ? QString(" (1 hidden layer left out)")
                            : QString(" (%1 hidden layers left out)").arg(hidden);
    return text;
}

}  // namespace

void ExportCommands::OnExportShader() {
    // A new dialog every time: the choice is not remembered.
    ExportShaderDialog dialog(m_window, m_doc.GetEffect().noPicmip);
    const bool accepted =
        m_optionsRunner ? m_optionsRunner(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted) return;
    // The option is the effect's, kept with it.
    if (dialog.noPicmip != m_doc.GetEffect().noPicmip && m_noPicmipChanger)
        m_noPicmipChanger(dialog.noPicmip);
    // The last folder exported to, or else the game's scripts folder.
    QString start = Settings::LastFolder(Settings::Folder::ShaderExport);
    if (start.isEmpty()) start = Settings::ShaderExportStartFolder();
    const vexlume::ExportFormat& format = *vexlume::FindExportFormat(vexlume::CommandKind::Shader);
    const QString path = UiServices::Instance().GetSaveFileName(
        m_window, {format.fileFilter, "All files (*.*)"}, format.extension,
        SuggestedFileName(m_doc.GetEffect(), format.extension), start,
        QString("Export %1").arg(format.name));
    if (path.isEmpty()) return;
    Settings::RememberFolderOf(Settings::Folder::ShaderExport, path);
    // The map compiler reads only the scripts its list names; a script
    // going into a folder with a list is added to it, so its name must be
    // one the compiler can read there. Refused before anything is written.
    if (QFileInfo(QFileInfo(path).absolutePath() + "/shaderlist.txt").isFile() &&
        QFileInfo(path).absoluteDir().dirName() == "scripts") {
        if (auto problem = vexlume::CheckShaderListName(ToPath(path))) {
            UiServices::Instance().Message(m_window, QString::fromStdString(*problem),
                                           UiServices::Icon::Stop);
            return;
        }
    }
    const bool workaround = dialog.workaround;
    vexlume::ColourImagesWritten images;
    const bool written = WriteReportingFailures([&] {
        DelayedProgressDialog progress(m_window, "Exporting the particles...", m_progressDelay);
        // Coloured layers read tinted copies of their texture, made from
        // the game folder's picture and written beside the script.
        images = vexlume::ExportShaderWithImages(
            m_doc.GetEffect(), ToPath(path), workaround, m_doc.FileSystemInUse(),
            Settings::GameFoldersToSearch(), &progress, dialog.noPicmip);
    });
    if (!written) return;
    QString news =
        QString("Wrote the shader script of %1 to %2.").arg(Particles(m_doc.GetEffect()), path);
    if (!images.images.empty()) {
        QStringList names;
        for (const std::string& image : images.images) names << QString::fromStdString(image);
        news += QString(
                    " The coloured layers read %1 of their own in %2 (%3 written now); "
                    "ship them with the map: %4.")
                    .arg(images.images.size() == 1 ? QString("1 image")
                                                   : QString("%1 images").arg(images.images.size()))
                    .arg(FromPath(images.folder))
                    .arg(images.written.size())
                    .arg(names.join(", "));
    }
    const vexlume::ShaderListUpdate list = vexlume::AddToShaderList(ToPath(path));
    const QString listPath = FromPath(list.listPath);
    if (list.outcome == vexlume::ShaderListUpdate::Added)
        news += QString(" Added %1 to %2.").arg(QFileInfo(path).completeBaseName(), listPath);
    if (list.outcome == vexlume::ShaderListUpdate::Failed)
        news += QString(" The shader list %1 could not be updated. %2")
                    .arg(listPath, FromPath(list.message));
    if (m_statusReporter) m_statusReporter(news);
}

void ExportCommands::OnExportPrefab() {
    // The brushes' format, as chosen last.
    ExportPrefabDialog dialog(m_window, map_settings::BrushFormat());
    if (UiServices::Instance().RunDialog(dialog) != QDialog::Accepted) return;
    map_settings::SetBrushFormat(dialog.format);
    const vexlume::ExportFormat& format = *vexlume::FindExportFormat(vexlume::CommandKind::Prefab);
    const QString path = UiServices::Instance().GetSaveFileName(
        m_window, {format.fileFilter, "All files (*.*)"}, format.extension,
        SuggestedFileName(m_doc.GetEffect(), format.extension),
        Settings::LastFolder(Settings::Folder::PrefabExport),
        QString("Export %1").arg(format.name));
    if (path.isEmpty()) return;
    Settings::RememberFolderOf(Settings::Folder::PrefabExport, path);
    const bool written = WriteReportingFailures([&] {
        DelayedProgressDialog progress(m_window, "Exporting the particles...", m_progressDelay);
        vexlume::ExportPrefab(m_doc.GetEffect(), ToPath(path), m_doc.FileSystemInUse(), &progress,
                              false, {}, {dialog.format, {}});
    });
    if (written && m_statusReporter)
        m_statusReporter(
            QString("Wrote the prefab of %1 to %2%3.")
                .arg(Particles(m_doc.GetEffect()), path,
                     dialog.format == vexlume::BrushFormat::Axial ? " in the axial form" : ""));
}
