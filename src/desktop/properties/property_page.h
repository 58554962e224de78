#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "core/model/emitter.h"

namespace sheet_pages {
struct Block;
struct Cell;
struct SheetPage;
}  // namespace sheet_pages
class QLayout;
class QListWidget;
class QVBoxLayout;

// One tab of the Properties sheet over a copy of the emitter of its own.
// Its controls are made from its page's layout and exchanged with the
// copy's fields by the field table (in the order its page's data gives);
// its window is made (OnInitDialog) the first time its tab is shown.
class PropertyPage : public QWidget {
    Q_OBJECT
public:
    PropertyPage(const sheet_pages::SheetPage& page, QWidget* parent = nullptr);

    QString Title() const;
    const sheet_pages::SheetPage& Page() const { return m_page; }

    // Shows (false) or reads with checks (true) all fields; false when a read
    // was rejected: its message shown, the focus on the control with all its
    // text selected, the fields before it read and the ones after it not.
    bool UpdateData(bool bSaveAndValidate);

    // The first display: the controls are set up and all fields shown, and
    // the page's list filled, its first entry selected.
    virtual void OnInitDialog();
    // The apply notification of the sheet; the page never refuses it.
    virtual bool OnApply();
    // Leaving the page reads it; coming back shows it again.
    bool OnKillActive() { return UpdateData(true); }
    void OnSetActive();
    bool IsInitialized() const { return m_initialized; }

    // Tells the sheet that the page changed (enables Apply).
    void SetModified(bool modified = true);
    bool IsModified() const { return m_modified; }

    // Called on an apply notification; set by whoever runs the sheet.
    std::function<void()> applyHook;

    // The control whose value a read rejected last.
    void FocusFailedControl();

    // The values the page edits: the document's when the sheet opened, then
    // each read's.
    vexlume::Emitter emitter;

signals:
    void Modified();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // True while the page exchanges: its own change notifications are then
    // not edits.
    bool IsExchanging() const { return m_exchanging; }

    // The item data of the list's selected entry; -1 before it is filled.
    int SelectedEntry() const;

    // Makes the page's controls from its layout, in the focus order the
    // layout gives, and below them a control each for the fields of its
    // section that the layout holds none of (read after the page's own, and
    // after them in the focus order). Each page calls it once, from its
    // constructor, when it can make its extra controls.
    void BuildLayout();
    // A control of the layout that shows no field (the browse button, a
    // colour picker): the page makes it.
    virtual QWidget* MakeExtra(const sheet_pages::Cell& cell, QWidget* parent);

    // What a page does after all its fields were exchanged: a check of its
    // own when reading, a line it composes when showing.
    virtual void AfterExchange(bool /*read*/) {}
    // Whether a read checks the texts the game reads (a page may read what
    // is being typed without them).
    virtual bool ChecksGameTexts() const { return true; }
    // The tooltips of the fields, for the emitter as shown: the help of a
    // field may follow what a blend box holds as typed (whether the blend
    // heeds the opacity), before the page is read.
    void UpdateHelp();

    // A string of the document as a control shows it.
    static QString ShownText(const std::string& bytes);

    // Refuses the value of `control`: the message, then the focus on it.
    [[noreturn]] void Refuse(QWidget* control, const std::string& message);

    // A change the user made to a field (not the page's own showing): it
    // marks the page modified.
    virtual void FieldEdited() { SetModified(true); }
    void OnChangeField() {
        if (!m_exchanging) FieldEdited();
    }

private:
    struct Failed {};
    void ExchangeField(QWidget* control, int field, bool read);
    QWidget* MakeControl(const sheet_pages::Cell& cell, QWidget* parent);
    // The layout of one block, its controls made in `parent` and the ones
    // that take the focus added to `order`.
    QLayout* BuildBlock(const sheet_pages::Block& block, QWidget* parent,
                        std::vector<QWidget*>& order);
    void AddOtherFields(QVBoxLayout* layout, QWidget* last);
    // The list that picks the element of the per-entry controls (the axis,
    // the tween): reads the page before a click or key moves it, and keeps
    // it where it is when the read fails.
    void UseList(QListWidget* list);
    void FillList();
    // The user selected another entry: the page is read into the entry
    // selected so far, then shown for the new one; a bad value puts the
    // selection back.
    void ChangeListSelection(int row);

    const sheet_pages::SheetPage& m_page;
    // The controls in the order a read takes them: the page's own, then the
    // ones made for the other fields.
    std::vector<std::string> m_exchange;
    bool m_exchanging = false;
    bool m_initialized = false;
    bool m_modified = false;
    QWidget* m_failedControl = nullptr;
    QListWidget* m_list = nullptr;
    int m_entryRow = -1;  // position of the selected entry; -1 before the first display
    bool m_selecting = false;
};
