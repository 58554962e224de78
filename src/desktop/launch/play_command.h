#pragma once

#include <ostream>

class CommandLineInfo;
class EffectDocument;

// vexlume EFFECT.vxl -play [-gamedir DIR]: writes the effect's room as Game
// > Test in Game does, the player at the preview's starting camera, and
// runs the game on it in this process's place (its window, its exit
// status). Needs no window system of its own. Exits 1 when the effect
// cannot be opened, 2 when no game program is found, a texture is missing,
// the room cannot be written or the game cannot be started.
int RunPlayCommand(const CommandLineInfo& info, EffectDocument& doc, std::ostream& err);
