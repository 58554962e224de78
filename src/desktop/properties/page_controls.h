#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <limits>

// Records a control's number from the page's dialog template (the number
// the validation messages and the document's transfer are written against)
// as its accessible description, beside its descriptive object name.
inline void SetControlId(QWidget* control, int id) {
    control->setAccessibleDescription(QStringLiteral("control %1").arg(id));
}

// A page's single-line edit, with a descriptive object name (`lifeEdit`)
// and its control number (0: none).
inline QLineEdit* MakeEdit(QWidget* parent, const char* name, int id, int widthChars = 7) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // Never cut what the document holds: a text too long for the game is
    // refused with a message, not shortened.
    edit->setMaxLength(std::numeric_limits<int>::max());
    if (id != 0) SetControlId(edit, id);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(widthChars, '0')) + 12);
    return edit;
}

// A label that gives its keyboard focus to the control beside it.
inline QLabel* MakeLabel(QWidget* parent, const QString& text, QWidget* buddy = nullptr) {
    auto* label = new QLabel(text, parent);
    if (buddy) label->setBuddy(buddy);
    return label;
}
