#include "desktop/export/map_commands.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <new>

#include "core/document/particle_doc.h"
#include "core/export/export_formats.h"
#include "core/intomap/effect_group.h"
#include "core/intomap/into_map.h"
#include "core/io/file_exception.h"
#include "core/writers/export_checks.h"
#include "desktop/export/into_map_dlg.h"
#include "desktop/export/map_settings.h"
#include "desktop/platform/file_names.h"
#include "desktop/platform/ui_services.h"

namespace {

constexpr const char* kRadiantClippings = "RADIANT_CLIPPINGS";

QString PointText(const std::array<double, 3>& at) {
    // As typed: 0.1 said as 0.1, not as the 17 digits of its double.
    constexpr int kShortest = QLocale::FloatingPointShortest;
    return QString("%1 %2 %3")
        .arg(at[0], 0, 'g', kShortest)
        .arg(at[1], 0, 'g', kShortest)
        .arg(at[2], 0, 'g', kShortest);
}

int BrushCount(const vexlume::Effect& effect) {
    std::size_t count = 0;
    for (const vexlume::Layer& layer : effect.layers)
        if (!layer.hidden) count += layer.particles.size();
    return static_cast<int>(count);
}

QString Brushes(const vexlume::Effect& effect) {
    const int count = BrushCount(effect);
    return count == 1 ? QString("1 brush") : QString("%1 brushes").arg(count);
}

}  // namespace

void MapCommands::OnCopyBrushes() {
    const vexlume::BrushFormat format = map_settings::BrushFormat();
    const std::array<double, 3> at = map_settings::EmitterOrigin();
    const double emitter[3] = {at[0], at[1], at[2]};
    std::string text;
    try {
        text = vexlume::EffectGroupText(m_doc.GetEffect(),
                                        vexlume::BrushPlacement::EmitterAt(format, emitter));
    } catch (const vexlume::UnreadableNameError& e) {
        UiServices::Instance().Message(m_window, QString::fromStdString(e.Message()),
                                       UiServices::Icon::Stop);
        return;
    } catch (const std::bad_alloc&) {
        UiServices::Instance().Message(m_window, "Out of memory.", UiServices::Icon::Warning);
        return;
    }
    // As text, and in the form GtkRadiant 1.5 and NetRadiant paste brushes
    // from: they ask the clipboard for their own "RADIANT_CLIPPINGS" target
    // (the map text itself) and take nothing else.
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    data->setData(kRadiantClippings, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    QGuiApplication::clipboard()->setMimeData(data);
    Report(QString("Copied %1 (%2) to the clipboard as one group, the emitter at %3: paste it "
                   "into a map of the same brush format.")
               .arg(Brushes(m_doc.GetEffect()),
                    QString::fromUtf8(vexlume::BrushFormatName(format).data()), PointText(at)));
}

void MapCommands::OnExportIntoMap() {
    IntoMapDialog dialog(m_window, map_settings::EmitterOrigin());
    if (UiServices::Instance().RunDialog(dialog) != QDialog::Accepted) return;
    map_settings::SetEmitterOrigin(dialog.origin);
    const QString path = UiServices::Instance().GetOpenFileName(
        m_window,
        {vexlume::FindExportFormat(vexlume::CommandKind::Into)->fileFilter, "All files (*.*)"},
        map_settings::MapFolder());
    if (path.isEmpty()) return;
    map_settings::RememberMapFolderOf(path);
    const double emitter[3] = {dialog.origin[0], dialog.origin[1], dialog.origin[2]};
    auto stop = [this](const QString& text) {
        UiServices::Instance().Message(m_window, text, UiServices::Icon::Stop);
    };
    try {
        const vexlume::IntoMapResult result = vexlume::PlaceIntoMap(
            m_doc.GetEffect(), ToPath(path), emitter, m_doc.FileSystemInUse(), {}, false);
        QString news = QString("%1 %2 (%3) in %4, the emitter at %5.")
                           .arg(result.replaced ? "Replaced the effect's group with"
                                                : "Put the effect's group of",
                                Brushes(m_doc.GetEffect()),
                                QString::fromUtf8(vexlume::BrushFormatName(result.format).data()),
                                path, PointText(dialog.origin));
        if (result.formatChosen) news += " The map had no brush to tell its format.";
        Report(news);
    } catch (const vexlume::MapRefusedError& e) {
        stop(QFile::decodeName(QByteArray::fromStdString(e.Message())));
    } catch (const vexlume::UnreadableNameError& e) {
        stop(QString::fromStdString(e.Message()));
    } catch (const FileException& e) {
        stop(QFile::decodeName(QByteArray::fromStdString(e.GetErrorMessage())) +
             " The map was left as it was.");
    } catch (const std::bad_alloc&) {
        UiServices::Instance().Message(m_window, "Out of memory. The map was left as it was.",
                                       UiServices::Icon::Warning);
    }
}
