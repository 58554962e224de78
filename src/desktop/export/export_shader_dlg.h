#pragma once

#include <QDialog>

class QCheckBox;

// The options of a shader export: whether to write the work-around form of
// the autosprite lines (always starts unchecked), and whether every shader
// says nopicmip (starts as the effect keeps it).
class CExportShaderDlg : public QDialog {
    Q_OBJECT
public:
    explicit CExportShaderDlg(QWidget* parent = nullptr, bool noPicmip = false);

    // The check boxes' states once the dialog was accepted.
    bool m_bWorkaround = false;
    bool m_bNoPicmip = false;

    void accept() override;

private:
    QCheckBox* m_pWorkaround;
    QCheckBox* m_pNoPicmip;
};
