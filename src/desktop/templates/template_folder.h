#pragma once

#include <QString>

// Where the program's own files are, found from the folder of the running
// program as the desktop module is: below the installation prefix
// (PREFIX/bin/../share/...), and the same below the build folder
// (build/src/../share/...), where the build writes them.
namespace installed {

// The ready effects' folder: share/vexlume/templates.
QString TemplateFolder();
// The user guide (the README as a web page, its pictures beside it):
// share/doc/vexlume/README.html.
QString UserGuide();

// The user's own templates (File > Save as Template): the folder
// vexlume/templates in the user's data folder (~/.local/share, or
// $XDG_DATA_HOME).
QString UserTemplateFolder();

}  // namespace installed
