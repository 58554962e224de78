/*
 * Reads and writes the two map settings in the user's native settings store, opening a fresh store
 * handle on each call. Readers fall back to a default for any missing or malformed value instead
 * of failing.
 */
#include "desktop/export/map_settings.h"

#include <QSettings>
#include <QStringList>

namespace {

QSettings Store() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tandrel", "Vexlume");
}

}  // namespace

namespace map_settings {

vexlume::BrushFormat BrushFormat() {
    const QByteArray word = Store().value("Map/BrushFormat").toString().toUtf8();
    return vexlume::BrushFormatOfWord(word.toStdString())
        .value_or(vexlume::BrushFormat::Primitives);
}

void SetBrushFormat(vexlume::BrushFormat format) {
    Store().setValue("Map/BrushFormat", QString::fromUtf8(vexlume::BrushFormatWord(format).data()));
}

std::array<double, 3> EmitterOrigin() {
    const QStringList words =
        Store().value("Map/EmitterOrigin").toString().split(' ', Qt::SkipEmptyParts);
    std::array<double, 3> origin{0.0, 0.0, 0.0};
    // All or nothing: a wrong word count, a word that is not a number, or a value outside -65536
    // to 65536 gives 0 0 0, never a partly read point.
    if (words.size() != 3) return origin;
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        const double value = words[k].toDouble(&ok);
        if (!ok || !(value >= -65536.0 && value <= 65536.0)) return {0.0, 0.0, 0.0};
        origin[static_cast<std::size_t>(k)] = value;
    }
    return origin;
}

void SetEmitterOrigin(const std::array<double, 3>& origin) {
    // Seventeen significant digits are enough for any double to read back exactly, so the point
    // restored is the point typed.
    Store().setValue("Map/EmitterOrigin", QString("%1 %2 %3")
                                              .arg(origin[0], 0, 'g', 17)
                                              .arg(origin[1], 0, 'g', 17)
                                              .arg(origin[2], 0, 'g', 17));
}

}  // namespace map_settings
