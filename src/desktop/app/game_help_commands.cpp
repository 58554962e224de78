// The Game and Help menus: the effect tried in the game, the quick start,
// the keys, the manual and the About box.
#include <QFileInfo>
#include <QMenuBar>
#include <QUrl>

#include "desktop/app/about_dlg.h"
#include "desktop/app/command_row.h"
#include "desktop/app/main_frame.h"
#include "desktop/help/help_windows.h"
#include "desktop/platform/ui_services.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/templates/template_folder.h"

// The Game and Help menus' rows, in their order.
std::span<const CommandRow> MainWindow::GameAndHelpCommands() {
    using F = MainWindow;
    using namespace command_keys;
    // Built once. F5 and F1 work with no modifier. The Help rows have no endsEdit, so opening help
    // leaves the panel's edit open. About also gets a toolbar button after a gap.
    static const CommandRow rows[] = {
        {.id = CommandGameTestInGame,
         .objectName = "gameTestInGame",
         .menu = "&Game",
         .label = "Test in &Game",
         .key = Plain(Qt::Key_F5),
         .prompt = "Start the game on a room holding the effect, standing where the preview's "
                   "camera is",
         .tooltip = "Test in Game",
         .endsEdit = true,
         .run = [](F& f) { f.OnTestInGame(); }},
        {.id = CommandHelpQuickStart,
         .objectName = "helpQuickStart",
         .menu = "&Help",
         .label = "&Quick Start",
         .key = Plain(Qt::Key_F1),
         .prompt = "Show the steps from a new effect to a compiled map",
         .tooltip = "Quick Start",
         .run = [](F& f) { f.OnQuickStart(); }},
        {.id = CommandHelpShortcuts,
         .objectName = "helpShortcuts",
         .menu = "&Help",
         .label = "&Keyboard Shortcuts",
         .prompt = "List every key of the editor",
         .tooltip = "Keyboard Shortcuts",
         .run = [](F& f) { f.OnKeyboardShortcuts(); }},
        {.id = CommandHelpUserGuide,
         .objectName = "helpUserGuide",
         .menu = "&Help>&Manual",
         .label = "&User Guide",
         .prompt = "Open the user guide with the desktop's web browser",
         .tooltip = "User Guide",
         .run = [](F& f) { f.OnUserGuide(); }},
        {.id = CommandHelpManualPage,
         .objectName = "helpManualPage",
         .menu = "&Help>&Manual",
         .label = "Manual &Page",
         .prompt = "Open the manual page of the program and its command line",
         .tooltip = "Manual Page",
         .run = [](F& f) { f.OnManualPage(); }},
        {.id = CommandAppAbout,
         .objectName = "appAbout",
         .menu = "&Help",
         .label = "&About Vexlume",
         .prompt = "Display program information, version number and copyright",
         .tooltip = "About",
         .separatorBefore = true,
         .toolbar = ToolbarPlace::ButtonAfterGap,
         .run = [](F& f) { f.OnAppAbout(); }},
    };
    return rows;
}

void MainWindow::OnTestInGame() {
    // The reporter is set again on each run, pointing the test's messages at the status bar.
    m_testInGame.SetStatusReporter([this](const QString& text) { ShowStatus(text); });
    // The game is given the preview's shape: 800 by 600 gives 1.333. A view of zero height falls
    // back to 4:3 rather than dividing by zero.
    const double aspect = m_view->height() > 0 ? static_cast<double>(m_view->width()) /
                                                     static_cast<double>(m_view->height())
                                               : 4.0 / 3.0;
    m_testInGame.OnTestInGame(m_view->Camera(), aspect);
}

void MainWindow::OnQuickStart() {
    if (m_quickStart == nullptr)
        m_quickStart = new QuickStartWindow(this, [this](CommandId id) {
            QAction* action = Action(id);
            return action != nullptr && !action->shortcut().isEmpty()
                       ? action->shortcut().toString(QKeySequence::NativeText)
                       : QString();
        });
    m_quickStart->show();
    m_quickStart->raise();
    m_quickStart->activateWindow();
}

void MainWindow::OnKeyboardShortcuts() {
    // Made anew each time, from the actions as they stand.
    delete m_shortcuts;
    m_shortcuts = new ShortcutsWindow(this, *menuBar());
    m_shortcuts->show();
    m_shortcuts->raise();
    m_shortcuts->activateWindow();
}

void MainWindow::OnUserGuide() {
    const QString guide = installed::UserGuide();
    // The file is checked before the desktop is asked to open it, so a missing guide gets its own
    // message naming the place looked in.
    if (!QFileInfo::exists(guide)) {
        UiServices::Instance().Message(
            this,
            "The user guide is not installed (looked for " + guide +
                "). Help > Manual > Manual Page opens the manual page, or type man vexlume in a "
                "terminal.",
            UiServices::Icon::Warning);
        return;
    }
    // OpenUrl reports whether the desktop could open the guide; on failure the user is told to
    // open it in a browser.
    if (!UiServices::Instance().OpenUrl(QUrl::fromLocalFile(guide).toString()))
        UiServices::Instance().Message(
            this, "The desktop could not open " + guide + ": open it in a web browser.",
            UiServices::Icon::Warning);
}

void MainWindow::OnManualPage() {
    // The "man:" address needs a desktop program that handles it; if none does, the user is
    // pointed to the terminal.
    if (!UiServices::Instance().OpenUrl("man:vexlume(1)"))
        UiServices::Instance().Message(
            this,
            "The desktop has no program that shows manual pages: type man vexlume in a "
            "terminal.",
            UiServices::Icon::Warning);
}

void MainWindow::OnAppAbout() {
    AboutDialog dialog(this);
    // The dialog's result is not used: About has nothing to accept.
    UiServices::Instance().RunDialog(dialog);
}
