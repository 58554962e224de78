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
             m_listAxis, m_pSpeed, m_pSpeedSpread, m_pLife, m_pLifeSpread, m_pSpawnTime,
             m_pSpawnTimeSpread, m_pParticles, m_pRise, m_pRiseShape})
        field_help::Show(
            field, field_help::Sheet(field->objectName().toUtf8().constData(), -1, m_emitter));
    connect(m_listAxis, &QListWidget::currentRowChanged, this,
            [this](int row) { ChangeListSelection(m_listAxis, m_nAxis, row); });
    GuardList(m_listAxis);
}

void CPageEmitter::DoDataExchange(CDataExchange& dx) {
    dx.Text(m_pLife, m_fLife);
    dx.Range(m_fLife, "life");
    dx.Text(m_pSpeed, m_fSpeed);
    dx.Text(m_pParticles, m_nNumParticles);
    dx.Range(m_nNumParticles, "particles");
    dx.Text(m_pSpawnTime, m_fSpawnTime);
    dx.Range(m_fSpawnTime, "spawnTime");
    dx.Text(m_pSpawnTimeSpread, m_fSpawnTimeSpread);
    dx.Range(m_fSpawnTimeSpread, "spawnTimeSpread");
    dx.Text(m_pSpeedSpread, m_fSpeedSpread);
    dx.Text(m_pLifeSpread, m_fLifeSpread);
    dx.Text(m_pRise, m_fRise);
    dx.Range(m_fRise, "rise");
    dx.Shape(m_pRiseShape, m_riseShape);
    if (m_nAxis < 0) return;  // the list is not filled yet
    const int k = m_listAxis->item(m_nAxis)->data(Qt::UserRole).toInt();
    static const char* const kBase[3] = {"axisBaseX", "axisBaseY", "axisBaseZ"};
    static const char* const kSpread[3] = {"axisSpreadX", "axisSpreadY", "axisSpreadZ"};
    dx.Text(m_pBase, m_fAxisBase[k]);
    dx.Range(m_fAxisBase[k], kBase[k]);
    dx.Text(m_pSpread, m_fAxisSpread[k]);
    dx.Range(m_fAxisSpread[k], kSpread[k]);
    if (!dx.m_bSaveAndValidate)
        for (QWidget* edit : {static_cast<QWidget*>(m_pBase), static_cast<QWidget*>(m_pSpread)})
            field_help::Show(
                edit, field_help::Sheet(edit->objectName().toUtf8().constData(), k, m_emitter));
}

void CPageEmitter::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    FillList(m_listAxis, {"X-Axis", "Y-Axis", "Z-Axis"}, m_nAxis);
}
