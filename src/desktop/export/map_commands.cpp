/*
 * Copies the effect's brushes to the clipboard as one map group, using the brush format and
 * emitter point kept in the map settings. The group text is built first. A name error or an
 * allocation failure shows a message and returns before the clipboard is touched, so its old
 * content stays. On success the same bytes go in both as text and as a raw target, and the status
 * bar is told what was copied.
 */
#include "desktop/export/map_commands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <new>

#include "core/document/particle_doc.h"
#include "core/intomap/effect_group.h"
#include "core/writers/export_checks.h"
#include "desktop/export/export_news.h"
#include "desktop/export/map_settings.h"
#include "desktop/platform/ui_services.h"

namespace {

constexpr const char* kRadiantClippings = "RADIANT_CLIPPINGS";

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
    // The raw target carries the bytes exactly as built, while the text form decodes them as
    // UTF-8.
    data->setData(kRadiantClippings, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    QGuiApplication::clipboard()->setMimeData(data);
    Report(QString("Copied %1 (%2) to the clipboard as one group, the emitter at %3: paste it "
                   "into a map of the same brush format.")
               .arg(BrushesText(m_doc.GetEffect()),
                    QString::fromUtf8(vexlume::BrushFormatName(format).data()), PointText(at)));
}
