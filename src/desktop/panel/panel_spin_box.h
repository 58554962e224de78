#pragma once

#include <QAbstractSpinBox>

// A spin box over free text: anything may be typed (the panel judges it by
// the Properties sheet's rules and marks what the sheet would refuse), and
// the arrows, the wheel and the Up and Down keys step a number by `step`,
// shown as the sheet shows numbers.
class PanelSpinBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    PanelSpinBox(double step, bool whole, QWidget* parent);

    QString Text() const;
    void SetText(const QString& text);

    void stepBy(int steps) override;
    // Narrow: the panel sits beside the preview.
    QSize sizeHint() const override;
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    // The text changed by the user (typed or stepped).
    void Edited(const QString& text);

protected:
    StepEnabled stepEnabled() const override;

private:
    double m_step;
    bool m_whole;
};
