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

CPropertySheet::CPropertySheet(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    setObjectName("propertySheet");
    m_pTabs = new QTabWidget(this);
    auto* buttons = new QDialogButtonBox(this);
    m_pOk = buttons->addButton(QDialogButtonBox::Ok);
    m_pCancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_pApply = buttons->addButton(QDialogButtonBox::Apply);
    m_pOk->setText("OK");
    m_pCancel->setText("Cancel");
    m_pApply->setText("&Apply");
    m_pApply->setEnabled(false);
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, &CPropertySheet::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pApply, &QPushButton::clicked, this, [this] { ApplyNow(false); });
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CPropertySheet::OnCurrentChanged);
    // A switch of tabs is checked before it happens, so that a refused one
    // never shows the other page.
    m_pTabs->tabBar()->installEventFilter(this);
    m_pTabs->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(buttons);
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    m_pages.push_back(page);
    m_bReverting = true;  // adding the first tab makes it current: not a switch
    m_pTabs->addTab(page, page->Title());
    m_bReverting = false;
    connect(page, &CPropertyPage::Modified, this, [this] { m_pApply->setEnabled(true); });
}

CPropertyPage* CPropertySheet::ActivePage() const {
    return m_pages.isEmpty() ? nullptr : m_pages[m_nCurrent];
}

int CPropertySheet::DoModal() {
    m_nCurrent = 0;
    m_bReverting = true;
    m_pTabs->setCurrentIndex(0);
    m_bReverting = false;
    if (!m_pages.isEmpty()) {
        m_pages[0]->OnSetActive();
        // The start page's first control has the focus, as in its template.
        for (QWidget* w = m_pages[0]->nextInFocusChain(); w != m_pages[0];
             w = w->nextInFocusChain()) {
            if (m_pages[0]->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) != 0) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    return UiServices::Instance().RunDialog(*this);
}

bool CPropertySheet::CanLeaveCurrentPage() {
    CPropertyPage* leaving = ActivePage();
    if (leaving == nullptr || leaving->OnKillActive()) return true;
    leaving->FocusFailedControl();
    return false;
}

bool CPropertySheet::eventFilter(QObject* watched, QEvent* event) {
    QTabBar* bar = m_pTabs->tabBar();
    bool switching = false;
    if (watched == bar && event->type() == QEvent::MouseButtonPress) {
        const int index = bar->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        switching = index >= 0 && index != m_nCurrent;
    } else if (watched == bar && event->type() == QEvent::Wheel) {
        switching = true;
    } else if ((watched == bar || watched == m_pTabs) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool control = (key->modifiers() & Qt::ControlModifier) != 0;
        switch (key->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                switching = control;
                break;
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Home:
            case Qt::Key_End:
                switching = watched == bar;
                break;
            default:
                break;
        }
    }
    if (switching && !m_bReverting && !CanLeaveCurrentPage()) return true;
    return QDialog::eventFilter(watched, event);
}

void CPropertySheet::OnCurrentChanged(int index) {
    if (m_bReverting || index == m_nCurrent || index < 0) return;
    CPropertyPage* leaving = m_pages[m_nCurrent];
    if (!leaving->OnKillActive()) {
        // Stay on the page that holds the bad value.
        m_bReverting = true;
        m_pTabs->setCurrentIndex(m_nCurrent);
        m_bReverting = false;
        leaving->FocusFailedControl();
        return;
    }
    m_nCurrent = index;
    m_pages[index]->OnSetActive();
}

bool CPropertySheet::ApplyNow(bool closing) {
    CPropertyPage* current = ActivePage();
    if (current == nullptr) return true;
    if (!current->OnKillActive()) {
        current->FocusFailedControl();
        return false;
    }
    for (CPropertyPage* page : m_pages) {
        if (!page->IsInitialized()) continue;
        page->OnApply();
        page->SetModified(false);
    }
    m_pApply->setEnabled(false);
    emit Applied(closing);
    return true;
}

void CPropertySheet::accept() {
    if (ApplyNow(true)) QDialog::accept();
}
