#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

#include "desktop/resources/command_ids.h"

class QMenuBar;
class QTableWidget;
class QTextBrowser;

// Help > Quick Start: the five steps from a new effect to a compiled map,
// each with its menu entry and key. The keys are the actions' own
// (`keyOf` gives a command's shortcut as the menus show it, or nothing),
// so the page never names a key the program does not have.
class QuickStartWindow : public QDialog {
    Q_OBJECT
public:
    QuickStartWindow(QWidget* parent, const std::function<QString(CommandId commandId)>& keyOf);
    QTextBrowser* Text() const { return m_text; }

private:
    QTextBrowser* m_text = nullptr;
};

// Help > Keyboard Shortcuts: every menu entry that has a key, read from the
// menus' actions as they stand (its menu, its name, its keys), then the
// preview's own mouse and keys.
class ShortcutsWindow : public QDialog {
    Q_OBJECT
public:
    ShortcutsWindow(QWidget* parent, const QMenuBar& menus);
    QTableWidget* Table() const { return m_table; }

private:
    QTableWidget* m_table = nullptr;
};

// The text of a menu entry without its mnemonic marks ("&Save" -> "Save").
QString PlainMenuText(const QString& text);
