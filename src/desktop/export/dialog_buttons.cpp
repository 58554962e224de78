/*
 * Makes the OK and Cancel buttons the export dialogs share. The buttons belong to the dialog, but
 * the returned layout has no parent, so the caller must add it to a layout of the dialog.
 */
#include "desktop/export/dialog_buttons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

QBoxLayout* OkCancelButtons(QDialog* dialog, bool column) {
    auto* ok = new QPushButton("OK", dialog);
    ok->setObjectName("okButton");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", dialog);
    cancel->setObjectName("cancelButton");
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // In a row, the stretch goes first and pushes the buttons right. In a column, it goes last and
    // pushes them up.
    auto* buttons = column ? static_cast<QBoxLayout*>(new QVBoxLayout)
                           : static_cast<QBoxLayout*>(new QHBoxLayout);
    if (!column) buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    if (column) buttons->addStretch();
    return buttons;
}
