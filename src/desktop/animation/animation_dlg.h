#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

// File > Export > Animation: the start time, the length, the frame rate,
// the picture's size, and whether to write one animated WebP (lossless or
// at a quality) or numbered PNG pictures.
class AnimationDlg : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        double start = 0.0;
        double duration = 2.0;
        int fps = 25;
        int width = 800;
        int height = 600;
        bool numberedFrames = false;
        bool lossless = true;
        int quality = 90;
    };
    AnimationDlg(QWidget* parent, const Choice& initial);

    Choice Chosen() const;

    QDoubleSpinBox* StartField() const { return m_pStart; }
    QDoubleSpinBox* DurationField() const { return m_pDuration; }
    QSpinBox* FpsField() const { return m_pFps; }
    QComboBox* FormatBox() const { return m_pFormat; }
    QCheckBox* LosslessBox() const { return m_pLossless; }
    QSpinBox* QualityField() const { return m_pQuality; }

private:
    void ShowFormat();

    QDoubleSpinBox* m_pStart;
    QDoubleSpinBox* m_pDuration;
    QSpinBox* m_pFps;
    QSpinBox* m_pWidth;
    QSpinBox* m_pHeight;
    QComboBox* m_pFormat;
    QCheckBox* m_pLossless;
    QSpinBox* m_pQuality;
};
