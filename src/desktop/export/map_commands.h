#pragma once

#include <functional>

#include <QString>

class EffectDocument;
class QWidget;

// Edit > Copy Brushes: the effect's brushes as one group, on the clipboard
// as map text (in the format chosen for the prefab), the emitter at the
// point last typed for Into Map (the map's origin until then; Into Map
// itself runs as every export does: ExportCommands::RunExport). A failure
// is shown in a stop box; the document stays as it was.
class MapCommands {
public:
    MapCommands(const EffectDocument& doc, QWidget* window) : m_doc(doc), m_window(window) {}

    void OnCopyBrushes();

    // Where short news goes (the status bar).
    void SetStatusReporter(std::function<void(const QString&)> report) {
        m_statusReporter = std::move(report);
    }

private:
    void Report(const QString& news) {
        if (m_statusReporter) m_statusReporter(news);
    }

    const EffectDocument& m_doc;
    QWidget* m_window;
    std::function<void(const QString&)> m_statusReporter;
};
