/*
 * Builds the shader export's options dialog: two check boxes in a group box, OK and Cancel beside
 * them, at a fixed size. The work-around box always starts cleared, while the nopicmip box starts
 * at the value passed in. Accept copies both states into the public fields, so after Cancel
 * workaround stays false and noPicmip stays as given.
 */
#include "desktop/export/export_shader_dlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/export/dialog_buttons.h"

ExportShaderDialog::ExportShaderDialog(QWidget* parent, bool noPicmip)
    : QDialog(parent), noPicmip(noPicmip) {
    setWindowTitle("Export shader...");
    setObjectName("exportShaderDialog");

    auto* options = new QGroupBox("Options", this);
    m_workaround = new QCheckBox("Generate work-around code", options);
    m_workaround->setObjectName("workaroundCheck");
    m_workaround->setToolTip(
        "For a map compiler that stumbles on shaders that turn their brush to the viewer: "
        "writes every \"deformvertexes autosprite\" line behind the marker "
        "//-UNCMT4RELEASE-//, so the compiler reads it as a comment. Remove the marker from "
        "the script once the map is compiled; until then the game draws the particles flat, "
        "with misaligned textures. Leave it off unless your compiler needs it. Not "
        "kept: off at every export.");
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(m_workaround);
    m_noPicmip = new QCheckBox("Full texture detail for every player", options);
    m_noPicmip->setObjectName("noPicmipCheck");
    m_noPicmip->setChecked(noPicmip);
    m_noPicmip->setToolTip(
        "Writes nopicmip in every shader: players who lower the game's texture detail "
        "(r_picmip, 1 by default) still see the texture whole. Kept with the effect.");
    optionsLayout->addWidget(m_noPicmip);

    QBoxLayout* buttons = OkCancelButtons(this, true);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(options, 1);
    layout->addLayout(buttons);
    // The size comes from the layout's hint only after every widget is added, so the dialog fits
    // its full contents and cannot be resized.
    setFixedSize(sizeHint());
    // OK has the focus, as in the dialog's template: Space and Return press
    // it, and the box is ticked only on purpose.
    findChild<QPushButton*>("okButton")->setFocus(Qt::OtherFocusReason);
}

void ExportShaderDialog::accept() {
    // Both fields change only here, so a caller reads them only after the dialog returns Accepted.
    workaround = m_workaround->isChecked();
    noPicmip = m_noPicmip->isChecked();
    QDialog::accept();
}
