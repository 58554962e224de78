#include "desktop/properties/property_page.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

#include "desktop/properties/data_exchange.h"

CPropertyPage::CPropertyPage(const QString& title, QWidget* parent)
    : QWidget(parent), m_strTitle(title) {}

bool CPropertyPage::UpdateData(bool bSaveAndValidate) {
    const bool wasExchanging = m_bExchanging;
    m_bExchanging = true;
    bool ok = true;
    try {
        CDataExchange dx(*this, bSaveAndValidate);
        DoDataExchange(dx);
    } catch (const CDataExchange::Failed&) {
        ok = false;
    }
    m_bExchanging = wasExchanging;
    return ok;
}

bool CPropertyPage::OnApply() {
    if (m_applyHook) m_applyHook();
    return true;
}

void CPropertyPage::OnSetActive() {
    if (!m_bInitialized) {
        m_bInitialized = true;
        OnInitDialog();
    } else {
        UpdateData(false);
    }
}

void CPropertyPage::SetModified(bool modified) {
    m_bModified = modified;
    if (modified) emit Modified();
}

void CPropertyPage::FocusFailedControl() {
    if (m_pFailedControl == nullptr) return;
    m_pFailedControl->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(m_pFailedControl)) edit->selectAll();
}

void CPropertyPage::FillList(QListWidget* list, const QStringList& entries, int& position) {
    m_bSelecting = true;
    for (int i = 0; i < entries.size(); ++i) {
        auto* item = new QListWidgetItem(entries[i]);
        item->setData(Qt::UserRole, i);
        list->addItem(item);
    }
    list->setCurrentRow(0);
    m_bSelecting = false;
    position = 0;
    UpdateData(false);
}

void CPropertyPage::GuardList(QListWidget* list) {
    m_guardedLists.append(list);
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
}

namespace {

// Keys with which a list moves its selection.
bool MovesTheList(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            // Typing a letter jumps to the entry that begins with it.
            return !key.text().isEmpty() && key.text().at(0).isLetterOrNumber();
    }
}

}  // namespace

bool CPropertyPage::eventFilter(QObject* watched, QEvent* event) {
    for (QListWidget* list : m_guardedLists) {
        bool moving = false;
        if (watched == list->viewport() && (event->type() == QEvent::MouseButtonPress ||
                                            event->type() == QEvent::MouseButtonDblClick)) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            QListWidgetItem* item = list->itemAt(mouse->position().toPoint());
            moving = item != nullptr && list->row(item) != list->currentRow();
        } else if (watched == list && event->type() == QEvent::KeyPress) {
            moving = MovesTheList(*static_cast<QKeyEvent*>(event));
        }
        if (moving && !m_bExchanging && !UpdateData(true)) {
            FocusFailedControl();
            return true;  // the list stays as it is
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CPropertyPage::ChangeListSelection(QListWidget* list, int& position, int row) {
    if (m_bSelecting || row < 0 || row == position) return;
    if (!UpdateData(true)) {
        // A change the guard did not see: put the current row and the
        // highlight back together.
        m_bSelecting = true;
        list->setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
        m_bSelecting = false;
        FocusFailedControl();
        return;
    }
    position = row;
    UpdateData(false);
}
