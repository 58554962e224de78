#include "desktop/properties/page_emitter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>
#include <iterator>

#include "desktop/properties/page_controls.h"
#include "desktop/properties/sheet_pages.h"

CPageEmitter::CPageEmitter(QWidget* parent) : CPropertyPage(sheet_pages::EmitterPage(), parent) {
    auto* rotation = new QGroupBox("Rotation", this);
    m_listAxis = new QListWidget(rotation);
    m_listAxis->setObjectName("axisList");
    SetControlId(m_listAxis, 1000);
    m_listAxis->setSortingEnabled(true);
    m_listAxis->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listAxis->setFixedHeight(m_listAxis->fontMetrics().height() * 4);
    m_listAxis->setMaximumWidth(m_listAxis->fontMetrics().horizontalAdvance("X-Axis") * 2);
    m_pBase = MakeEdit(rotation, "baseEdit", 1001);
    m_pSpread = MakeEdit(rotation, "spreadEdit", 1002);
    auto* rotationGrid = new QGridLayout;
    rotationGrid->addWidget(MakeLabel(rotation, "Base:", m_pBase), 0, 0);
    rotationGrid->addWidget(m_pBase, 0, 1);
    rotationGrid->addWidget(MakeLabel(rotation, "degrees"), 0, 2);
    rotationGrid->addWidget(MakeLabel(rotation, "Spread:", m_pSpread), 1, 0);
    rotationGrid->addWidget(m_pSpread, 1, 1);
    rotationGrid->addWidget(MakeLabel(rotation, "degrees"), 1, 2);
    rotationGrid->setColumnStretch(3, 1);
    auto* rotationLayout = new QHBoxLayout(rotation);
    rotationLayout->addWidget(m_listAxis);
    rotationLayout->addLayout(rotationGrid, 1);

    auto* timing = new QGroupBox("Timing", this);
    m_pSpeed = MakeEdit(timing, "speedEdit", 1003);
    m_pSpeedSpread = MakeEdit(timing, "speedSpreadEdit", 1020);
    m_pLife = MakeEdit(timing, "lifeEdit", 1004);
    m_pLifeSpread = MakeEdit(timing, "lifeSpreadEdit", 1021);
    m_pSpawnTime = MakeEdit(timing, "spawnTimeEdit", 1005);
    m_pSpawnTimeSpread = MakeEdit(timing, "spawnTimeSpreadEdit", 1019);
    auto* timingGrid = new QGridLayout(timing);
    const struct {
        const char* label;
        QLineEdit* base;
        QLineEdit* spread;
    } rows[] = {{"Speed:", m_pSpeed, m_pSpeedSpread},
                {"Life:", m_pLife, m_pLifeSpread},
                {"Spawntime:", m_pSpawnTime, m_pSpawnTimeSpread}};
    for (int r = 0; r < 3; ++r) {
        timingGrid->addWidget(MakeLabel(timing, rows[r].label, rows[r].base), r, 0);
        timingGrid->addWidget(rows[r].base, r, 1);
        timingGrid->addWidget(MakeLabel(timing, "Spread:", rows[r].spread), r, 2);
        timingGrid->addWidget(rows[r].spread, r, 3);
    }
    timingGrid->setColumnStretch(4, 1);

    m_pParticles = MakeEdit(this, "particlesEdit", 1013);
    auto* count = new QHBoxLayout;
    count->addWidget(MakeLabel(this, "Number of particles:", m_pParticles));
    count->addWidget(m_pParticles);
    count->addStretch(1);

    m_pRise = MakeEdit(this, "riseEdit", 0);
    m_pRise->setAccessibleDescription("");
    m_pRiseShape =
        MakeShapeBox(this, "riseShapeCombo",
                     {vexlume::TweenShape::InAndOut, vexlume::TweenShape::SmoothInAndOut});
    auto* rise = new QHBoxLayout;
    rise->addWidget(MakeLabel(this, "&Rise:", m_pRise));
    rise->addWidget(m_pRise);
    rise->addWidget(MakeLabel(this, "units"));
    rise->addWidget(MakeLabel(this, "Sha&pe:", m_pRiseShape));
    rise->addWidget(m_pRiseShape);
    rise->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rotation);
    layout->addWidget(timing);
    layout->addLayout(count);
    layout->addLayout(rise);

    QWidget* order[] = {m_listAxis,         m_pBase,      m_pSpread,     m_pSpeed,
                        m_pSpeedSpread,     m_pLife,      m_pLifeSpread, m_pSpawnTime,
                        m_pSpawnTimeSpread, m_pParticles, m_pRise,       m_pRiseShape};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    AddOtherFields(layout, m_pRiseShape);
    layout->addStretch(1);

    for (QLineEdit* edit : {m_pBase, m_pSpread, m_pSpeed, m_pLife, m_pSpawnTime, m_pParticles,
                            m_pSpawnTimeSpread, m_pSpeedSpread, m_pLifeSpread, m_pRise})
        connect(edit, &QLineEdit::textChanged, this, [this] { OnChangeField(); });
    connect(m_pRiseShape, &QComboBox::activated, this, [this] { OnChangeField(); });
    UseList(m_listAxis);
}
