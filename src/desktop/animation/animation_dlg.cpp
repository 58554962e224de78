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
    m_pStart = new QDoubleSpinBox(this);
    m_pStart->setObjectName("startField");
    m_pStart->setRange(0.0, 1.0e6);
    m_pStart->setDecimals(3);
    m_pStart->setSuffix(" s");
    m_pStart->setValue(initial.start);
    m_pStart->setToolTip("The clock time of the first frame, in seconds");
    m_pDuration = new QDoubleSpinBox(this);
    m_pDuration->setObjectName("durationField");
    m_pDuration->setRange(0.01, 3600.0);
    m_pDuration->setDecimals(2);
    m_pDuration->setSuffix(" s");
    m_pDuration->setValue(initial.duration);
    m_pDuration->setToolTip("The length of the animation in seconds, up to an hour");
    m_pFps = new QSpinBox(this);
    m_pFps->setObjectName("fpsField");
    m_pFps->setRange(1, 100);
    m_pFps->setValue(initial.fps);
    m_pFps->setToolTip("Frames per second, 1 to 100");
    m_pWidth = new QSpinBox(this);
    m_pWidth->setObjectName("widthField");
    m_pWidth->setRange(1, 8192);
    m_pWidth->setValue(initial.width);
    m_pHeight = new QSpinBox(this);
    m_pHeight->setObjectName("heightField");
    m_pHeight->setRange(1, 8192);
    m_pHeight->setValue(initial.height);
    auto* size = new QHBoxLayout;
    size->addWidget(m_pWidth);
    size->addWidget(new QLabel("by", this));
    size->addWidget(m_pHeight);
    size->addWidget(new QLabel("pixels", this));
    size->addStretch(1);
    m_pFormat = new QComboBox(this);
    m_pFormat->setObjectName("formatBox");
    m_pFormat->addItems({"Animated WebP picture", "Numbered PNG pictures"});
    m_pFormat->setCurrentIndex(initial.numberedFrames ? 1 : 0);
    m_pLossless = new QCheckBox("&Lossless (every pixel kept; larger)", this);
    m_pLossless->setObjectName("losslessBox");
    m_pLossless->setChecked(initial.lossless);
    m_pQuality = new QSpinBox(this);
    m_pQuality->setObjectName("qualityField");
    m_pQuality->setRange(0, 100);
    m_pQuality->setValue(initial.quality);
    m_pQuality->setToolTip("The WebP quality, 0 to 100, when not lossless");

    auto* form = new QFormLayout;
    form->addRow("&Start:", m_pStart);
    form->addRow("&Duration:", m_pDuration);
    form->addRow("&Frames per second:", m_pFps);
    form->addRow("Si&ze:", size);
    form->addRow("F&ormat:", m_pFormat);
    form->addRow(QString(), m_pLossless);
    form->addRow("&Quality:", m_pQuality);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pFormat, &QComboBox::currentIndexChanged, this, &AnimationDlg::ShowFormat);
    connect(m_pLossless, &QCheckBox::toggled, this, &AnimationDlg::ShowFormat);
    ShowFormat();
}

void AnimationDlg::ShowFormat() {
    const bool webp = m_pFormat->currentIndex() == 0;
    m_pLossless->setEnabled(webp);
    m_pQuality->setEnabled(webp && !m_pLossless->isChecked());
}

AnimationDlg::Choice AnimationDlg::Chosen() const {
    Choice c;
    c.start = m_pStart->value();
    c.duration = m_pDuration->value();
    c.fps = m_pFps->value();
    c.width = m_pWidth->value();
    c.height = m_pHeight->value();
    c.numberedFrames = m_pFormat->currentIndex() == 1;
    c.lossless = m_pLossless->isChecked();
    c.quality = m_pQuality->value();
    return c;
}
