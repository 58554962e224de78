#pragma once

#include <QKeyCombination>
#include <cstdint>
#include <span>

#include "desktop/resources/command_ids.h"

class MainWindow;

// Where a command sits on the toolbar, if anywhere.
enum class ToolbarPlace : std::uint8_t { None, Button, ButtonAfterGap };

// One command of the main window: everything the menus, the toolbar, the
// keys, the status bar's prompt and the help read about it, and what runs
// it. The main window builds its menus and its toolbar from these rows, in
// their order, and every command it runs goes through its row (see
// MainWindow::RunCommand), which ends the Effect panel's edit under way
// first where the row says so.
struct CommandRow {
    CommandId id;
    const char* objectName;  // the action's, for tests and the help
    // The menu it sits in, a submenu after its menu ("&File>&Export").
    const char* menu;
    const char* label;  // with its mnemonic mark
    QKeyCombination key{};
    QKeyCombination otherKey{};  // a second key for the same command, or none
    const char* prompt = "";     // the status bar's text while it is highlighted
    const char* tooltip = "";    // empty: the label
    // A line before it; before a submenu's first row, a line before the
    // submenu in its menu.
    bool separatorBefore = false;
    // A command that reads or replaces the effect takes it with the panel's
    // edit under way ended, so that the edit is a step of its own.
    bool endsEdit = false;
    bool checkable = false;
    bool checkedAtStart = false;
    ToolbarPlace toolbar = ToolbarPlace::None;
    // Run when the entry is chosen (or its key pressed); null for a command
    // whose owner runs it (the playback bar's).
    void (*run)(MainWindow&) = nullptr;
    // For a check that shows or hides a part of the window: run whenever the
    // check changes, also when the window sets it.
    void (*toggled)(MainWindow&, bool) = nullptr;
    // Whether it can run now; null: always.
    bool (*enabled)(const MainWindow&) = nullptr;
};

// The keys of the rows.
namespace command_keys {
constexpr QKeyCombination Ctrl(Qt::Key key) { return Qt::CTRL | key; }
constexpr QKeyCombination CtrlShift(Qt::Key key) { return Qt::CTRL | Qt::SHIFT | key; }
constexpr QKeyCombination Plain(Qt::Key key) { return QKeyCombination(key); }
}  // namespace command_keys

// The idle text of the status bar's message pane.
inline constexpr const char* kIdleMessage = "Ready";
