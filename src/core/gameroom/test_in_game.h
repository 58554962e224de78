#pragma once

#include <string>
#include <vector>

#include "core/gameroom/room_map.h"
#include "core/model/effect.h"

namespace vexlume {

// Test in Game: the effect in a room of its own, which the game loads at
// once (no compile), from a folder of our own that the game takes as its
// home: never the player's own game folders.

// The game folder (the mod) inside the home folder, and the map's name.
inline constexpr const char* kTestGameFolder = "vexlume-test";
inline constexpr const char* kTestMapName = "vexlume_test";

// Writes the room into `home`/vexlume-test: maps/vexlume_test.bsp, the
// effect's shader script as scripts/vexlume_test.shader, and each texture
// the effect's visible layers name that is a loose file in the game
// folders (first searched first) copied under its path (the game's own
// archives it finds itself). False, with `problem` said and nothing
// written, when a texture is not in the game folders or a name cannot go
// into a shader; throws FileException when a file cannot be written.
bool WriteTestRoom(const Effect& effect, const RoomView& view, const std::string& home,
                   const std::vector<std::string>& gameFolders, std::string& problem);

// The programs that run the game, looked for in this order.
const std::vector<std::string>& GameProgramNames();
// Where programs are looked for: the folders of PATH (`pathVariable`) that
// are whole paths, then the places the game's packages put them.
std::vector<std::string> ProgramFolders(const char* pathVariable);
// The first of GameProgramNames that is an executable file in one of the
// folders, as its full path; empty when there is none.
std::string FindGameProgram(const std::vector<std::string>& folders);

// `argument` as the engine's command line must be given it to read it
// whole: in double quotes when it holds no space (the engine quotes those
// itself) but a "+", ";", "//", "/*" or a control character.
std::string EngineArgument(const std::string& argument);

// The game's command line for the room (its paths as EngineArgument gives
// them): its home, the game folder the
// editor reads (its parent as the base path and its name as the base
// game; the game's own when empty), a window, the field of view across
// (in degrees), and the map started with cheats (so that noclip flies).
// With `nativeCode`, the game's code is taken from the libraries beside the
// room (see LinkGameLibraries) rather than from the game folder's virtual
// machine files.
std::vector<std::string> TestGameArguments(const std::string& home, const std::string& gameFolder,
                                           double fieldOfView, bool nativeCode = false);

// The engine's own game libraries (ioquake3 keeps them in a baseq3 folder
// beside its program), linked into the room's folder, so that the engine
// runs with any game's data, also one whose files ask for the native code
// of another build (OpenArena's patch does). False when the program has
// none beside it.
bool LinkGameLibraries(const std::string& program, const std::string& home);

// The field of view across a view `aspect` times as wide as high, from the
// preview's field of view from top to bottom.
double FieldOfViewAcross(double verticalDegrees, double aspect);

}  // namespace vexlume
