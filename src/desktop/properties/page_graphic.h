#pragma once

#include "desktop/properties/property_page.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QToolButton;

// The Graphic page: texture, blend mode, texture rotation, the start and end
// values of the three tweens and the colour; below them the frames of a
// numbered texture.
class GraphicPage : public PropertyPage {
    Q_OBJECT
public:
    explicit GraphicPage(QWidget* parent = nullptr);

    void OnInitDialog() override;

    QListWidget* tween;

protected:
    // The tween fields' tooltips follow the tween shown and the blend typed.
    void UpdateHelp() override;

private:
    QLineEdit* m_texture;         // 1004
    QComboBox* m_blend;           // 1005
    QLineEdit* m_end;             // 1008
    QLineEdit* m_endSpread;       // 1009
    QLineEdit* m_startSpread;     // 1010
    QLineEdit* m_start;           // 1011
    QLineEdit* m_rotation;        // 1012
    QLineEdit* m_rotationSpread;  // 1013
    QComboBox* m_shape;           // the selected tween's shape over the life
    // The colour at birth and at the end, each with its picker, and the
    // colour's shape over the life.
    QLineEdit* m_colourStart;
    QLineEdit* m_colourEnd;
    QToolButton* m_colourStartPick;
    QToolButton* m_colourEndPick;
    QComboBox* m_colourShape;
};
