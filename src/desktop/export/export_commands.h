#pragma once

#include <functional>

#include "core/export/command_kind.h"

class EffectDocument;
class ExportShaderDialog;
struct ExportDialogRow;
class QDialog;
class QString;
class QWidget;

// File > Export's entries: ask for the options and the file, then write
// the document as it is in memory, each export as its row says
// (desktop/export/export_dialogs.h). A failure is shown in a stop box; the
// document is never changed but for the effect's own export options,
// changed in the options dialog.
class ExportCommands {
public:
    ExportCommands(const EffectDocument& doc, QWidget* window) : m_doc(doc), m_window(window) {}

    // Runs the export of that kind: its options dialog, its file dialog,
    // the writing, and what the status bar says of it.
    void RunExport(vexlume::CommandKind kind);

    // Runs the shader's options dialog in place of its own modal loop, for
    // a test that answers it without blocking. Returns whether it was
    // accepted, with the dialog's choice filled in; empty: the dialog runs
    // as every other does.
    void SetOptionsRunner(std::function<bool(ExportShaderDialog&)> runner) {
        m_optionsRunner = std::move(runner);
    }
    // Where short news goes (the status bar): what was written.
    void SetStatusReporter(std::function<void(const QString&)> report) {
        m_statusReporter = std::move(report);
    }
    // How a change of the effect's kept export options is made (an undo
    // step); without one the option is used for this export only.
    void SetNoPicmipChanger(std::function<void(bool noPicmip)> change) {
        m_noPicmipChanger = std::move(change);
    }
    // How long an export runs before its progress shows, in milliseconds.
    void SetProgressDelay(int milliseconds) { m_progressDelay = milliseconds; }

private:
    bool RunOptions(QDialog& dialog);
    QString ChooseFile(const ExportDialogRow& row);
    // Writes as the row says; the failure, if any, shown. Whether it was
    // written.
    bool WriteReportingFailures(const ExportDialogRow& row, const std::function<void()>& write);

    const EffectDocument& m_doc;
    QWidget* m_window;
    std::function<bool(ExportShaderDialog&)> m_optionsRunner;
    int m_progressDelay = 500;
    std::function<void(const QString&)> m_statusReporter;
    std::function<void(bool)> m_noPicmipChanger;
};
