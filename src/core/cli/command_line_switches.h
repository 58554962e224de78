#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/export/command_kind.h"

class CommandLineInfo;

// The command line's switches, one row each. The rows drive all that the
// command line does: what a switch sets and where its value goes, the
// refusals (an unknown or repeated switch, a value out of its bounds,
// switches that do not go together), the usage line, the help text and the
// manual page. Each bound and start value is written once, in its row; the
// texts name it from there ({low0}, {high0}, {start0} for the first number
// of a value, {low1} ... for the next). The exports' switches are made from
// the exports' own rows (core/export/export_formats.h); the other switches
// are written here.
namespace vexlume {

// How a switch's value is read.
enum class ValueKind : std::uint8_t {
    None,    // no value: the switch sets its flag, or selects its command
    Output,  // an export's output path: the next argument that is not one of our switches
    Path,    // a file to write: the next argument, whatever it looks like, not empty
    Folder,  // a folder that exists: the next argument
    Name,    // a name (of a layer): the next argument, not empty
    Numbers  // one number, or several in one argument split at the row's separators
};

// One number of a switch's value: its bounds, the value it has when the
// switch is not given, and where it goes (one of the three).
struct ValuePart {
    double low;
    double high;
    bool aboveLow;  // low itself is refused
    bool whole;     // a whole number
    double start;
    float& (*real)(CommandLineInfo&);
    int& (*count)(CommandLineInfo&);
    // A number kept as typed, where a float would show in the output
    // (4096.3 written as 4096.299805).
    double& (*exact)(CommandLineInfo&) = nullptr;
};

struct SwitchRow {
    const char* name = nullptr;         // as typed after its dash, in lower case
    const char* alias = nullptr;        // another word for it, shown beside it, or null
    const char* hiddenAlias = nullptr;  // one more, shown nowhere, or null
    const char* value = nullptr;        // the name of its value (PATH, SECONDS), or null for none
    // The command this switch selects (Open for a switch that selects none).
    CommandKind selects = CommandKind::Open;
    // The commands it may stand with; 0 for help and version, which stand
    // with anything.
    unsigned allowedWith = 0;
    // The commands it changes anything for, named when it is refused.
    unsigned worksWith = 0;
    ValueKind kind = ValueKind::None;
    // What it sets: a flag (a switch without a value), or the text of an
    // output path, a path or a folder (told the row, so that one function
    // serves every export's output); null when it sets neither.
    bool& (*flag)(CommandLineInfo&) = nullptr;
    std::string& (*text)(CommandLineInfo&, const SwitchRow&) = nullptr;
    // The numbers of its value, in the order written.
    std::span<const ValuePart> parts = {};
    const char* separators = nullptr;  // between the numbers ("," or "xX"), or null for one
    std::size_t fewestParts = 1;       // the numbers that may stand alone (the rest all or none)
    bool emptyPartKeeps = false;       // a number left empty keeps its value
    const char* needs = nullptr;       // another switch it goes with, or null
    const char* refusal = nullptr;     // why a value is refused, with its marks
    const char* help = nullptr;        // one sentence, plain text, with its marks
    // For a command: whether it runs alone (every command but the exports
    // that write files of their own, where the last one named wins), and
    // what it does in the help's opening lines.
    bool standsAlone = false;
    const char* summary = nullptr;
    // The export whose switch this one follows in the help and the manual
    // page (with the exports' options after them); Open: after the exports
    // and their options, in the order written.
    CommandKind listedAfter = CommandKind::Open;
};

std::span<const SwitchRow> SwitchTable();
// The row of a switch word or its alias (any letter case), or null.
const SwitchRow* FindSwitch(std::string_view word);

// A row's text with its marks ({low0}, {high1}, {start2}, ...) filled in
// from its numbers.
std::string FilledText(const SwitchRow& row, std::string_view text);

// "-time goes with -render", for a switch that stands with another command.
std::string GoesWithMessage(const SwitchRow& row);

// The usage lines, the whole help text, and the options and synopsis of the
// manual page (troff), all written from the table.
const std::string& CommandLineUsageLine();
// An argument refused: "vexlume: PROBLEM", the usage line and where to find
// more, each on a line of its own, for standard error. The program then
// exits with kArgumentRefused.
std::string CommandLineRefusal(std::string_view problem);
inline constexpr int kArgumentRefused = 2;
const std::string& CommandLineUsage();
std::string ManualPageSynopsis();
std::string ManualPageOptions();

}  // namespace vexlume
