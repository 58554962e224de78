// The Game and Help menus: the effect tried in the game, the quick start,
// the keys, the manual and the About box.
#include <QFileInfo>
#include <QMenuBar>
#include <QUrl>

#include "desktop/app/about_dlg.h"
#include "desktop/app/main_frame.h"
#include "desktop/help/help_windows.h"
#include "desktop/platform/ui_services.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/templates/template_folder.h"

void CMainFrame::OnTestInGame() {
    m_testInGame.SetStatusReporter([this](const QString& text) { ShowStatus(text); });
    const double aspect = m_pView->height() > 0 ? static_cast<double>(m_pView->width()) /
                                                      static_cast<double>(m_pView->height())
                                                : 4.0 / 3.0;
    m_testInGame.OnTestInGame(m_pView->Camera(), aspect);
}

void CMainFrame::OnQuickStart() {
    if (m_pQuickStart == nullptr)
        m_pQuickStart = new QuickStartWindow(this, [this](CommandId id) {
            QAction* action = Action(id);
            return action != nullptr && !action->shortcut().isEmpty()
                       ? action->shortcut().toString(QKeySequence::NativeText)
                       : QString();
        });
    m_pQuickStart->show();
    m_pQuickStart->raise();
    m_pQuickStart->activateWindow();
}

void CMainFrame::OnKeyboardShortcuts() {
    // Made anew each time, from the actions as they stand.
    delete m_pShortcuts;
    m_pShortcuts = new ShortcutsWindow(this, *menuBar());
    m_pShortcuts->show();
    m_pShortcuts->raise();
    m_pShortcuts->activateWindow();
}

void CMainFrame::OnUserGuide() {
    const QString guide = installed::UserGuide();
    if (!QFileInfo::exists(guide)) {
        UiServices::Instance().Message(
            this,
            "The user guide is not installed (looked for " + guide +
                "). Help > Manual > Manual Page opens the manual page, or type man vexlume in a "
                "terminal.",
            UiServices::Icon::Warning);
        return;
    }
    if (!UiServices::Instance().OpenUrl(QUrl::fromLocalFile(guide).toString()))
        UiServices::Instance().Message(
            this, "The desktop could not open " + guide + ": open it in a web browser.",
            UiServices::Icon::Warning);
}

void CMainFrame::OnManualPage() {
    if (!UiServices::Instance().OpenUrl("man:vexlume(1)"))
        UiServices::Instance().Message(
            this,
            "The desktop has no program that shows manual pages: type man vexlume in a "
            "terminal.",
            UiServices::Icon::Warning);
}

void CMainFrame::OnAppAbout() {
    CAboutDlg dialog(this);
    UiServices::Instance().RunDialog(dialog);
}
