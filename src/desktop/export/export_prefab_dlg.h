#pragma once

#include <QDialog>

#include "core/mapfile/particle_brush.h"

class QRadioButton;

// The options of a prefab export: the brushes' format, brush primitives
// (Radiant's prefab form) or axial (the form most maps use; a map takes
// only brushes of its own format). Starts at the format given (the one
// chosen last). Says where the emitter sits in the prefab.
class ExportPrefabDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExportPrefabDialog(QWidget* parent = nullptr,
                                vexlume::BrushFormat format = vexlume::BrushFormat::Primitives);

    // The format chosen once the dialog was accepted.
    vexlume::BrushFormat format;

    void accept() override;

private:
    QRadioButton* m_primitives;
    QRadioButton* m_axial;
};
