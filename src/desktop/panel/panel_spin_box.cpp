/*
 * Wraps a Qt spin box around free text: every text is accepted as typed, and stepping reads the
 * text as a whole or decimal number, moves it by multiples of the step and writes it back. Typing
 * and stepping both reach the panel through the one Edited signal, so it judges every change the
 * same way.
 */
#include "desktop/panel/panel_spin_box.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "core/fields/number_text.h"

PanelSpinBox::PanelSpinBox(double step, bool whole, QWidget* parent)
    : QAbstractSpinBox(parent), m_step(step), m_whole(whole) {
    setAccelerated(true);
    setKeyboardTracking(true);
    // textEdited fires only on the user's own changes, not on setText, so SetText never emits
    // Edited; stepBy emits it itself.
    connect(lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { emit Edited(text); });
}

QString PanelSpinBox::Text() const { return lineEdit()->text(); }

void PanelSpinBox::SetText(const QString& text) {
    if (lineEdit()->text() != text) lineEdit()->setText(text);
}

void PanelSpinBox::stepBy(int steps) {
    const std::string text = Text().toStdString();
    double value = 0.0;
    if (m_whole) {
        const std::optional<int> read = vexlume::ParseIntField(text);
        // A text that does not read as a number does not step: the arrows do nothing.
        if (!read) return;
        value = *read;
    } else {
        const std::optional<float> read = vexlume::ParseFloatField(text);
        if (!read) return;
        value = *read;
    }
    // To the next multiple of the step, so that 0.37 steps to 0.38 and a
    // drag lands on round values.
    const double units = std::round(value / m_step) + steps;
    // With a step of 0.1 and the text 0.37, value / step rounds to 4 units; one step up gives 5
    // units, so next is 0.5.
    const double next = units * m_step;
    const QString shown = m_whole ? QString::number(static_cast<long long>(std::llround(next)))
                                  : QString::fromStdString(vexlume::FormatGeneral6(next));
    lineEdit()->setText(shown);
    emit Edited(shown);
}

// Never Invalid or Intermediate: Qt neither blocks nor corrects a keystroke, and the panel's marks
// are the only judgement.
QValidator::State PanelSpinBox::validate(QString&, int&) const { return QValidator::Acceptable; }

QAbstractSpinBox::StepEnabled PanelSpinBox::stepEnabled() const {
    // There is no range, so both arrows stay enabled whatever the text.
    return StepUpEnabled | StepDownEnabled;
}

QSize PanelSpinBox::sizeHint() const {
    QSize hint = QAbstractSpinBox::sizeHint();
    // Only ever narrows the default: about nine digits plus 24 pixels for the frame and arrows.
    hint.setWidth(std::min(hint.width(), fontMetrics().horizontalAdvance(QString(9, '0')) + 24));
    return hint;
}
