#pragma once

#include <cstdint>

// What the program runs for a command line: the editor, or one command
// without a window (an export, a picture, a check, the game). One kind names
// a command everywhere: in the switch table, in an export's row, in the
// request a batch export runs.
namespace vexlume {

// Each kind is a bit of its own: a switch names the commands it goes with as
// a mask of them.
enum class CommandKind : std::uint16_t {
    Open = 1,  // the editor (with or without an effect named)
    Shader = 2,
    Prefab = 4,
    Render = 8,
    Check = 16,
    Into = 32,  // the effect's group of brushes placed into a map
    Play = 64   // the game started on a room holding the effect
};

constexpr unsigned operator|(CommandKind a, CommandKind b) {
    return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}
constexpr unsigned operator|(unsigned a, CommandKind b) { return a | static_cast<unsigned>(b); }
constexpr unsigned operator|(CommandKind a, unsigned b) { return static_cast<unsigned>(a) | b; }
constexpr bool Allows(unsigned mask, CommandKind kind) {
    return (mask & static_cast<unsigned>(kind)) != 0;
}

}  // namespace vexlume
