#pragma once

#include "desktop/properties/property_page.h"

class QComboBox;
class QLineEdit;
class QListWidget;

// The Emitter page: the emission cone per axis, speed, life and spawn time
// with their spreads, the number of particles and the rise; below them the
// emission area.
class CPageEmitter : public CPropertyPage {
    Q_OBJECT
public:
    explicit CPageEmitter(QWidget* parent = nullptr);

    QListWidget* m_listAxis;

private:
    QLineEdit* m_pBase;             // 1001
    QLineEdit* m_pSpread;           // 1002
    QLineEdit* m_pSpeed;            // 1003
    QLineEdit* m_pLife;             // 1004
    QLineEdit* m_pSpawnTime;        // 1005
    QLineEdit* m_pParticles;        // 1013
    QLineEdit* m_pSpawnTimeSpread;  // 1019
    QLineEdit* m_pSpeedSpread;      // 1020
    QLineEdit* m_pLifeSpread;       // 1021
    QLineEdit* m_pRise;             // units above the path at mid-life
    QComboBox* m_pRiseShape;
};
