#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <initializer_list>
#include <limits>

#include "core/effectfile/trailer.h"

// Records a control's number from the page's dialog template (the number
// the validation messages and the document's transfer are written against)
// as its accessible description, beside its descriptive object name.
inline void SetControlId(QWidget* control, int id) {
    control->setAccessibleDescription(QStringLiteral("control %1").arg(id));
}

// A page's single-line edit, with a descriptive object name (`lifeEdit`)
// and its control number.
inline QLineEdit* MakeEdit(QWidget* parent, const char* name, int id, int widthChars = 7) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // Never cut what the document holds: a text too long for the game is
    // refused with a message, not shortened.
    edit->setMaxLength(std::numeric_limits<int>::max());
    SetControlId(edit, id);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(widthChars, '0')) + 12);
    return edit;
}

// A box of shapes of a value over a particle's life, each entry with its
// shape as item data.
inline QComboBox* MakeShapeBox(QWidget* parent, const char* name,
                               std::initializer_list<vexlume::TweenShape> shapes) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (vexlume::TweenShape shape : shapes)
        box->addItem(QString::fromUtf8(vexlume::TweenShapeName(shape)), static_cast<int>(shape));
    return box;
}

// A label that gives its keyboard focus to the control beside it.
inline QLabel* MakeLabel(QWidget* parent, const QString& text, QWidget* buddy = nullptr) {
    auto* label = new QLabel(text, parent);
    if (buddy) label->setBuddy(buddy);
    return label;
}
