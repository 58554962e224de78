#pragma once

#include <functional>

class EffectDocument;
class ExportShaderDialog;
class QString;
class QWidget;

// File > Export > Shader... and Prefab...: ask for the options and the file,
// then write the document as it is in memory. A failure is shown in a stop
// box; the document is never changed.
class ExportCommands {
public:
    ExportCommands(const EffectDocument& doc, QWidget* window) : m_doc(doc), m_window(window) {}

    void OnExportShader();
    void OnExportPrefab();

    // Runs the options dialog in place of its own modal loop, for a test that
    // answers it without blocking. Returns whether it was accepted, with the
    // dialog's choice filled in; empty: the dialog runs as usual.
    void SetOptionsRunner(std::function<bool(ExportShaderDialog&)> runner) {
        m_optionsRunner = std::move(runner);
    }
    // Where short news goes (the status bar): the shader list updated or not.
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
    template <typename Write>
    bool WriteReportingFailures(Write write);

    const EffectDocument& m_doc;
    QWidget* m_window;
    std::function<bool(ExportShaderDialog&)> m_optionsRunner;
    int m_progressDelay = 500;
    std::function<void(const QString&)> m_statusReporter;
    std::function<void(bool)> m_noPicmipChanger;
};
