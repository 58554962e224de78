#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

#include "core/io/progress.h"

class QProgressDialog;
class QWidget;

// Shows a long piece of work's progress once it has run for a while, with
// Cancel; the window behind goes on (the preview animates) while it shows.
class DelayedProgressDialog final : public vexlume::Progress {
public:
    DelayedProgressDialog(QWidget* window, QString label, int delayMilliseconds);
    ~DelayedProgressDialog() override;

    bool Report(std::size_t done, std::size_t total) override;

private:
    QWidget* m_window;
    QString m_label;
    int m_delay;
    QElapsedTimer m_clock;
    std::unique_ptr<QProgressDialog> m_dialog;
};
