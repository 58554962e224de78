#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "core/fields/field_table.h"

// The Properties sheet's three pages as data: what each is called, which of
// the field table's sections it shows, the order in which a read checks its
// controls, its list of axes or tweens, and the help of its controls that
// are no field. The fields themselves (their kind, range, words and help)
// are the field table's; a field of a page's section that the page's own
// layout has no control for gets one of its own below it.
namespace sheet_pages {

struct SheetPage {
    const char* title;       // the tab: "Emitter"
    const char* objectName;  // "pageEmitter"
    const char* section;     // the field table's section it shows
    // Its own controls in the order a read takes and checks them: the first
    // bad value in this order is the one the page reports.
    std::vector<const char*> exchange;
    // The list whose selected entry picks the element that the per-entry
    // controls show (its entries carry 0, 1, 2 in this order as item data),
    // and the entries; none for the Shader page.
    const char* list = "";
    std::vector<const char*> entries;
    // The controls that are no field, and their help.
    struct Help {
        const char* control;
        const char* text;
    };
    std::vector<Help> help;
};

const SheetPage& EmitterPage();
const SheetPage& GraphicPage();
const SheetPage& ShaderPage();
const std::vector<const SheetPage*>& Pages();

// The name of the sheet's control that shows the field: the page's own
// control the table names, or for a field the page's layout does not hold,
// the one made for it ("framesEdit", "areaCombo").
std::string ControlName(const vexlume::FieldInfo& field);

// The field that control `control` shows while its page's list has entry
// `entry` selected (-1: none), or -1 when it shows none then.
int FieldOf(const std::string& control, int entry);

// The help of a control of a page that is no field, or nothing.
const char* OwnHelp(const std::string& control);

// The emitter the pages make of `before`: each field taken from the copy of
// the page that shows its section, whatever the other pages hold.
struct PageCopy {
    const char* section;
    const vexlume::Emitter* emitter;
};
vexlume::Emitter PageValues(const vexlume::Emitter& before, std::initializer_list<PageCopy> pages);

}  // namespace sheet_pages
