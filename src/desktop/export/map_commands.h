#pragma once

#include <functional>

#include <QString>

class EffectDocument;
class QWidget;

// Edit > Copy Brushes and File > Export > Into Map...: the effect's brushes
// as one group, on the clipboard as map text (in the format chosen for the
// prefab) or put into a map file (in the map's own format, run as every
// export is: ExportCommands::RunExport), the emitter at the point last
// typed for Into Map (the map's origin until then). A failure is shown in a
// stop box; the document and the map stay as they were.
class MapCommands {
public:
    MapCommands(const EffectDocument& doc, QWidget* window) : m_doc(doc), m_window(window) {}

    void OnCopyBrushes();
    void OnExportIntoMap();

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
