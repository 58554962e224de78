/*
 * Builds the animation export dialog from an initial Choice, and Chosen reads the fields back into
 * a Choice. Each field takes its starting value from the Choice, and the format box's index stands
 * for the output kind: 0 is one WebP and 1 is numbered PNG pictures. ShowFormat enables only the
 * fields that apply to the chosen format. It runs once at construction and again whenever the
 * format or the lossless box changes.
 */
#include "desktop/animation/animation_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

AnimationDlg::AnimationDlg(QWidget* parent, const Choice& initial) : QDialog(parent) {
    setObjectName("animationDialog");
    setWindowTitle("Export Animation");
    m_start = new QDoubleSpinBox(this);
    m_start->setObjectName("startField");
    // An initial start outside 0 to a million seconds is clamped by the spin box, not rejected.
    m_start->setRange(0.0, 1.0e6);
    m_start->setDecimals(3);
    m_start->setSuffix(" s");
    m_start->setValue(initial.start);
    m_start->setToolTip("The clock time of the first frame, in seconds");
    m_duration = new QDoubleSpinBox(this);
    m_duration->setObjectName("durationField");
    // The lowest duration still gives a frame, since the export makes at least one.
    m_duration->setRange(0.01, 3600.0);
    m_duration->setDecimals(2);
    m_duration->setSuffix(" s");
    m_duration->setValue(initial.duration);
    m_duration->setToolTip("The length of the animation in seconds, up to an hour");
    m_fps = new QSpinBox(this);
    m_fps->setObjectName("fpsField");
    m_fps->setRange(1, 100);
    m_fps->setValue(initial.fps);
    m_fps->setToolTip("Frames per second, 1 to 100");
    m_width = new QSpinBox(this);
    m_width->setObjectName("widthField");
    // Both sides take 1 to 8192 pixels, so a larger view size given as initial is clamped.
    m_width->setRange(1, 8192);
    m_width->setValue(initial.width);
    m_height = new QSpinBox(this);
    m_height->setObjectName("heightField");
    m_height->setRange(1, 8192);
    m_height->setValue(initial.height);
    auto* size = new QHBoxLayout;
    size->addWidget(m_width);
    size->addWidget(new QLabel("by", this));
    size->addWidget(m_height);
    size->addWidget(new QLabel("pixels", this));
    size->addStretch(1);
    m_format = new QComboBox(this);
    m_format->setObjectName("formatBox");
    m_format->addItems({"Animated WebP picture", "Numbered PNG pictures"});
    // The index mapping here must match ShowFormat and Chosen.
    m_format->setCurrentIndex(initial.numberedFrames ? 1 : 0);
    m_lossless = new QCheckBox("&Lossless (every pixel kept; larger)", this);
    m_lossless->setObjectName("losslessBox");
    m_lossless->setChecked(initial.lossless);
    m_quality = new QSpinBox(this);
    m_quality->setObjectName("qualityField");
    m_quality->setRange(0, 100);
    m_quality->setValue(initial.quality);
    m_quality->setToolTip("The WebP quality, 0 to 100, when not lossless");

    auto* form = new QFormLayout;
    form->addRow("&Start:", m_start);
    form->addRow("&Duration:", m_duration);
    form->addRow("&Frames per second:", m_fps);
    form->addRow("Si&ze:", size);
    form->addRow("F&ormat:", m_format);
    form->addRow(QString(), m_lossless);
    form->addRow("&Quality:", m_quality);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Either change can alter which of the lossless box and the quality field apply.
    connect(m_format, &QComboBox::currentIndexChanged, this, &AnimationDlg::ShowFormat);
    connect(m_lossless, &QCheckBox::toggled, this, &AnimationDlg::ShowFormat);
    // Sets the enabled state before the dialog is first shown.
    ShowFormat();
}

void AnimationDlg::ShowFormat() {
    // For example, numbered PNG disables both, and WebP with lossless checked disables only the
    // quality.
    const bool webp = m_format->currentIndex() == 0;
    m_lossless->setEnabled(webp);
    m_quality->setEnabled(webp && !m_lossless->isChecked());
}

AnimationDlg::Choice AnimationDlg::Chosen() const {
    Choice c;
    c.start = m_start->value();
    c.duration = m_duration->value();
    c.fps = m_fps->value();
    c.width = m_width->value();
    c.height = m_height->value();
    // Inverse of the index chosen from numberedFrames in the constructor.
    c.numberedFrames = m_format->currentIndex() == 1;
    c.lossless = m_lossless->isChecked();
    // Read even while disabled, so the quality the user set survives a lossless export.
    c.quality = m_quality->value();
    return c;
}
