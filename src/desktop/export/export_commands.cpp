/*
 * Runs one export from start to end. `RunExport` finds the kind's row, runs its options dialog
 * through `RunOptions`, and passes a changed `noPicmip` back to the effect. It then asks
 * `ChooseFile` for the target, checks the row's refusal, and writes inside
 * `WriteReportingFailures`. A cancel or refusal at any step returns early with nothing written. A
 * failure while writing becomes one message box, and only a finished write sends its news to the
 * status reporter.
 */
#include "desktop/export/export_commands.h"

#include <QDialog>
#include <QFile>
#include <memory>
#include <new>
#include <optional>

#include "core/document/particle_doc.h"
#include "core/export/export_formats.h"
#include "core/intomap/into_map.h"
#include "core/io/file_exception.h"
#include "core/io/progress.h"
#include "core/writers/export_checks.h"
#include "desktop/export/export_dialogs.h"
#include "desktop/export/export_shader_dlg.h"
#include "desktop/platform/file_names.h"
#include "desktop/platform/progress_dialog.h"
#include "desktop/platform/ui_services.h"
#include "desktop/settings/settings.h"

// A cancel returns false without a word. The map, name and file errors each show a stop box.
// Running out of memory shows a warning instead. The row's `failureNote`, such as Into Map's " The
// map was left as it was.", is added only to file and memory failures. Any other exception passes
// on to the caller.
bool ExportCommands::WriteReportingFailures(const ExportDialogRow& row,
                                            const std::function<void()>& write) {
    auto stop = [this](const QString& text) {
        UiServices::Instance().Message(m_window, text, UiServices::Icon::Stop);
    };
    try {
        write();
        return true;
    } catch (const vexlume::Cancelled&) {
        // Cancelled by the user: the target is as it was, nothing to say.
    } catch (const vexlume::MapRefusedError& e) {
        stop(QFile::decodeName(QByteArray::fromStdString(e.Message())));
    } catch (const vexlume::UnreadableNameError& e) {
        stop(QString::fromStdString(e.Message()));
    } catch (const FileException& e) {
        stop(QFile::decodeName(QByteArray::fromStdString(e.GetErrorMessage())) + row.failureNote);
    } catch (const std::bad_alloc&) {
        UiServices::Instance().Message(m_window, QString("Out of memory.") + row.failureNote,
                                       UiServices::Icon::Warning);
    }
    return false;
}

bool ExportCommands::RunOptions(QDialog& dialog) {
    // Only the shader dialog goes to the test's runner. Every other dialog, and the shader's too
    // when no runner is set, runs modally and counts as accepted only on `QDialog::Accepted`.
    if (m_optionsRunner)
        if (auto* shader = qobject_cast<ExportShaderDialog*>(&dialog))
            return m_optionsRunner(*shader);
    return UiServices::Instance().RunDialog(dialog) == QDialog::Accepted;
}

QString ExportCommands::ChooseFile(const ExportDialogRow& row) {
    const vexlume::ExportFormat& format = *vexlume::FindExportFormat(row.kind);
    // The folder of the last file of this export, or else the row's own.
    QString start = Settings::LastFolder(row.folderKey);
    if (start.isEmpty() && row.firstFolder != nullptr) start = row.firstFolder();
    const QStringList filters{format.fileFilter, "All files (*.*)"};
    // Into Map writes into a map that already exists, so it picks a file with an open dialog. The
    // other exports get a save dialog with a name suggested from the effect.
    const QString path = row.writesIntoFile
                             ? UiServices::Instance().GetOpenFileName(m_window, filters, start)
                             : UiServices::Instance().GetSaveFileName(
                                   m_window, filters, format.extension,
                                   SuggestedFileName(m_doc.GetEffect(), format.extension), start,
                                   QString("Export %1").arg(format.name));
    // The folder is stored only when a file was chosen, so a cancelled dialog keeps the last one.
    if (!path.isEmpty()) Settings::RememberFolderOf(row.folderKey, path);
    return path;
}

void ExportCommands::RunExport(vexlume::CommandKind kind) {
    const ExportDialogRow& row = *FindExportDialogRow(kind);
    vexlume::ExportRequest request;
    request.kind = kind;
    // The effect's own options, which its dialog may change.
    request.noPicmip = m_doc.GetEffect().noPicmip;
    // A row without `makeDialog` goes straight to the file dialog with the request as filled so
    // far.
    if (row.makeDialog != nullptr) {
        // A new dialog every time, started at the options kept.
        const std::unique_ptr<QDialog> dialog = row.makeDialog(m_window, m_doc.GetEffect());
        if (!RunOptions(*dialog)) return;
        row.takeOptions(*dialog, request);
    }
    // The option is the effect's, kept with it.
    if (request.noPicmip != m_doc.GetEffect().noPicmip && m_noPicmipChanger)
        m_noPicmipChanger(request.noPicmip);
    const QString path = ChooseFile(row);
    if (path.isEmpty()) return;
    if (row.refusal != nullptr) {
        const QString refused = row.refusal(path);
        if (!refused.isEmpty()) {
            UiServices::Instance().Message(m_window, refused, UiServices::Icon::Stop);
            return;
        }
    }
    request.output = ToPath(path);
    QString news;
    const bool written = WriteReportingFailures(row, [&] {
        // The progress dialog lives inside the lambda. It closes when the writer returns or
        // throws, before any failure message appears.
        std::optional<DelayedProgressDialog> progress;
        if (row.showsProgress)
            progress.emplace(m_window, "Exporting the particles...", m_progressDelay);
        news = row.write({m_doc, path, request, progress ? &*progress : nullptr});
    });
    if (written && m_statusReporter) m_statusReporter(news);
}
