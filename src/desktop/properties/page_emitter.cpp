#include "desktop/properties/page_emitter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>
#include <iterator>

#include "desktop/properties/data_exchange.h"
#include "desktop/properties/field_help.h"
#include "desktop/properties/page_controls.h"

CPageEmitter::CPageEmitter(QWidget* parent) : CPropertyPage("Emitter", parent) {
    setObjectName("pageEmitter");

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
    field_help::Show(
        m_pRise,
        "Units every particle rises above its straight path at mid-life, back on it at the end "
        "of its life (0: none; below 0 it dips). The game's up axis.");
    m_pRiseShape =
        MakeShapeBox(this, "riseShapeCombo",
                     {vexlume::TweenShape::InAndOut, vexlume::TweenShape::SmoothInAndOut});
    field_help::Show(m_pRiseShape,
                     "In and out rises and falls at a steady speed; smooth in and out "
                     "slows at the top, like a thrown spark.");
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
    layout->addStretch(1);

    QWidget* order[] = {m_listAxis,         m_pBase,      m_pSpread,     m_pSpeed,
                        m_pSpeedSpread,     m_pLife,      m_pLifeSpread, m_pSpawnTime,
                        m_pSpawnTimeSpread, m_pParticles, m_pRise,       m_pRiseShape};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

    for (QLineEdit* edit : {m_pBase, m_pSpread, m_pSpeed, m_pLife, m_pSpawnTime, m_pParticles,
                            m_pSpawnTimeSpread, m_pSpeedSpread, m_pLifeSpread, m_pRise})
        connect(edit, &QLineEdit::textChanged, this, [this] { OnChangeField(); });
    connect(m_pRiseShape, &QComboBox::activated, this, [this] { OnChangeField(); });
    for (QWidget* field : std::initializer_list<QWidget*>{
             m_listAxis, m_pBase, m_pSpread, m_pSpeed, m_pSpeedSpread, m_pLife, m_pLifeSpread,
             m_pSpawnTime, m_pSpawnTimeSpread, m_pParticles})
        field_help::Show(field, field_help::Emitter(field->objectName().toUtf8().constData()));
    connect(m_listAxis, &QListWidget::currentRowChanged, this,
            [this](int row) { ChangeListSelection(m_listAxis, m_nAxis, row); });
    GuardList(m_listAxis);
}

void CPageEmitter::DoDataExchange(CDataExchange& dx) {
    dx.Text(m_pLife, m_fLife);
    dx.MinMax(m_fLife, 0.0f, 60.0f);
    dx.Text(m_pSpeed, m_fSpeed);
    dx.Text(m_pParticles, m_nNumParticles);
    dx.MinMax(m_nNumParticles, 1, 1000);
    dx.Text(m_pSpawnTime, m_fSpawnTime);
    dx.MinMax(m_fSpawnTime, 0.0f, 1.0f);
    dx.Text(m_pSpawnTimeSpread, m_fSpawnTimeSpread);
    dx.MinMax(m_fSpawnTimeSpread, 0.0f, 1.0f);
    dx.Text(m_pSpeedSpread, m_fSpeedSpread);
    dx.Text(m_pLifeSpread, m_fLifeSpread);
    // The game's world reaches 65,536 units from its centre each way.
    dx.Text(m_pRise, m_fRise);
    dx.MinMax(m_fRise, -65536.0f, 65536.0f);
    dx.Shape(m_pRiseShape, m_riseShape);
    if (m_nAxis < 0) return;  // the list is not filled yet
    const int k = m_listAxis->item(m_nAxis)->data(Qt::UserRole).toInt();
    dx.Text(m_pBase, m_fAxisBase[k]);
    dx.MinMax(m_fAxisBase[k], 0.0f, 360.0f);
    dx.Text(m_pSpread, m_fAxisSpread[k]);
    dx.MinMax(m_fAxisSpread[k], 0.0f, 360.0f);
}

void CPageEmitter::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    FillList(m_listAxis, {"X-Axis", "Y-Axis", "Z-Axis"}, m_nAxis);
}
