#pragma once

#include <QDialog>
#include <QList>
#include <functional>

class PropertyPage;
class QPushButton;
class QTabWidget;

// A modal, tabbed sheet with OK, Cancel and Apply. Leaving a page (another
// tab, Apply, OK) reads it with checks and stays on it when that fails;
// Apply and OK then notify every page shown so far, in page order. Apply is
// enabled while a page reports a change.
class PropertySheet : public QDialog {
    Q_OBJECT
public:
    PropertySheet(const QString& caption, QWidget* parent = nullptr);

    void AddPage(PropertyPage* page);
    // Shows the start page and runs the sheet modally; returns Accepted or
    // Rejected.
    int DoModal();

    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QTabWidget* Tabs() const { return m_tabs; }
    PropertyPage* ActivePage() const;

    void accept() override;

signals:
    // A press of Apply or OK has notified every page; `closing` for OK,
    // after which the sheet closes.
    void Applied(bool closing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ApplyNow(bool closing);
    // Reads the page being left; on failure puts the focus on the bad
    // value and returns false, and the tab must not change.
    bool CanLeaveCurrentPage();
    void OnCurrentChanged(int index);

    QTabWidget* m_tabs;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_apply;
    QList<PropertyPage*> m_pages;
    int m_current = 0;
    bool m_reverting = false;
};
