#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "core/fields/field_table.h"

// The Properties sheet's three pages as data: what each is called, which of
// the field table's sections it shows, where each control stands and which
// field it shows, the order in which a read checks its controls, its list
// of axes or tweens, and the help of its controls that are no field. A
// field on a page is one cell of its layout; the field itself (its kind,
// range, words and help) is the field table's. A field of a page's section
// that the page's layout has no cell for gets a control of its own below
// the layout's.
namespace sheet_pages {

// What a cell of a page's layout holds.
enum class CellKind {
    Edit,    // a single-line edit of its field
    Choice,  // a box of its field's choices: a shape over the life, the area
    Blend,   // the blend's box: typed, with the usual words to pick from
    List,    // the page's list of axes or tweens, left of its group's grid
    Text,    // a plain label ("degrees"); its text is `label`
    Extra,   // a control the page makes itself (PropertyPage::MakeExtra)
};

// How a block places its cells.
enum class Arrangement {
    Grid,    // each cell at its row and column, its label in the column before
    Column,  // one under the other, each label above its control
    Row,     // side by side, each label before its control, then the room left
};

// One control of a page and its label.
struct Cell {
    CellKind kind = CellKind::Edit;
    const char* label = "";  // with its mnemonic ("S&hape:"); gives the focus to the control
    const char* name = "";   // the control's object name: "lifeEdit"
    // The field it shows, by its key in the field table; a control that
    // shows one element per axis or per tween names one for each entry of
    // the page's list, in the order of the entries' item data.
    std::vector<const char*> fields = {};
    int id = 0;  // its number in the page's dialog template; 0: none
    // How wide: an edit, this many digits; a list or the blend box, this
    // many times the width of `sample`.
    int width = 7;
    const char* sample = "";
    // The words a blend box offers to pick, put in when the page is first
    // shown (before its fields are).
    std::vector<const char*> words = {};
    bool readOnly = false;
    bool tabStop = true;  // in the page's focus order, where the table has it
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

// A group box of controls, or (with no title) a row on the page itself.
struct Block {
    const char* title = "";
    Arrangement arrangement = Arrangement::Grid;
    std::vector<Cell> cells = {};
    // The grid's column or row that takes the room left; -1: none.
    int stretchColumn = -1;
    int stretchRow = -1;
};

struct SheetPage {
    const char* title;       // the tab: "Emitter"
    const char* objectName;  // "pageEmitter"
    const char* section;     // the field table's section it shows
    // Its controls, block by block from the top; the table's order of the
    // cells is the focus order.
    std::vector<Block> layout = {};
    // Its own controls in the order a read takes and checks them: the first
    // bad value in this order is the one the page reports. A control of the
    // layout that it leaves out is read after these, in the layout's order.
    std::vector<const char*> exchange = {};
    // The list whose selected entry picks the element that the per-entry
    // controls show (its entries carry 0, 1, 2 in this order as item data),
    // and the entries; none for the Shader page.
    const char* list = "";
    std::vector<const char*> entries = {};
    // The controls that are no field, and their help.
    struct Help {
        const char* control;
        const char* text;
    };
    std::vector<Help> help = {};
};

const SheetPage& EmitterPage();
const SheetPage& GraphicPage();
const SheetPage& ShaderPage();
const std::vector<const SheetPage*>& Pages();

// The name of the sheet's control that shows the field: the page's own
// control its layout names, or for a field the layout does not hold, the
// one made for it ("framesEdit", "areaCombo").
std::string ControlName(const vexlume::FieldInfo& field);
// The entry of its page's list under which the page's control shows the
// field (its item data), or -1 when the control shows it whatever the
// list's selection.
int EntryOf(const vexlume::FieldInfo& field);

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
