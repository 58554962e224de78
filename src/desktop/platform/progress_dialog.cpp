/*
 * Implements the Progress callback by showing a window-modal dialog only once the delay since
 * construction has passed; until then Report only answers true.
 */
#include "desktop/platform/progress_dialog.h"

#include <QCoreApplication>
#include <QProgressDialog>

DelayedProgressDialog::DelayedProgressDialog(QWidget* window, QString label, int delayMilliseconds)
    : m_window(window), m_label(std::move(label)), m_delay(delayMilliseconds) {
    m_clock.start();
}

DelayedProgressDialog::~DelayedProgressDialog() = default;

bool DelayedProgressDialog::Report(std::size_t done, std::size_t total) {
    if (!m_dialog && m_clock.elapsed() >= m_delay) {
        // The range is set from the total seen when the dialog opens.
        m_dialog = std::make_unique<QProgressDialog>(m_label, "Cancel", 0, static_cast<int>(total),
                                                     m_window);
        m_dialog->setObjectName("progress");
        m_dialog->setWindowTitle("Vexlume");
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->show();
    }
    if (!m_dialog) return true;
    m_dialog->setValue(static_cast<int>(done));
    // Runs pending events, so Cancel can be clicked and the window behind keeps painting between
    // reports.
    QCoreApplication::processEvents();
    // False tells the work to stop.
    return !m_dialog->wasCanceled();
}
