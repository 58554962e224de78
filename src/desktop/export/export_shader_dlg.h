#pragma once

#include <QDialog>

class QCheckBox;

// The options of a shader export: whether to write the work-around form of
// the autosprite lines (always starts unchecked), and whether every shader
// says nopicmip (starts as the effect keeps it).
class ExportShaderDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExportShaderDialog(QWidget* parent = nullptr, bool noPicmip = false);

    // The check boxes' states once the dialog was accepted.
    bool workaround = false;
    bool noPicmip = false;

    void accept() override;

private:
    QCheckBox* m_workaround;
    QCheckBox* m_noPicmip;
};
