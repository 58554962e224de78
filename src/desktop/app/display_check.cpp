#include "desktop/app/display_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStringList>

// After the toolkit: X11 defines macros that clash with its names.
#include <X11/Xlib.h>

#include <cstdlib>

namespace {

// The value of a toolkit option given as "-name value", "--name value" or
// "-name=value"; empty when absent.
std::string OptionValue(const std::vector<std::string>& args, const std::string& name) {
    std::string found;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string word = args[i];
        word.erase(0, word.rfind("--", 0) == 0 ? 2 : 1);
        if (word == name && i + 1 < args.size()) found = args[i + 1];
        if (word.rfind(name + "=", 0) == 0) found = word.substr(name.size() + 1);
    }
    return found;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The platforms of the toolkit's plugins, by the names they answer to, in
// the folders the toolkit looks in: the one the options or the environment
// name, and "platforms" in each of its library folders.
QStringList ToolkitPlatforms(const std::vector<std::string>& toolkitArguments) {
    QStringList folders;
    std::string chosen = OptionValue(toolkitArguments, "platformpluginpath");
    if (chosen.empty()) chosen = Environment("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!chosen.empty()) folders << QString::fromLocal8Bit(chosen.c_str());
    for (const QString& library : QCoreApplication::libraryPaths())
        folders << library + "/platforms";
    QStringList names;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files)) {
            // The plugin's description alone is read: nothing is loaded.
            const QJsonObject meta =
                QPluginLoader(dir.filePath(file)).metaData().value("MetaData").toObject();
            for (const auto& key : meta.value("Keys").toArray())
                if (!names.contains(key.toString(), Qt::CaseInsensitive)) names << key.toString();
        }
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

}  // namespace

std::string UnknownPlatform(const std::vector<std::string>& toolkitArguments) {
    const std::string value = OptionValue(toolkitArguments, "platform");
    if (value.empty()) return {};
    // "xcb:option=value" names the platform xcb.
    const QString name = QString::fromLocal8Bit(value.substr(0, value.find(':')).c_str());
    const QStringList platforms = ToolkitPlatforms(toolkitArguments);
    // Without any plugin found the toolkit's own message is the better one.
    if (platforms.isEmpty() || platforms.contains(name, Qt::CaseInsensitive)) return {};
    return "-platform " + value + ": the window system has no such platform (it has " +
           platforms.join(", ").toStdString() + ")";
}

HeldDisplay::~HeldDisplay() { Close(); }

void HeldDisplay::Close() {
    if (m_display != nullptr) XCloseDisplay(m_display);
    m_display = nullptr;
}

bool CanReachWindowSystem(const std::vector<std::string>& toolkitArguments, std::string& reason,
                          HeldDisplay& held) {
    std::string platform = OptionValue(toolkitArguments, "platform");
    if (platform.empty()) platform = Environment("QT_QPA_PLATFORM");
    // Another platform (offscreen, wayland, ...) reports its own failures;
    // only X11 is checked here, the toolkit's choice on this desktop.
    if (!platform.empty() && platform.rfind("xcb", 0) != 0) return true;
    if (platform.empty() && !Environment("WAYLAND_DISPLAY").empty()) return true;

    std::string display = OptionValue(toolkitArguments, "display");
    if (display.empty()) display = Environment("DISPLAY");
    if (display.empty()) {
        reason = "no display is set (DISPLAY is empty)";
        return false;
    }
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        reason = "cannot open the display " + display;
        return false;
    }
    held.Close();
    held.m_display = connection;
    return true;
}

void EndOnceDrawn() {
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
        XSync(x11->display(), False);
    std::_Exit(0);
}
