#pragma once

#include <QDialog>
#include <array>

class QLineEdit;

// File > Export > Into Map...'s question: where the emitter goes in the
// map, X, Y and Z in game units, starting at the point typed last. OK is
// refused (with a beep and the field's text selected) while a field holds
// no number within the map's reach.
class IntoMapDialog : public QDialog {
    Q_OBJECT
public:
    IntoMapDialog(QWidget* parent, const std::array<double, 3>& origin);

    // The point once the dialog was accepted.
    std::array<double, 3> origin;

    void accept() override;

private:
    std::array<QLineEdit*, 3> m_fields{};
};
