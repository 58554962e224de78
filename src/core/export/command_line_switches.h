#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The command line's switches, one row each: the usage line, the help text,
// the manual page's options and the refusals of switches that do not go
// together are all made from this one table.
namespace vexlume {

// What a command line runs. The editor (Open) is what runs without any of
// the others.
enum class CommandKind : std::uint8_t { Open = 1, Shader = 2, Prefab = 4, Render = 8, Check = 16 };

constexpr unsigned operator|(CommandKind a, CommandKind b) {
    return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}
constexpr unsigned operator|(unsigned a, CommandKind b) { return a | static_cast<unsigned>(b); }
constexpr unsigned operator|(CommandKind a, unsigned b) { return static_cast<unsigned>(a) | b; }
constexpr bool Allows(unsigned mask, CommandKind kind) {
    return (mask & static_cast<unsigned>(kind)) != 0;
}

struct SwitchRow {
    const char* name;   // as typed after its dash, in lower case
    const char* value;  // the name of its value (PATH, SECONDS), or null for none
    // The command this switch selects (Open for a switch that selects none).
    CommandKind selects;
    // The commands it may stand with; 0 for help and version, which stand
    // with anything.
    unsigned allowedWith;
    // The commands it changes anything for, named when it is refused.
    unsigned worksWith;
    const char* help;  // one sentence, plain text
};

std::span<const SwitchRow> SwitchTable();
// The row of a switch word (any letter case), or null.
const SwitchRow* FindSwitch(std::string_view word);

// "-time goes with -render", for a switch that stands with another command.
std::string GoesWithMessage(const SwitchRow& row);

// The usage lines, the whole help text, and the options and synopsis of the
// manual page (troff), all written from the table.
const std::string& CommandLineUsageLine();
const std::string& CommandLineUsage();
std::string ManualPageSynopsis();
std::string ManualPageOptions();

}  // namespace vexlume
