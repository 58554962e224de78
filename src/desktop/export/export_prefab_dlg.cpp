#include "desktop/export/export_prefab_dlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "desktop/export/dialog_buttons.h"

CExportPrefabDlg::CExportPrefabDlg(QWidget* parent, vexlume::BrushFormat format)
    : QDialog(parent), m_format(format) {
    setWindowTitle("Export prefab...");
    setObjectName("exportPrefabDialog");

    auto* formats = new QGroupBox("Brush format", this);
    m_pPrimitives = new QRadioButton("&Brush primitives (Radiant's prefab form)", formats);
    m_pPrimitives->setObjectName("primitivesRadio");
    m_pAxial = new QRadioButton("&Axial (the form most maps and game packs use)", formats);
    m_pAxial->setObjectName("axialRadio");
    m_pAxial->setToolTip(
        "Three points a side, then the texture, its offsets, rotation and scales. The map "
        "compiler refuses a map that mixes the two formats: choose the one of your map.");
    (format == vexlume::BrushFormat::Axial ? m_pAxial : m_pPrimitives)->setChecked(true);
    auto* formatsLayout = new QVBoxLayout(formats);
    formatsLayout->addWidget(m_pPrimitives);
    formatsLayout->addWidget(m_pAxial);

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
    findChild<QPushButton*>("okButton")->setFocus(Qt::OtherFocusReason);
}

void CExportPrefabDlg::accept() {
    m_format =
        m_pAxial->isChecked() ? vexlume::BrushFormat::Axial : vexlume::BrushFormat::Primitives;
    QDialog::accept();
}
