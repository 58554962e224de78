#include "desktop/export/export_commands.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <memory>
#include <new>

#include "core/export/export_writers.h"
#include "core/export/game_names.h"
#include "core/model/particle_doc.h"
#include "core/platform/file_exception.h"
#include "desktop/export/export_shader_dlg.h"
#include "desktop/platform/settings.h"
#include "desktop/platform/ui_services.h"

namespace {

std::string ToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Shows an export's progress once it has run for a while, with Cancel; the
// window behind goes on (the preview animates) while it shows.
class DialogProgress final : public vexlume::ExportProgress {
public:
    DialogProgress(QWidget* window, int delay) : m_window(window), m_delay(delay) {
        m_clock.start();
    }
    bool Report(std::size_t done, std::size_t total) override {
        if (!m_dialog && m_clock.elapsed() >= m_delay) {
            m_dialog = std::make_unique<QProgressDialog>("Exporting the particles...", "Cancel", 0,
                                                         static_cast<int>(total), m_window);
            m_dialog->setObjectName("exportProgress");
            m_dialog->setWindowTitle("Vexlume");
            m_dialog->setWindowModality(Qt::WindowModal);
            m_dialog->setMinimumDuration(0);
            m_dialog->show();
        }
        if (!m_dialog) return true;
        m_dialog->setValue(static_cast<int>(done));
        QCoreApplication::processEvents();
        return !m_dialog->wasCanceled();
    }

private:
    QWidget* m_window;
    int m_delay;
    QElapsedTimer m_clock;
    std::unique_ptr<QProgressDialog> m_dialog;
};

}  // namespace

template <typename Write>
void ExportCommands::WriteReportingFailures(Write write) {
    try {
        write();
    } catch (const vexlume::ExportCancelled&) {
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
}

void ExportCommands::OnExportShader() {
    // A new dialog every time: the choice is not remembered.
    CExportShaderDlg dialog(m_window);
    const bool accepted =
        m_optionsRunner ? m_optionsRunner(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted) return;
    const QString path = UiServices::Instance().GetSaveFileName(
        m_window, {"Shader Files (*.shader)", "All files (*.*)"}, "shader", QString(),
        Settings::LastFolder(Settings::Folder::ShaderExport));
    if (path.isEmpty()) return;
    Settings::RememberFolderOf(Settings::Folder::ShaderExport, path);
    const bool workaround = dialog.m_bWorkaround;
    WriteReportingFailures([&] {
        DialogProgress progress(m_window, m_progressDelay);
        vexlume::ExportShaderFile(m_doc, ToPath(path), workaround, &progress);
    });
}

void ExportCommands::OnExportPrefab() {
    const QString path = UiServices::Instance().GetSaveFileName(
        m_window, {"Prefab Files (*.pfb)", "All files (*.*)"}, "pfb", QString(),
        Settings::LastFolder(Settings::Folder::PrefabExport));
    if (path.isEmpty()) return;
    Settings::RememberFolderOf(Settings::Folder::PrefabExport, path);
    WriteReportingFailures([&] {
        DialogProgress progress(m_window, m_progressDelay);
        vexlume::ExportPrefabFile(m_doc, ToPath(path), &progress);
    });
}
