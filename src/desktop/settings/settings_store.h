#pragma once

#include <QSettings>

// Qt's settings store (~/.config/Tandrel/Vexlume.conf), opened the one way
// every part of the program opens it. A store file that is not a regular
// file (a pipe, a device, a socket: made by mistake or by a stranger's
// script) would keep Qt's read waiting for ever, every start and every
// command with it: it is left alone, said once on standard error, and the
// settings of this run are kept aside for the run only.
QSettings OpenSettingsStore();
