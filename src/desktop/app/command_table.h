#pragma once

#include <span>

#include "desktop/app/command_row.h"

// Every command, in the order of the menus. Each menu's rows stand beside
// its commands (MainWindow::FileCommands() in file_commands.cpp, ...),
// where a row's handler may be written in place.
std::span<const CommandRow> CommandTable();
