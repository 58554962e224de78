#pragma once

#include <QByteArray>
#include <QString>

// The settings the editor keeps between runs, in Qt's settings store
// (~/.config/Tandrel/Vexlume.conf), each under a name of its own. The
// recent-file list keeps its own group.
class Settings {
public:
    // The kinds of file dialog, each starting where it was last used.
    enum class Folder { Effects, ShaderExport, PrefabExport };

    static QString LastFolder(Folder kind);
    // Remembers the folder of a file just chosen in a dialog of that kind.
    static void RememberFolderOf(Folder kind, const QString& filePath);

    static QByteArray WindowGeometry();
    static QByteArray WindowState();
    static bool StatusBarVisible();
    static void SetWindow(const QByteArray& geometry, const QByteArray& state, bool statusBar);
};
