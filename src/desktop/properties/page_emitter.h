#pragma once

#include "desktop/properties/property_page.h"

// The Emitter page: the emission cone per axis, speed, life and spawn time
// with their spreads, the number of particles and the rise; below them the
// emission area. Its controls are its layout's (sheet_pages::EmitterPage).
class EmitterPage : public PropertyPage {
    Q_OBJECT
public:
    explicit EmitterPage(QWidget* parent = nullptr);
};
