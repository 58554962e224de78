#pragma once

#include "desktop/properties/property_page.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QToolButton;

// The Graphic page: texture, blend mode, texture rotation, the start and end
// values of the three tweens and the colour; below them the frames of a
// numbered texture.
class CPageGraphic : public CPropertyPage {
    Q_OBJECT
public:
    explicit CPageGraphic(QWidget* parent = nullptr);

    void OnInitDialog() override;

    QListWidget* m_listTween;

protected:
    // The tween fields' tooltips follow the tween shown and the blend typed.
    void UpdateHelp() override;

private:
    QLineEdit* m_pTexture;         // 1004
    QComboBox* m_pBlend;           // 1005
    QLineEdit* m_pEnd;             // 1008
    QLineEdit* m_pEndSpread;       // 1009
    QLineEdit* m_pStartSpread;     // 1010
    QLineEdit* m_pStart;           // 1011
    QLineEdit* m_pRotation;        // 1012
    QLineEdit* m_pRotationSpread;  // 1013
    QComboBox* m_pShape;           // the selected tween's shape over the life
    // The colour at birth and at the end, each with its picker, and the
    // colour's shape over the life.
    QLineEdit* m_pColourStart;
    QLineEdit* m_pColourEnd;
    QToolButton* m_pColourStartPick;
    QToolButton* m_pColourEndPick;
    QComboBox* m_pColourShape;
};
