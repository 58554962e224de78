#include "desktop/app/command_table.h"

#include <vector>

#include "desktop/app/main_frame.h"

std::span<const CommandRow> CommandTable() {
    // Each menu's rows are written beside its commands (file_commands.cpp,
    // edit_commands.cpp, ...); the table is the menus in their order.
    static const std::vector<CommandRow> table = [] {
        std::vector<CommandRow> rows;
        for (std::span<const CommandRow> menu :
             {MainWindow::FileCommands(), MainWindow::EditCommands(), MainWindow::ViewCommands(),
              MainWindow::GameAndHelpCommands()})
            rows.insert(rows.end(), menu.begin(), menu.end());
        return rows;
    }();
    return table;
}
