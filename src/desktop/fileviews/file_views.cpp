/*
 * Keeps each file's preview state in the settings store as an array of path and view-string pairs,
 * newest first. Find and Remember both read the whole array. Remember drops any entry for the same
 * path, puts the new one in front, trims the list to kMaxFiles and rewrites the array from
 * scratch. A view is stored as ten space-separated words and parsed back strictly.
 */
#include "desktop/fileviews/file_views.h"

#include <QSettings>
#include <QStringList>
#include <vector>

namespace {

QSettings Store() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tandrel", "Vexlume");
}

struct Kept {
    QString path;
    QString view;  // "yaw pitch fov x y z distance time layer playing"
};

// Entries come back in stored order; an absent array has a count of 0 and gives an empty list.
std::vector<Kept> ReadAll(QSettings& store) {
    std::vector<Kept> kept;
    const int count = store.beginReadArray("File Views");
    for (int i = 0; i < count; ++i) {
        store.setArrayIndex(i);
        kept.push_back({store.value("Path").toString(), store.value("View").toString()});
    }
    store.endArray();
    return kept;
}

QString Words(const FileView& v) {
    QStringList parts;
    for (float value :
         {v.yaw, v.pitch, v.fov, v.centre[0], v.centre[1], v.centre[2], v.distance, v.time})
        parts << QString::number(static_cast<double>(value), 'g', 9);
    parts << QString::number(v.layer) << QString::number(v.playing ? 1 : 0);
    return parts.join(' ');
}

std::optional<FileView> FromWords(const QString& words) {
    const QStringList parts = words.split(' ', Qt::SkipEmptyParts);
    // Exactly ten words are needed: eight floats, then the layer, then the playing flag. Any other
    // count discards the whole view.
    if (parts.size() != 10) return std::nullopt;
    float values[8] = {};
    for (int i = 0; i < 8; ++i) {
        bool ok = false;
        values[i] = parts[i].toFloat(&ok);
        if (!ok) return std::nullopt;
    }
    bool ok = false;
    const int layer = parts[8].toInt(&ok);
    // A negative layer, or a playing word other than 0 or 1, rejects the view: "... 2 1" is layer
    // 2 playing, while "... 2 5" gives nothing.
    if (!ok || layer < 0) return std::nullopt;
    const int playing = parts[9].toInt(&ok);
    if (!ok || (playing != 0 && playing != 1)) return std::nullopt;
    FileView view;
    view.yaw = values[0];
    view.pitch = values[1];
    view.fov = values[2];
    for (int k = 0; k < 3; ++k) view.centre[k] = values[3 + k];
    view.distance = values[6];
    view.time = values[7];
    view.layer = layer;
    view.playing = playing == 1;
    return view;
}

}  // namespace

std::optional<FileView> FileViews::Find(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    QSettings store = Store();
    for (const Kept& kept : ReadAll(store))
        if (kept.path == path) return FromWords(kept.view);
    return std::nullopt;
}

void FileViews::Remember(const QString& path, const FileView& view) {
    if (path.isEmpty()) return;
    QSettings store = Store();
    std::vector<Kept> kept = ReadAll(store);
    std::erase_if(kept, [&](const Kept& k) { return k.path == path; });
    kept.insert(kept.begin(), {path, Words(view)});
    // The new entry is at index 0, so trimming drops the oldest ones: a thirty-third file pushes
    // out the last.
    if (kept.size() > static_cast<std::size_t>(kMaxFiles)) kept.resize(kMaxFiles);
    // The old array is removed before it is rewritten, so no entry from a longer list survives
    // past the new size.
    store.remove("File Views");
    store.beginWriteArray("File Views", static_cast<int>(kept.size()));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        store.setArrayIndex(static_cast<int>(i));
        store.setValue("Path", kept[i].path);
        store.setValue("View", kept[i].view);
    }
    store.endArray();
}
