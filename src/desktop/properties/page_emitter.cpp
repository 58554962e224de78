/*
 * Builds the Emitter page's controls from its sheet layout on construction.
 */
#include "desktop/properties/page_emitter.h"

#include "desktop/properties/sheet_pages.h"

EmitterPage::EmitterPage(QWidget* parent) : PropertyPage(sheet_pages::EmitterPage(), parent) {
    BuildLayout();
}
