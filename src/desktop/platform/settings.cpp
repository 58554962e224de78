/*
 * Reads and writes the editor's persistent settings, each call opening its own QSettings on one
 * per-user native store. Each kind of file dialog has a key of its own, given by FolderKey, and
 * the window's geometry, state and status bar are written together by SetWindow.
 */
#include "desktop/platform/settings.h"

#include <QFileInfo>
#include <QSettings>

namespace {

QString FolderKey(Settings::Folder kind) {
    switch (kind) {
        case Settings::Folder::Effects:
            return "Folders/Effects";
        case Settings::Folder::ShaderExport:
            return "Folders/ShaderExport";
        case Settings::Folder::PrefabExport:
            return "Folders/PrefabExport";
    }
    // A value outside the three kinds gives an empty key.
    return {};
}

// The same store as the recent-file list, whatever the application's names.
QSettings Store() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tandrel", "Vexlume");
}

}  // namespace

// An empty string when nothing has been stored for that kind.
QString Settings::LastFolder(Folder kind) { return Store().value(FolderKey(kind)).toString(); }

void Settings::RememberFolderOf(Folder kind, const QString& filePath) {
    // An empty path leaves the remembered folder as it was.
    if (filePath.isEmpty()) return;
    // Only the file's folder is kept, made absolute.
    Store().setValue(FolderKey(kind), QFileInfo(filePath).absolutePath());
}

QByteArray Settings::WindowGeometry() { return Store().value("Window/Geometry").toByteArray(); }

QByteArray Settings::WindowState() { return Store().value("Window/State").toByteArray(); }

// The status bar shows when no setting has been saved yet.
bool Settings::StatusBarVisible() { return Store().value("Window/StatusBar", true).toBool(); }

void Settings::SetWindow(const QByteArray& geometry, const QByteArray& state, bool statusBar) {
    QSettings settings = Store();
    settings.setValue("Window/Geometry", geometry);
    settings.setValue("Window/State", state);
    settings.setValue("Window/StatusBar", statusBar);
}
