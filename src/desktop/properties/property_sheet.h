#pragma once

#include <QDialog>
#include <QList>
#include <functional>

class CPropertyPage;
class QPushButton;
class QTabWidget;

// A modal, tabbed sheet with OK, Cancel and Apply. Leaving a page (another
// tab, Apply, OK) reads it with checks and stays on it when that fails;
// Apply and OK then notify every page shown so far, in page order. Apply is
// enabled while a page reports a change.
class CPropertySheet : public QDialog {
    Q_OBJECT
public:
    CPropertySheet(const QString& caption, QWidget* parent = nullptr);

    void AddPage(CPropertyPage* page);
    // Shows the start page and runs the sheet modally; returns Accepted or
    // Rejected.
    int DoModal();

    QPushButton* ApplyButton() const { return m_pApply; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }
    QTabWidget* Tabs() const { return m_pTabs; }
    CPropertyPage* ActivePage() const;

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

    QTabWidget* m_pTabs;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    QPushButton* m_pApply;
    QList<CPropertyPage*> m_pages;
    int m_nCurrent = 0;
    bool m_bReverting = false;
};
