#pragma once

#include <array>

#include "core/mapfile/particle_brush.h"

// What the editor keeps between runs for putting an effect into a map, in
// the same settings store as the rest (group "Map"): the brush format the
// prefab and Copy Brushes write (key BrushFormat: primitives or axial;
// brush primitives until another is chosen), and where Copy Brushes and
// Into Map put the emitter (key EmitterOrigin: "X Y Z", the map's origin
// until another is typed). The folder of the map last written into is the
// Into Map export's (desktop/export/export_dialogs.cpp).
namespace map_settings {

vexlume::BrushFormat BrushFormat();
void SetBrushFormat(vexlume::BrushFormat format);

std::array<double, 3> EmitterOrigin();
void SetEmitterOrigin(const std::array<double, 3>& origin);

}  // namespace map_settings
