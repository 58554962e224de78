#include "desktop/templates/template_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace installed {

namespace {

// A folder named below the installation prefix, or an absolute one, as
// the build was told.
QString Below(const char* folder) {
    const QString path = QString::fromUtf8(folder);
    if (QDir::isAbsolutePath(path)) return path;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../" + path);
}

}  // namespace

QString TemplateFolder() { return Below(VEXLUME_TEMPLATE_DIR); }

QString UserGuide() { return Below(VEXLUME_DOC_DIR) + "/README.html"; }

QString UserTemplateFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           "/vexlume/templates";
}

}  // namespace installed
