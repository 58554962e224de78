/*
 * Builds the prefab export's options dialog: two radio buttons for the brush format in a group
 * box, a note on where the emitter lands, and OK and Cancel beside them. The public format field
 * holds the starting choice and is overwritten only on accept, so a cancelled dialog leaves the
 * caller's value as given.
 */
#include "desktop/export/export_prefab_dlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "desktop/export/dialog_buttons.h"

ExportPrefabDialog::ExportPrefabDialog(QWidget* parent, vexlume::BrushFormat format)
    : QDialog(parent), format(format) {
    setWindowTitle("Export prefab...");
    setObjectName("exportPrefabDialog");

    auto* formats = new QGroupBox("Brush format", this);
    m_primitives = new QRadioButton("&Brush primitives (Radiant's prefab form)", formats);
    m_primitives->setObjectName("primitivesRadio");
    m_axial = new QRadioButton("&Axial (the form most maps and game packs use)", formats);
    m_axial->setObjectName("axialRadio");
    m_axial->setToolTip(
        "Three points a side, then the texture, its offsets, rotation and scales. The map "
        "compiler refuses a map that mixes the two formats: choose the one of your map.");
    (format == vexlume::BrushFormat::Axial ? m_axial : m_primitives)->setChecked(true);
    auto* formatsLayout = new QVBoxLayout(formats);
    formatsLayout->addWidget(m_primitives);
    formatsLayout->addWidget(m_axial);

    auto* note = new QLabel(
        "In the prefab the emitter sits at 64 16 64, the middle of each brush's drawn face: "
        "place the prefab so that this point lands where the effect belongs.",
        this);
    note->setObjectName("emitterNote");
    note->setWordWrap(true);

    QBoxLayout* buttons = OkCancelButtons(this, true);
    auto* left = new QVBoxLayout;
    left->addWidget(formats);
    left->addWidget(note);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // Focus goes to OK, so Space or Return accepts the format already shown without touching the
    // radio buttons.
    findChild<QPushButton*>("okButton")->setFocus(Qt::OtherFocusReason);
}

void ExportPrefabDialog::accept() {
    // The choice is read only here. Radio buttons with the same parent exclude each other, so if
    // Axial is not checked the format is Primitives.
    format = m_axial->isChecked() ? vexlume::BrushFormat::Axial : vexlume::BrushFormat::Primitives;
    QDialog::accept();
}
