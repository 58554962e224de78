#pragma once

#include "desktop/properties/property_page.h"

class QComboBox;
class QLineEdit;
class QListWidget;

// The Emitter page: the emission cone per axis, speed, life and spawn time
// with their spreads, the number of particles and the rise; below them the
// emission area.
class EmitterPage : public PropertyPage {
    Q_OBJECT
public:
    explicit EmitterPage(QWidget* parent = nullptr);

    QListWidget* axis;

private:
    QLineEdit* m_base;             // 1001
    QLineEdit* m_spread;           // 1002
    QLineEdit* m_speed;            // 1003
    QLineEdit* m_life;             // 1004
    QLineEdit* m_spawnTime;        // 1005
    QLineEdit* m_particles;        // 1013
    QLineEdit* m_spawnTimeSpread;  // 1019
    QLineEdit* m_speedSpread;      // 1020
    QLineEdit* m_lifeSpread;       // 1021
    QLineEdit* m_rise;             // units above the path at mid-life
    QComboBox* m_riseShape;
};
