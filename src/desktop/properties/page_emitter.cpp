#include "desktop/properties/page_emitter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>
#include <iterator>

#include "desktop/properties/page_controls.h"
#include "desktop/properties/sheet_pages.h"

EmitterPage::EmitterPage(QWidget* parent) : PropertyPage(sheet_pages::EmitterPage(), parent) {
    auto* rotation = new QGroupBox("Rotation", this);
    axis = new QListWidget(rotation);
    axis->setObjectName("axisList");
    SetControlId(axis, 1000);
    axis->setSortingEnabled(true);
    axis->setSelectionMode(QAbstractItemView::SingleSelection);
    axis->setFixedHeight(axis->fontMetrics().height() * 4);
    axis->setMaximumWidth(axis->fontMetrics().horizontalAdvance("X-Axis") * 2);
    m_base = MakeEdit(rotation, "baseEdit", 1001);
    m_spread = MakeEdit(rotation, "spreadEdit", 1002);
    auto* rotationGrid = new QGridLayout;
    rotationGrid->addWidget(MakeLabel(rotation, "Base:", m_base), 0, 0);
    rotationGrid->addWidget(m_base, 0, 1);
    rotationGrid->addWidget(MakeLabel(rotation, "degrees"), 0, 2);
    rotationGrid->addWidget(MakeLabel(rotation, "Spread:", m_spread), 1, 0);
    rotationGrid->addWidget(m_spread, 1, 1);
    rotationGrid->addWidget(MakeLabel(rotation, "degrees"), 1, 2);
    rotationGrid->setColumnStretch(3, 1);
    auto* rotationLayout = new QHBoxLayout(rotation);
    rotationLayout->addWidget(axis);
    rotationLayout->addLayout(rotationGrid, 1);

    auto* timing = new QGroupBox("Timing", this);
    m_speed = MakeEdit(timing, "speedEdit", 1003);
    m_speedSpread = MakeEdit(timing, "speedSpreadEdit", 1020);
    m_life = MakeEdit(timing, "lifeEdit", 1004);
    m_lifeSpread = MakeEdit(timing, "lifeSpreadEdit", 1021);
    m_spawnTime = MakeEdit(timing, "spawnTimeEdit", 1005);
    m_spawnTimeSpread = MakeEdit(timing, "spawnTimeSpreadEdit", 1019);
    auto* timingGrid = new QGridLayout(timing);
    const struct {
        const char* label;
        QLineEdit* base;
        QLineEdit* spread;
    } rows[] = {{"Speed:", m_speed, m_speedSpread},
                {"Life:", m_life, m_lifeSpread},
                {"Spawntime:", m_spawnTime, m_spawnTimeSpread}};
    for (int r = 0; r < 3; ++r) {
        timingGrid->addWidget(MakeLabel(timing, rows[r].label, rows[r].base), r, 0);
        timingGrid->addWidget(rows[r].base, r, 1);
        timingGrid->addWidget(MakeLabel(timing, "Spread:", rows[r].spread), r, 2);
        timingGrid->addWidget(rows[r].spread, r, 3);
    }
    timingGrid->setColumnStretch(4, 1);

    m_particles = MakeEdit(this, "particlesEdit", 1013);
    auto* count = new QHBoxLayout;
    count->addWidget(MakeLabel(this, "Number of particles:", m_particles));
    count->addWidget(m_particles);
    count->addStretch(1);

    m_rise = MakeEdit(this, "riseEdit", 0);
    m_rise->setAccessibleDescription("");
    m_riseShape =
        MakeShapeBox(this, "riseShapeCombo",
                     {vexlume::TweenShape::InAndOut, vexlume::TweenShape::SmoothInAndOut});
    auto* rise = new QHBoxLayout;
    rise->addWidget(MakeLabel(this, "&Rise:", m_rise));
    rise->addWidget(m_rise);
    rise->addWidget(MakeLabel(this, "units"));
    rise->addWidget(MakeLabel(this, "Sha&pe:", m_riseShape));
    rise->addWidget(m_riseShape);
    rise->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rotation);
    layout->addWidget(timing);
    layout->addLayout(count);
    layout->addLayout(rise);

    QWidget* order[] = {axis,   m_base,       m_spread,    m_speed,           m_speedSpread,
                        m_life, m_lifeSpread, m_spawnTime, m_spawnTimeSpread, m_particles,
                        m_rise, m_riseShape};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    AddOtherFields(layout, m_riseShape);
    layout->addStretch(1);

    for (QLineEdit* edit : {m_base, m_spread, m_speed, m_life, m_spawnTime, m_particles,
                            m_spawnTimeSpread, m_speedSpread, m_lifeSpread, m_rise})
        connect(edit, &QLineEdit::textChanged, this, [this] { OnChangeField(); });
    connect(m_riseShape, &QComboBox::activated, this, [this] { OnChangeField(); });
    UseList(axis);
}
