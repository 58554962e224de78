/*
 * Runs the Properties sheet. Pages are added as tabs, and every tab switch, Apply and OK first
 * reads the page being left, with checks. Tab-bar clicks, wheel turns and switching keys are
 * caught by the event filter before the tab widget acts on them. The currentChanged handler is a
 * second guard that puts the old tab back when a read fails. m_current is the index of the page
 * being shown, and m_reverting marks tab changes the sheet makes itself, so neither guard treats
 * them as the user's switch.
 */
#include "desktop/properties/property_sheet.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "desktop/platform/ui_services.h"
#include "desktop/properties/property_page.h"

PropertySheet::PropertySheet(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    setObjectName("propertySheet");
    m_tabs = new QTabWidget(this);
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_apply = buttons->addButton(QDialogButtonBox::Apply);
    m_ok->setText("OK");
    m_cancel->setText("Cancel");
    m_apply->setText("&Apply");
    // Apply starts disabled; a page's Modified signal enables it (see AddPage), and ApplyNow
    // disables it again.
    m_apply->setEnabled(false);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &PropertySheet::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Apply keeps the sheet open: it runs ApplyNow(false), so Applied is emitted with closing
    // false.
    connect(m_apply, &QPushButton::clicked, this, [this] { ApplyNow(false); });
    connect(m_tabs, &QTabWidget::currentChanged, this, &PropertySheet::OnCurrentChanged);
    // A switch of tabs is checked before it happens, so that a refused one
    // never shows the other page.
    m_tabs->tabBar()->installEventFilter(this);
    // Key presses that reach the tab widget itself are filtered as well, because Ctrl+Tab and
    // Ctrl+PageUp/PageDown switch tabs there too.
    m_tabs->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
}

void PropertySheet::AddPage(PropertyPage* page) {
    m_pages.push_back(page);
    m_reverting = true;  // adding the first tab makes it current: not a switch
    m_tabs->addTab(page, page->Title());
    m_reverting = false;
    connect(page, &PropertyPage::Modified, this, [this] { m_apply->setEnabled(true); });
}

PropertyPage* PropertySheet::ActivePage() const {
    // m_current only moves once the page being left has been read without a failure, so it always
    // names the page shown.
    return m_pages.isEmpty() ? nullptr : m_pages[m_current];
}

int PropertySheet::DoModal() {
    m_current = 0;
    m_reverting = true;
    m_tabs->setCurrentIndex(0);
    m_reverting = false;
    if (!m_pages.isEmpty()) {
        // setCurrentIndex ran under m_reverting, so OnCurrentChanged ignored it; the start page is
        // activated here instead.
        m_pages[0]->OnSetActive();
        // The start page's first control has the focus, as in its template.
        for (QWidget* w = m_pages[0]->nextInFocusChain(); w != m_pages[0];
             w = w->nextInFocusChain()) {
            // The focus chain runs through the whole dialog, so only widgets inside the page
            // qualify; the loop ends when the chain comes back to the page.
            if (m_pages[0]->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) != 0) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    return UiServices::Instance().RunDialog(*this);
}

bool PropertySheet::CanLeaveCurrentPage() {
    PropertyPage* leaving = ActivePage();
    // With no pages there is nothing to read, so leaving is allowed.
    if (leaving == nullptr || leaving->OnKillActive()) return true;
    leaving->FocusFailedControl();
    return false;
}

bool PropertySheet::eventFilter(QObject* watched, QEvent* event) {
    QTabBar* bar = m_tabs->tabBar();
    bool switching = false;
    if (watched == bar && event->type() == QEvent::MouseButtonPress) {
        const int index = bar->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // A press on the current tab, or outside any tab (index -1), is not a switch.
        switching = index >= 0 && index != m_current;
    } else if (watched == bar && event->type() == QEvent::Wheel) {
        // A wheel turn over the bar counts as a switch in either direction.
        switching = true;
    } else if ((watched == bar || watched == m_tabs) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool control = (key->modifiers() & Qt::ControlModifier) != 0;
        switch (key->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                // Tab, Backtab, PageUp and PageDown switch tabs only while Ctrl is held.
                switching = control;
                break;
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Home:
            case Qt::Key_End:
                // Arrows, Home and End count only when the bar itself receives them.
                switching = watched == bar;
                break;
            default:
                break;
        }
    }
    // Returning true swallows the event, so the tab never changes and the other page is never
    // shown.
    if (switching && !m_reverting && !CanLeaveCurrentPage()) return true;
    return QDialog::eventFilter(watched, event);
}

void PropertySheet::OnCurrentChanged(int index) {
    // Changes the sheet makes itself, a re-selection of the current tab, and -1 (no current tab)
    // are all ignored.
    if (m_reverting || index == m_current || index < 0) return;
    PropertyPage* leaving = m_pages[m_current];
    if (!leaving->OnKillActive()) {
        // Stay on the page that holds the bad value.
        m_reverting = true;
        m_tabs->setCurrentIndex(m_current);
        m_reverting = false;
        leaving->FocusFailedControl();
        return;
    }
    m_current = index;
    m_pages[index]->OnSetActive();
}

bool PropertySheet::ApplyNow(bool closing) {
    PropertyPage* current = ActivePage();
    if (current == nullptr) return true;
    // Apply and OK read the current page first; a bad value keeps the sheet open and applies
    // nothing.
    if (!current->OnKillActive()) {
        current->FocusFailedControl();
        return false;
    }
    for (PropertyPage* page : m_pages) {
        // A page never shown was never read, so it is neither notified nor cleared.
        if (!page->IsInitialized()) continue;
        page->OnApply();
        page->SetModified(false);
    }
    m_apply->setEnabled(false);
    emit Applied(closing);
    return true;
}

void PropertySheet::accept() {
    // OK closes the sheet only after ApplyNow succeeds; otherwise the sheet stays on the bad
    // value.
    if (ApplyNow(true)) QDialog::accept();
}
