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

    QDoubleSpinBox* StartField() const { return m_start; }
    QDoubleSpinBox* DurationField() const { return m_duration; }
    QSpinBox* FpsField() const { return m_fps; }
    QComboBox* FormatBox() const { return m_format; }
    QCheckBox* LosslessBox() const { return m_lossless; }
    QSpinBox* QualityField() const { return m_quality; }

private:
    void ShowFormat();

    QDoubleSpinBox* m_start;
    QDoubleSpinBox* m_duration;
    QSpinBox* m_fps;
    QSpinBox* m_width;
    QSpinBox* m_height;
    QComboBox* m_format;
    QCheckBox* m_lossless;
    QSpinBox* m_quality;
};
