#include "desktop/properties/sheet_pages.h"

#include <cstring>

namespace sheet_pages {

const SheetPage& EmitterPage() {
    static const SheetPage page{
        "Emitter",
        "pageEmitter",
        "Emitter",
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
    static const SheetPage page{
        "Graphic",
        "pageGraphic",
        "Graphic",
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
    static const SheetPage page{
        "Shader",
        "pageShader",
        "Shader",
        {"editorImageEdit", "effectNameEdit", "mapDirEdit"},
        "",
        {},
        {{"referenceEdit",
          "The name of the first particle's shader as the map refers to it: made of the "
          "two fields above."}}};
    return page;
}

const std::vector<const SheetPage*>& Pages() {
    static const std::vector<const SheetPage*> pages{&EmitterPage(), &GraphicPage(), &ShaderPage()};
    return pages;
}

std::string ControlName(const vexlume::FieldInfo& field) {
    if (*field.sheetControl != '\0') return field.sheetControl;
    const bool chosen = field.kind == vexlume::FieldKind::Shape ||
                        field.kind == vexlume::FieldKind::Area ||
                        field.kind == vexlume::FieldKind::Blend;
    return std::string(field.id) + (chosen ? "Combo" : "Edit");
}

int FieldOf(const std::string& control, int entry) {
    const std::vector<vexlume::FieldInfo>& fields = vexlume::Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (ControlName(fields[i]) != control) continue;
        if (fields[i].sheetEntry >= 0 && fields[i].sheetEntry != entry) continue;
        return static_cast<int>(i);
    }
    return -1;
}

const char* OwnHelp(const std::string& control) {
    for (const SheetPage* page : Pages())
        for (const SheetPage::Help& help : page->help)
            if (control == help.control) return help.text;
    return nullptr;
}

vexlume::Emitter PageValues(const vexlume::Emitter& before, std::initializer_list<PageCopy> pages) {
    vexlume::Emitter after = before;
    const std::vector<vexlume::FieldInfo>& fields = vexlume::Fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (const PageCopy& page : pages)
            if (std::strcmp(fields[i].section, page.section) == 0)
                vexlume::CopyField(*page.emitter, after, static_cast<int>(i));
    return after;
}

}  // namespace sheet_pages
