/*
 * Holds the Properties sheet's three pages as static data and answers lookups by searching it. The
 * lookups find which control shows a field and under which list entry, which field a control shows
 * for an entry, and the help of a control that is no field. Each search runs over page, block and
 * cell in that order, so the first cell that names a key wins. A field with no cell gets a name
 * derived from its key, and FieldOf reverses this by trying every field in the table. PageValues
 * merges the pages' separate copies back into one emitter, section by section.
 */
#include "desktop/properties/sheet_pages.h"

#include <cstring>

namespace sheet_pages {

namespace {

using enum CellKind;
using enum Arrangement;

}  // namespace

const SheetPage& EmitterPage() {
    // A function-local static: the table is built on the first call and every later call returns
    // the same object. After the layout come the exchange order, the list's name, its entries and
    // the help. The trailing 3 and 4 of the grids are their stretch columns. baseEdit and
    // spreadEdit each name one field per axis, so with entry 1 selected they show axisBaseY and
    // axisSpreadY. lifeEdit is first in the exchange order, so a bad life value is reported before
    // a bad speed.
    static const SheetPage page{
        "Emitter",
        "pageEmitter",
        "Emitter",
        {{"Rotation",
          Grid,
          {{.kind = List, .name = "axisList", .id = 1000, .width = 2, .sample = "X-Axis"},
           {.label = "Base:",
            .name = "baseEdit",
            .fields = {"axisBaseX", "axisBaseY", "axisBaseZ"},
            .id = 1001,
            .column = 1},
           {.kind = Text, .label = "degrees", .column = 2},
           {.label = "Spread:",
            .name = "spreadEdit",
            .fields = {"axisSpreadX", "axisSpreadY", "axisSpreadZ"},
            .id = 1002,
            .row = 1,
            .column = 1},
           {.kind = Text, .label = "degrees", .row = 1, .column = 2}},
          3},
         {"Timing",
          Grid,
          {{.label = "Speed:", .name = "speedEdit", .fields = {"speed"}, .id = 1003, .column = 1},
           {.label = "Spread:",
            .name = "speedSpreadEdit",
            .fields = {"speedSpread"},
            .id = 1020,
            .column = 3},
           {.label = "Life:",
            .name = "lifeEdit",
            .fields = {"life"},
            .id = 1004,
            .row = 1,
            .column = 1},
           {.label = "Spread:",
            .name = "lifeSpreadEdit",
            .fields = {"lifeSpread"},
            .id = 1021,
            .row = 1,
            .column = 3},
           {.label = "Spawntime:",
            .name = "spawnTimeEdit",
            .fields = {"spawnTime"},
            .id = 1005,
            .row = 2,
            .column = 1},
           {.label = "Spread:",
            .name = "spawnTimeSpreadEdit",
            .fields = {"spawnTimeSpread"},
            .id = 1019,
            .row = 2,
            .column = 3}},
          4},
         {"",
          Row,
          {{.label = "Number of particles:",
            .name = "particlesEdit",
            .fields = {"particles"},
            .id = 1013}}},
         {"",
          Row,
          {{.label = "&Rise:", .name = "riseEdit", .fields = {"rise"}},
           {.kind = Text, .label = "units"},
           {.kind = Choice,
            .label = "Sha&pe:",
            .name = "riseShapeCombo",
            .fields = {"riseShape"}}}}},
        {"lifeEdit", "speedEdit", "particlesEdit", "spawnTimeEdit", "spawnTimeSpreadEdit",
         "speedSpreadEdit", "lifeSpreadEdit", "riseEdit", "riseShapeCombo", "baseEdit",
         "spreadEdit"},
        "axisList",
        {"X-Axis", "Y-Axis", "Z-Axis"},
        {{"axisList",
          "The axis whose turn of the emitter's direction the two fields beside it set. "
          "Particles leave along the up axis (z) turned by these."}}};
    return page;
}

const SheetPage& GraphicPage() {
    // textureEdit spans columns 1 and 2, so the browse button stands in column 3, and tabStop
    // false keeps that button out of the focus order. Tweening passes -1 and then 3, so it has no
    // stretch column and its row 3 takes the room left. Every tween control names three fields,
    // one each for opacity, brightness and stretch, in the list's entry order.
    static const SheetPage page{
        "Graphic",
        "pageGraphic",
        "Graphic",
        {{"Basic",
          Grid,
          {{.label = "Texture:",
            .name = "textureEdit",
            .fields = {"texture"},
            .id = 1004,
            .width = 30,
            .column = 1,
            .columnSpan = 2},
           // Beside the page's own fields: the way to the game's images.
           {.kind = Extra, .name = "textureBrowseButton", .tabStop = false, .column = 3},
           {.kind = Blend,
            .label = "Blend mode:",
            .name = "blendCombo",
            .fields = {"blend"},
            .id = 1005,
            .width = 3,
            .sample = "filter",
            .words = {"add", "blend", "filter"},
            .row = 1,
            .column = 1}},
          2},
         {"Tweening",
          Grid,
          {{.kind = List, .name = "tweenList", .id = 1007, .width = 2, .sample = "brightness"},
           {.label = "Start:",
            .name = "startEdit",
            .fields = {"opacityStart", "brightnessStart", "stretchStart"},
            .id = 1011,
            .width = 5,
            .column = 1},
           {.label = "Spread:",
            .name = "startSpreadEdit",
            .fields = {"opacityStartSpread", "brightnessStartSpread", "stretchStartSpread"},
            .id = 1010,
            .width = 5,
            .column = 3},
           {.label = "End:",
            .name = "endEdit",
            .fields = {"opacityEnd", "brightnessEnd", "stretchEnd"},
            .id = 1008,
            .width = 5,
            .row = 1,
            .column = 1},
           {.label = "Spread:",
            .name = "endSpreadEdit",
            .fields = {"opacityEndSpread", "brightnessEndSpread", "stretchEndSpread"},
            .id = 1009,
            .width = 5,
            .row = 1,
            .column = 3},
           {.kind = Choice,
            .label = "S&hape:",
            .name = "shapeCombo",
            .fields = {"opacityShape", "brightnessShape", "stretchShape"},
            .row = 2,
            .column = 1,
            .columnSpan = 3}},
          -1,
          3},
         // The colour over the life: typed, or picked with the toolkit's dialog.
         {"Colour",
          Grid,
          {{.label = "At &birth:",
            .name = "colourStartEdit",
            .fields = {"colourStart"},
            .id = 1014,
            .width = 11,
            .column = 1},
           {.kind = Extra, .name = "colourStartPickButton", .column = 2},
           {.label = "At &end:",
            .name = "colourEndEdit",
            .fields = {"colourEnd"},
            .id = 1015,
            .width = 11,
            .row = 1,
            .column = 1},
           {.kind = Extra, .name = "colourEndPickButton", .row = 1, .column = 2},
           {.kind = Choice,
            .label = "Sha&pe:",
            .name = "colourShapeCombo",
            .fields = {"colourShape"},
            .row = 2,
            .column = 1,
            .columnSpan = 2}},
          3},
         {"",
          Row,
          {{.label = "Rotation:",
            .name = "rotationEdit",
            .fields = {"rotation"},
            .id = 1012,
            .width = 5},
           {.label = "Spread:",
            .name = "rotationSpreadEdit",
            .fields = {"rotationSpread"},
            .id = 1013,
            .width = 5}}}},
        {"blendCombo", "rotationEdit", "textureEdit", "rotationSpreadEdit", "colourStartEdit",
         "colourEndEdit", "colourShapeCombo", "endEdit", "endSpreadEdit", "startEdit",
         "startSpreadEdit", "shapeCombo"},
        "tweenList",
        {"opacity", "brightness", "stretch"},
        {{"tweenList",
          "The value whose start and end (and shape over the life) the fields beside it "
          "set: opacity, brightness or stretch."}}};
    return page;
}

const SheetPage& ShaderPage() {
    // referenceEdit names no field, so FieldOf never matches its cell and its help comes only from
    // OwnHelp. The empty list name and empty entries give this page no list.
    static const SheetPage page{
        "Shader",
        "pageShader",
        "Shader",
        {{"Q3Map",
          Column,
          {{.label = "Map texture directory:",
            .name = "mapDirEdit",
            .fields = {"mapFolder"},
            .id = 1014,
            .width = 15},
           {.label = "Effect name:",
            .name = "effectNameEdit",
            .fields = {"effectName"},
            .id = 1015,
            .width = 15},
           // Composed by the page from the two above; no field of the emitter.
           {.label = "Your shader will be referenced as:",
            .name = "referenceEdit",
            .id = 1018,
            .width = 25,
            .readOnly = true}}},
         {"Editor",
          Column,
          {{.label = "Editor image:",
            .name = "editorImageEdit",
            .fields = {"editorImage"},
            .id = 1016,
            .width = 25}}}},
        {"editorImageEdit", "effectNameEdit", "mapDirEdit"},
        "",
        {},
        {{"referenceEdit",
          "The name of the first particle's shader as the map refers to it: made of the "
          "two fields above."}}};
    return page;
}

const std::vector<const SheetPage*>& Pages() {
    // Tab order of the sheet; PlaceOf, FieldOf and OwnHelp search the pages in this order.
    static const std::vector<const SheetPage*> pages{&EmitterPage(), &GraphicPage(), &ShaderPage()};
    return pages;
}

namespace {

// The cell of the pages' layouts whose control shows the field, and the
// entry under which it does; none for a field the layouts hold no control of.
struct Place {
    const Cell* cell = nullptr;
    int entry = -1;
};

// Keys are compared with strcmp, so equal text matches whatever its pointer. In a multi-field cell
// the field's index is its entry, so stretchStart in startEdit gives entry 2; a single-field cell
// gives -1.
Place PlaceOf(const char* id) {
    for (const SheetPage* page : Pages())
        for (const Block& block : page->layout)
            for (const Cell& cell : block.cells)
                for (std::size_t i = 0; i < cell.fields.size(); ++i)
                    if (std::strcmp(cell.fields[i], id) == 0)
                        return {&cell, cell.fields.size() > 1 ? static_cast<int>(i) : -1};
    // No cell holds the field: a null cell and entry -1.
    return {};
}

}  // namespace

std::string ControlName(const vexlume::FieldInfo& field) {
    if (const Cell* cell = PlaceOf(field.id).cell) return cell->name;
    const bool chosen = field.kind == vexlume::FieldKind::Shape ||
                        field.kind == vexlume::FieldKind::Area ||
                        field.kind == vexlume::FieldKind::Blend;
    // With no cell, the name is the key plus "Combo" for the shape, area and blend kinds, or
    // "Edit" for any other kind; a key "frames" of another kind gives "framesEdit".
    return std::string(field.id) + (chosen ? "Combo" : "Edit");
}

int EntryOf(const vexlume::FieldInfo& field) { return PlaceOf(field.id).entry; }

int FieldOf(const std::string& control, int entry) {
    for (const SheetPage* page : Pages())
        for (const Block& block : page->layout)
            for (const Cell& cell : block.cells) {
                // A cell without fields (a label, a list, an extra, referenceEdit) is skipped, and
                // its name falls through to the derived-name search.
                if (cell.name != control || cell.fields.empty()) continue;
                // A single-field cell shows its field whatever the entry, even -1.
                if (cell.fields.size() == 1) return vexlume::FieldIndex(cell.fields[0]);
                // For a per-entry cell, no selection or an entry past its fields gives -1;
                // baseEdit with entry 1 gives the index of axisBaseY.
                if (entry < 0 || entry >= static_cast<int>(cell.fields.size())) return -1;
                return vexlume::FieldIndex(cell.fields[static_cast<std::size_t>(entry)]);
            }
    // A control made for a field the layouts hold none of.
    const std::vector<vexlume::FieldInfo>& fields = vexlume::Fields();
    // Tries each field's derived name in table order, and the first match wins; each try runs
    // PlaceOf over all pages again.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (ControlName(fields[i]) == control) return static_cast<int>(i);
    return -1;
}

// The first help entry for the control in page order wins; nullptr when no page has one.
const char* OwnHelp(const std::string& control) {
    for (const SheetPage* page : Pages())
        for (const SheetPage::Help& help : page->help)
            if (control == help.control) return help.text;
    return nullptr;
}

vexlume::Emitter PageValues(const vexlume::Emitter& before, std::initializer_list<PageCopy> pages) {
    // Starting from a copy of before, a field whose section no page copy names keeps its old
    // value.
    vexlume::Emitter after = before;
    const std::vector<vexlume::FieldInfo>& fields = vexlume::Fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (const PageCopy& page : pages)
            if (std::strcmp(fields[i].section, page.section) == 0)
                vexlume::CopyField(*page.emitter, after, static_cast<int>(i));
    return after;
}

}  // namespace sheet_pages
