/*
 * Copies one emitter into all three property pages, and rebuilds an emitter from them afterwards.
 * PageValues starts from `before` and walks the field table, taking each shown field from the page
 * its section names.
 */
#include "core/properties/transfer.h"

#include <cstring>

#include "core/fields/field_table.h"

void TransferToPages(const vexlume::Emitter& emitter, EmitterPageFields& e, GraphicPageFields& g,
                     ShaderPageFields& s) {
    // Each page gets its own copy, so edits on one page stay on that page until PageValues gathers
    // them.
    e.m_emitter = emitter;
    g.m_emitter = emitter;
    s.m_emitter = emitter;
}

vexlume::Emitter PageValues(const vexlume::Emitter& before, const EmitterPageFields& e,
                            const GraphicPageFields& g, const ShaderPageFields& s) {
    vexlume::Emitter after = before;
    for (std::size_t i = 0; i < vexlume::Fields().size(); ++i) {
        const vexlume::FieldInfo& field = vexlume::Fields()[i];
        // Any section other than "Emitter" or "Graphic" falls to the shader page.
        const PageEmitter& page =
            std::strcmp(field.section, "Emitter") == 0
                ? static_cast<const PageEmitter&>(e)
                : (std::strcmp(field.section, "Graphic") == 0 ? static_cast<const PageEmitter&>(g)
                                                              : static_cast<const PageEmitter&>(s));
        // A field the sheet does not show keeps the emitter's value.
        if (*field.sheetControl == '\0') continue;
        // The field is found by its index in the field table.
        vexlume::CopyField(page.m_emitter, after, static_cast<int>(i));
    }
    return after;
}
