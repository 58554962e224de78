/*
 * Reads and writes each editor setting through a fresh QSettings from OpenSettingsStore, so every
 * call uses the same file and the same fallback the store applies. Each getter supplies its own
 * default for a missing key. The numeric getters also correct values that are out of range, so
 * callers get usable numbers even from a hand-edited file. Nothing is cached here. Each setter's
 * QSettings is destroyed when the call ends, which lets Qt write the change.
 */
#include "desktop/settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "desktop/settings/settings_store.h"

#include "core/gamefs/search_places.h"

namespace {

// The same store as the recent-file list, whatever the application's names.
QSettings Store() { return OpenSettingsStore(); }

}  // namespace

// A key never set gives an empty string.
QString Settings::LastFolder(const char* key) { return Store().value(key).toString(); }

void Settings::RememberFolderOf(const char* key, const QString& filePath) {
    if (filePath.isEmpty()) return;
    // Stores the absolute folder, not the file. An empty path leaves the folder remembered before
    // in place.
    Store().setValue(key, QFileInfo(filePath).absolutePath());
}

QByteArray Settings::WindowGeometry() { return Store().value("Window/Geometry").toByteArray(); }

QByteArray Settings::WindowState() { return Store().value("Window/State").toByteArray(); }

// The status bar defaults to shown; geometry and state default to empty byte arrays.
bool Settings::StatusBarVisible() { return Store().value("Window/StatusBar", true).toBool(); }

// One QSettings holds all three values, so they are written together.
void Settings::SetWindow(const QByteArray& geometry, const QByteArray& state, bool statusBar) {
    QSettings settings = Store();
    settings.setValue("Window/Geometry", geometry);
    settings.setValue("Window/State", state);
    settings.setValue("Window/StatusBar", statusBar);
}

QString Settings::GameFolder() { return Store().value("Game/Folder").toString(); }

void Settings::SetGameFolder(const QString& folder) { Store().setValue("Game/Folder", folder); }

std::vector<std::string> Settings::GameFoldersToSearch() {
    return GameFoldersToSearch(GameFolder());
}

// Both paths are converted to the local file-name encoding before the core search gets them. The
// user's home folder is its second argument.
std::vector<std::string> Settings::GameFoldersToSearch(const QString& chosen) {
    return vexlume::GameFoldersToSearch(QFile::encodeName(chosen).toStdString(),
                                        QFile::encodeName(QDir::homePath()).toStdString());
}

int Settings::ParticleBudget() {
    bool ok = false;
    const int budget = Store().value("Check/ParticleBudget", kDefaultParticleBudget).toInt(&ok);
    // A value that is not a number, or is below 1, falls back to the default. For example, "abc"
    // and 0 both read as 500.
    return ok && budget >= 1 ? budget : kDefaultParticleBudget;
}

void Settings::SetParticleBudget(int particles) {
    Store().setValue("Check/ParticleBudget", particles);
}

int Settings::TextureDetail() {
    const int picmip = Store().value("View/TextureDetail", 0).toInt();
    // Anything outside 0 to 2 reads as 0, full detail. A non-number also reads as 0, from toInt.
    return picmip >= 0 && picmip <= 2 ? picmip : 0;
}

void Settings::SetTextureDetail(int picmip) { Store().setValue("View/TextureDetail", picmip); }

bool Settings::GameCheckOpen() { return Store().value("View/GameCheck", false).toBool(); }

void Settings::SetGameCheckOpen(bool open) { Store().setValue("View/GameCheck", open); }

bool Settings::GameView() { return Store().value("View/GameView", false).toBool(); }

void Settings::SetGameView(bool gameView) { Store().setValue("View/GameView", gameView); }

bool Settings::ShowTemplatesAtStart() {
    return Store().value("Start/ShowTemplates", true).toBool();
}

void Settings::SetShowTemplatesAtStart(bool show) { Store().setValue("Start/ShowTemplates", show); }

bool Settings::TemplateViewShown() {
    return Store().value("Start/TemplateViewShown", false).toBool();
}

void Settings::SetTemplateViewShown(bool shown) {
    Store().setValue("Start/TemplateViewShown", shown);
}

bool Settings::FrameOnOpen() { return Store().value("View/FrameOnOpen", false).toBool(); }

void Settings::SetFrameOnOpen(bool frame) { Store().setValue("View/FrameOnOpen", frame); }

QString Settings::RenderingCheck() { return Store().value("Start/RenderingCheck").toString(); }

void Settings::SetRenderingCheck(const QString& record) {
    Store().setValue("Start/RenderingCheck", record);
}
