#include "desktop/export/export_commands.h"

#include <QFile>
#include <QFileInfo>
#include <new>

#include "core/export/export_writers.h"
#include "core/export/game_names.h"
#include "core/export/shader_list.h"
#include "core/model/particle_doc.h"
#include "core/platform/file_exception.h"
#include "desktop/export/export_shader_dlg.h"
#include "desktop/platform/progress_dialog.h"
#include "desktop/platform/settings.h"
#include "desktop/platform/ui_services.h"

namespace {

std::string ToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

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
    } catch (const CFileException& e) {
        UiServices::Instance().Message(
            m_window, QFile::decodeName(QByteArray::fromStdString(e.GetErrorMessage())),
            UiServices::Icon::Stop);
    } catch (const std::bad_alloc&) {
        UiServices::Instance().Message(m_window, "Out of memory.", UiServices::Icon::Warning);
    }
    return false;
}

void ExportCommands::OnExportShader() {
    // A new dialog every time: the choice is not remembered.
    CExportShaderDlg dialog(m_window);
    const bool accepted =
        m_optionsRunner ? m_optionsRunner(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted) return;
    const QString path = UiServices::Instance().GetSaveFileName(
        m_window, {"Shader Files (*.shader)", "All files (*.*)"}, "shader", QString(),
        Settings::ShaderExportStartFolder());
    if (path.isEmpty()) return;
    Settings::RememberFolderOf(Settings::Folder::ShaderExport, path);
    const bool workaround = dialog.m_bWorkaround;
    const bool written = WriteReportingFailures([&] {
        DelayedProgressDialog progress(m_window, "Exporting the particles...", m_progressDelay);
        vexlume::ExportShaderFile(m_doc, ToPath(path), workaround, &progress);
    });
    if (!written) return;
    // The map compiler reads only the scripts its list names.
    const vexlume::ShaderListUpdate list = vexlume::AddToShaderList(ToPath(path));
    const QString listPath = QFile::decodeName(QByteArray::fromStdString(list.listPath));
    if (m_statusReporter && list.outcome == vexlume::ShaderListUpdate::Added)
        m_statusReporter(
            QString("Added %1 to %2.").arg(QFileInfo(path).completeBaseName(), listPath));
    if (m_statusReporter && list.outcome == vexlume::ShaderListUpdate::Failed)
        m_statusReporter(QString("The shader list %1 could not be updated. %2")
                             .arg(listPath, QString::fromStdString(list.message)));
}

void ExportCommands::OnExportPrefab() {
    const QString path = UiServices::Instance().GetSaveFileName(
        m_window, {"Prefab Files (*.pfb)", "All files (*.*)"}, "pfb", QString(),
        Settings::LastFolder(Settings::Folder::PrefabExport));
    if (path.isEmpty()) return;
    Settings::RememberFolderOf(Settings::Folder::PrefabExport, path);
    WriteReportingFailures([&] {
        DelayedProgressDialog progress(m_window, "Exporting the particles...", m_progressDelay);
        vexlume::ExportPrefabFile(m_doc, ToPath(path), &progress);
    });
}
