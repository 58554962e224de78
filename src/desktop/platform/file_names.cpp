/*
 * Converts file-system byte names to and from QString with Qt's local file encoding, and builds a
 * save name from the effect's first layer.
 */
#include "desktop/platform/file_names.h"

#include <QByteArray>
#include <QFile>

QString FromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string ToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString SuggestedFileName(const vexlume::Effect& effect, const QString& extension) {
    // front() needs at least one layer.
    const std::string& name = effect.layers.front().emitter.effectName;
    if (name.empty()) return {};
    return FromPath(name) + "." + extension;
}
