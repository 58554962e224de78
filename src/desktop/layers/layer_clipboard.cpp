/*
 * Moves a single layer through the system clipboard as a one-layer effect file under
 * kLayerMimeType. Copying writes that file; pasting reads it back and checks its shape.
 */
#include "desktop/layers/layer_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <exception>
#include <string>

#include "core/effectfile/effect_file.h"
#include "core/io/archive_exception.h"
#include "core/io/byte_source.h"

void CopyLayerToClipboard(const vexlume::Layer& layer) {
    vexlume::Effect effect;
    effect.layers = {layer};
    // Particles are cleared before the bytes are made, so the clipboard carries no arrangement.
    effect.layers[0].particles.clear();
    const std::string bytes = vexlume::EffectFileBytes(effect);
    auto* data = new QMimeData;
    data->setData(kLayerMimeType, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // The clipboard takes ownership of the QMimeData.
    QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<vexlume::Layer> LayerOnClipboard(QString* problem) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Another format or an empty clipboard is not a damaged layer: nothing is returned and
    // `problem` is left untouched.
    if (data == nullptr || !data->hasFormat(kLayerMimeType)) return std::nullopt;
    const QByteArray held = data->data(kLayerMimeType);
    const std::string bytes(held.constData(), static_cast<std::size_t>(held.size()));
    try {
        vexlume::MemorySource source(bytes);
        vexlume::EffectFileRead read = vexlume::ReadEffectFile(source);
        // A file read with a note, or holding anything but exactly one layer, counts as damaged,
        // as does any exception thrown while reading.
        if (!read.note.empty() || read.effect.layers.size() != 1) {
            if (problem) *problem = "The layer on the clipboard is damaged.";
            return std::nullopt;
        }
        return std::move(read.effect.layers[0]);
    } catch (const std::exception&) {
        if (problem) *problem = "The layer on the clipboard is damaged.";
        return std::nullopt;
    }
}
