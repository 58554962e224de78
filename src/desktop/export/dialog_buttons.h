#pragma once

class QBoxLayout;
class QDialog;

// The export dialogs' OK (the default button; it accepts the dialog) and
// Cancel (it rejects it), named okButton and cancelButton: in a column
// beside the dialog's fields, the room left below them, or in a row under
// the fields, the room left before them.
QBoxLayout* OkCancelButtons(QDialog* dialog, bool column);
