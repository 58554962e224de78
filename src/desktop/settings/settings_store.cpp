/*
 * Opens the per-user QSettings store after a one-time check. The first call tests whether the
 * store file and its lock are each either absent or a regular file. If either one is neither, Qt's
 * user-scope native path is pointed at a temporary folder for the rest of the run, and a warning
 * goes to standard error.
 */
#include "desktop/settings/settings_store.h"

#include <sys/stat.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <iostream>

#include "core/text/printable_text.h"

namespace {

// Whether Qt may read the file (and its lock): absent or a regular file.
bool Readable(const QString& path) {
    struct stat st {};
    // A path that cannot be stat'ed, as when it does not exist, counts as readable, since Qt
    // creates it.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return true;
    return S_ISREG(st.st_mode);
}

bool StoreUsable() {
    const QString store = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                          "/Tandrel/Vexlume.conf";
    if (Readable(store) && Readable(store + ".lock")) return true;
    std::cerr << "vexlume: " << vexlume::Printable(QFile::encodeName(store).toStdString())
              << " (or its lock) is not a regular file: the settings start from their defaults "
                 "and are not kept in this run.\n";
    return false;
}

}  // namespace

QSettings OpenSettingsStore() {
    // The static initialiser runs the check once per process, on the first call. Later calls
    // neither stat the files again nor repeat the warning.
    static const bool usable = [] {
        if (StoreUsable()) return true;
        // The run's settings live aside, and go with it.
        static QTemporaryDir aside;
        // setPath has to run before the QSettings below is built for it to apply. The static
        // QTemporaryDir lives until exit, so the folder exists for every later open.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, aside.path());
        return false;
    }();
    static_cast<void>(usable);
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tandrel", "Vexlume");
}
