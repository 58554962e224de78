/*
 * Asks for the emitter's map position in three line edits, filled from the origin given. On OK the
 * fields are parsed in order, and the first one that fails stops the accept, so origin changes
 * only when all three are valid.
 */
#include "desktop/export/into_map_dlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/export/dialog_buttons.h"
#include "desktop/platform/ui_services.h"

IntoMapDialog::IntoMapDialog(QWidget* parent, const std::array<double, 3>& origin)
    : QDialog(parent), origin(origin) {
    setWindowTitle("Into Map...");
    setObjectName("intoMapDialog");
    auto* note = new QLabel(
        "Where the emitter goes in the map, in game units. The effect's brushes go in as one "
        "func_group in the map's own brush format, in place of the group this effect put there "
        "before; nothing else in the map changes. Edit > Copy Brushes uses the same point.",
        this);
    note->setWordWrap(true);
    auto* form = new QFormLayout;
    const char* names[3] = {"originX", "originY", "originZ"};
    const char* labels[3] = {"&X:", "&Y:", "&Z:"};
    for (std::size_t k = 0; k < 3; ++k) {
        m_fields[k] =
            new QLineEdit(QString::number(origin[k], 'g', QLocale::FloatingPointShortest), this);
        m_fields[k]->setObjectName(names[k]);
        form->addRow(labels[k], m_fields[k]);
    }
    QBoxLayout* buttons = OkCancelButtons(this, false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void IntoMapDialog::accept() {
    // Values are collected in a local copy, so a failure in Y or Z leaves origin exactly as it
    // was.
    std::array<double, 3> typed{};
    for (std::size_t k = 0; k < 3; ++k) {
        bool ok = false;
        const double value = m_fields[k]->text().trimmed().toDouble(&ok);
        // Written so that "nan", which the toolkit reads as a number, fails
        // too: it would put "nan" into every point of the map's brushes.
        if (!ok || !(value >= -65536.0 && value <= 65536.0)) {
            UiServices::Instance().Beep();
            m_fields[k]->setFocus();
            m_fields[k]->selectAll();
            return;
        }
        typed[k] = value;
    }
    origin = typed;
    QDialog::accept();
}
