#pragma once

#include "core/model/emitter.h"
#include "core/properties/page_fields.h"

// Copies an emitter's parameters into the pages' fields before the
// Properties sheet opens.
void TransferToPages(const vexlume::Emitter& emitter, EmitterPageFields& emitterPage,
                     GraphicPageFields& graphic, ShaderPageFields& shader);

// The emitter the pages' fields make of `before`: each field taken from
// the page that shows it (by the field table's section), whatever the
// other pages hold.
vexlume::Emitter PageValues(const vexlume::Emitter& before, const EmitterPageFields& emitterPage,
                            const GraphicPageFields& graphic, const ShaderPageFields& shader);
