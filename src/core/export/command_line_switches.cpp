/*
 * Keeps the single table of command-line switches and derives from it both the lookups and every
 * text the program shows. FindSwitch and GoesWithMessage serve the parser. The usage line, the
 * help text and the two manual-page sections are each built by walking kSwitches in order. A row's
 * selects field marks a command switch, and worksWith decides which command's usage and synopsis
 * list it. A row with no help text is matched but never printed. The usage strings are built once
 * on first call and kept.
 */
#include "core/export/command_line_switches.h"

#include <strings.h>

#include <array>

namespace vexlume {

namespace {

// The two exports as one mask, letting -workaround stand with the editor or with either export.
constexpr unsigned kExports = CommandKind::Shader | CommandKind::Prefab;
// A zero mask. Rows with it are left out of OptionsOf and the synopsis, and the parser skips their
// allowedWith check.
constexpr unsigned kAnything = 0;

// The order of the rows is the order of the help text and the manual page.
constexpr std::array<SwitchRow, 20> kSwitches{{
    {"shader", "PATH", CommandKind::Shader, static_cast<unsigned>(CommandKind::Shader),
     static_cast<unsigned>(CommandKind::Shader),
     "Write the shader script of the effect to PATH; a PATH of - writes it to standard "
     "output. When both -shader and -prefab are given, the last one wins."},
    {"prefab", "PATH", CommandKind::Prefab, static_cast<unsigned>(CommandKind::Prefab),
     static_cast<unsigned>(CommandKind::Prefab),
     "Write the Radiant prefab of the effect to PATH (- for standard output)."},
    {"workaround", nullptr, CommandKind::Open, CommandKind::Open | kExports,
     static_cast<unsigned>(CommandKind::Shader),
     "Write every autosprite line in its work-around form, "
     "//-UNCMT4RELEASE-//deformvertexes autosprite; remove that marker after compiling the "
     "map."},
    {"shaderlist", nullptr, CommandKind::Open, static_cast<unsigned>(CommandKind::Shader),
     static_cast<unsigned>(CommandKind::Shader),
     "After a shader export into a folder named scripts that holds a shaderlist.txt, add "
     "the script's name to that list: the map compiler reads only the scripts it names."},
    {"nopicmip", nullptr, CommandKind::Open, static_cast<unsigned>(CommandKind::Shader),
     static_cast<unsigned>(CommandKind::Shader),
     "Write nopicmip in every shader, so that players who reduce the texture detail still "
     "see the texture in full."},
    {"render", "PATH", CommandKind::Render, static_cast<unsigned>(CommandKind::Render),
     static_cast<unsigned>(CommandKind::Render),
     "Draw the preview into PATH without a window: a PNG picture, or with -duration an "
     "animated WebP (a PATH ending in .webp) or numbered PNG frames (a PATH holding a number "
     "such as %04d). It needs a display for its OpenGL context (xvfb-run gives one)."},
    {"time", "SECONDS", CommandKind::Open, static_cast<unsigned>(CommandKind::Render),
     static_cast<unsigned>(CommandKind::Render),
     "The clock time of the picture, or of an animation's first frame (0)."},
    {"duration", "SECONDS", CommandKind::Open, static_cast<unsigned>(CommandKind::Render),
     static_cast<unsigned>(CommandKind::Render), "The length of an animation in seconds."},
    {"fps", "N", CommandKind::Open, static_cast<unsigned>(CommandKind::Render),
     static_cast<unsigned>(CommandKind::Render),
     "The frames per second of an animation, 1 to 100 (25)."},
    {"quality", "N", CommandKind::Open, static_cast<unsigned>(CommandKind::Render),
     static_cast<unsigned>(CommandKind::Render),
     "Write an animated WebP at the quality N, 0 to 100, rather than lossless (the start "
     "value, which keeps every pixel)."},
    {"size", "WIDTHxHEIGHT", CommandKind::Open, static_cast<unsigned>(CommandKind::Render),
     static_cast<unsigned>(CommandKind::Render),
     "The picture's size in pixels, each side 1 to 8192 (800x600)."},
    {"camera", "YAW,PITCH,FOV[,X,Y,Z]", CommandKind::Open,
     static_cast<unsigned>(CommandKind::Render), static_cast<unsigned>(CommandKind::Render),
     "The camera's yaw (-180 to 180), pitch (-90 to 90) and field of view (10 to 160) in "
     "degrees, and the point it looks at in game units (the emitter, 0,0,0); a value left "
     "empty keeps its start value (0,-40,90)."},
    {"frame", nullptr, CommandKind::Open, static_cast<unsigned>(CommandKind::Render),
     static_cast<unsigned>(CommandKind::Render),
     "Move the camera so that every particle of the effect, along its whole path, fits the "
     "picture with a margin, as View > Frame Effect does: the yaw, pitch and field of view stay, "
     "the distance and the point looked at are chosen."},
    {"outline", nullptr, CommandKind::Open, static_cast<unsigned>(CommandKind::Render),
     static_cast<unsigned>(CommandKind::Render), "Draw the outline view instead of the Game View."},
    {"picmip", "N", CommandKind::Open, static_cast<unsigned>(CommandKind::Render),
     static_cast<unsigned>(CommandKind::Render),
     "Draw the texture as players with the game's r_picmip N see it: 0 full detail (the "
     "start value), 1 reduced (the game's default), 2 low."},
    {"check", nullptr, CommandKind::Check, static_cast<unsigned>(CommandKind::Check),
     static_cast<unsigned>(CommandKind::Check),
     "Print what the game will make of the effect, one finding a line (error:, warning:, "
     "note:), and exit with status 3 when one is an error."},
    {"gamedir", "DIR", CommandKind::Open, CommandKind::Render | CommandKind::Check,
     CommandKind::Render | CommandKind::Check,
     "The game folder the textures come from, instead of the editor's."},
    {"help", nullptr, CommandKind::Open, kAnything, kAnything, "Show this text."},
    {"h", nullptr, CommandKind::Open, kAnything, kAnything, nullptr},
    {"version", nullptr, CommandKind::Open, kAnything, kAnything, "Show the program's version."},
}};

// "?" asks for help too; it has no row of its own in the texts.
constexpr SwitchRow kQuestionMark{"?", nullptr, CommandKind::Open, kAnything, kAnything, nullptr};

// The spelling of a command's own switch, used in messages. Open has none and gives an empty
// string.
const char* CommandSwitchName(CommandKind kind) {
    switch (kind) {
        case CommandKind::Shader:
            return "-shader";
        case CommandKind::Prefab:
            return "-prefab";
        case CommandKind::Render:
            return "-render";
        case CommandKind::Check:
            return "-check";
        case CommandKind::Open:
            break;
    }
    return "";
}

std::string SwitchWithValue(const SwitchRow& row) {
    // Example: the size row gives "-size WIDTHxHEIGHT", and the frame row gives just "-frame".
    std::string text = std::string("-") + row.name;
    if (row.value != nullptr) text += std::string(" ") + row.value;
    return text;
}

// The options of one command for its usage line, in table order.
std::string OptionsOf(CommandKind kind) {
    // OptionsOf(CommandKind::Shader) gives " [-workaround] [-shaderlist] [-nopicmip]", while Check
    // gets only " [-gamedir DIR]".
    std::string text;
    for (const SwitchRow& row : kSwitches) {
        // Skips command switches, hidden rows, and help and version. The rest are picked by
        // worksWith rather than allowedWith, so -workaround is listed only with -shader.
        if (row.selects != CommandKind::Open || row.help == nullptr || row.worksWith == kAnything)
            continue;
        if (Allows(row.worksWith, kind)) text += " [" + SwitchWithValue(row) + "]";
    }
    return text;
}

// Words of `text` from `indent` on, broken before `width` columns.
void AppendWrapped(std::string& out, std::string_view text, std::size_t indent,
                   std::size_t firstColumn, std::size_t width) {
    // column tracks the width written so far. The first word always stays on the current line,
    // even when it alone passes width.
    std::size_t column = firstColumn;
    std::size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        // Words are cut at single blanks, so two blanks in a row give an empty word that still
        // costs a column.
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(at, end - at);
        // With column 76 and width 80, a 5-letter word needs 76+1+5 = 82 > 80, so it starts a new
        // line at the indent.
        if (!first && column + 1 + word.size() > width) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
        } else if (!first) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        first = false;
        // After the last word, end is text.size(), so at becomes size+1 and the loop ends.
        at = end + 1;
    }
    out += '\n';
}

std::string MakeUsageLine() {
    std::string line = "Usage: vexlume [EFFECT.vxl] [-shader PATH" +
                       OptionsOf(CommandKind::Shader) + " | -prefab PATH]\n";
    // The render line breaks between its bracketed options, never inside one.
    const std::string render = "vexlume EFFECT.vxl -render PATH" + OptionsOf(CommandKind::Render);
    // Continuation lines start 7 blanks in, under the text after "Usage: ".
    std::string wrapped = "       ";
    std::size_t column = wrapped.size();
    std::size_t at = 0;
    while (at < render.size()) {
        // Searching from at+1 keeps the " [" that opens the current group from matching itself, so
        // each group runs to the next bracket.
        std::size_t next = render.find(" [", at + 1);
        if (next == std::string::npos) next = render.size();
        std::string_view group(render.data() + at, next - at);
        // The first group is never moved, even past 80 columns. A moved group restarts at column
        // 15 without its leading blank.
        if (column + group.size() > 80 && at > 0) {
            wrapped += "\n" + std::string(15, ' ');
            column = 15;
            group.remove_prefix(1);  // the blank before the bracket
        }
        wrapped += group;
        column += group.size();
        at = next;
    }
    line += wrapped + "\n";
    // The check line lists only the options whose worksWith includes -check.
    line += "       vexlume EFFECT.vxl -check" + OptionsOf(CommandKind::Check) + "\n";
    return line;
}

// A plain sentence as troff text: backslashes and dashes escaped.
std::string Troff(std::string_view text) {
    // Example: "-fps" becomes "\-fps" and a backslash becomes "\e", so troff prints both
    // literally.
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const SwitchRow> SwitchTable() { return kSwitches; }

const SwitchRow* FindSwitch(std::string_view word) {
    const std::string w(word);
    // strcasecmp matches "SHADER" and "Shader" alike. The returned pointer points into the static
    // table.
    for (const SwitchRow& row : kSwitches)
        if (::strcasecmp(w.c_str(), row.name) == 0) return &row;
    // "?" is compared exactly, and only after the table, since it is not one of the table's rows.
    if (w == kQuestionMark.name) return &kQuestionMark;
    return nullptr;
}

std::string GoesWithMessage(const SwitchRow& row) {
    std::string with;
    // The four commands are tried in this order, so the gamedir row gives "-gamedir goes with
    // -render or -check".
    const CommandKind kinds[] = {CommandKind::Shader, CommandKind::Prefab, CommandKind::Render,
                                 CommandKind::Check};
    for (CommandKind kind : kinds) {
        if (!Allows(row.worksWith, kind)) continue;
        if (!with.empty()) with += " or ";
        with += CommandSwitchName(kind);
    }
    return std::string("-") + row.name + " goes with " + with;
}

const std::string& CommandLineUsageLine() {
    // Built on the first call and reused afterwards; a function-local static is initialised once,
    // even with several threads.
    static const std::string line = MakeUsageLine();
    return line;
}

const std::string& CommandLineUsage() {
    static const std::string text = [] {
        std::string t = CommandLineUsageLine();
        t += "\n"
             "Without a command switch, starts the editor, opening EFFECT.vxl if given.\n"
             "With -shader or -prefab, writes the export of EFFECT.vxl and ends without\n"
             "opening a window (no display is needed); with -render, draws the preview; with\n"
             "-check, tells what the game will make of the effect. One command runs per call.\n"
             "Switches may begin with '-', '--' or '/' and are matched in any letter case.\n"
             "\n";
        for (const SwitchRow& row : kSwitches) {
            // Rows without help, such as h, are matched by FindSwitch but shown here only through
            // the ", -h" added to -help.
            if (row.help == nullptr) continue;
            std::string head = "  " + SwitchWithValue(row);
            if (std::string_view(row.name) == "help") head += ", -h";
            // Heads shorter than 20 columns are padded so the help starts at column 20. "  -shader
            // PATH" is 14 wide and gets 6 blanks; the camera's longer head puts its help on the
            // next line.
            if (head.size() < 20)
                head.append(20 - head.size(), ' ');
            else
                head += "\n" + std::string(20, ' ');
            t += head;
            // The indent and the first column are both 20, so wrapped lines line up under the
            // first.
            AppendWrapped(t, row.help, 20, 20, 80);
        }
        t += "\n"
             "The window system's own options (-style NAME, -platform NAME, -display NAME,\n"
             "-geometry WxH+X+Y, ...) are passed to it.\n"
             "\n"
             "Examples:\n"
             "  vexlume smoke.vxl -shader scripts/smoke.shader\n"
             "  vexlume smoke.vxl -shader scripts/smoke.shader -workaround\n"
             "  vexlume smoke.vxl -prefab prefabs/smoke.pfb\n"
             "  vexlume smoke.vxl -shader - > scripts/smoke.shader\n"
             "  vexlume smoke.vxl -render smoke.png -time 2.5 -camera 45,-20,\n"
             "  vexlume smoke.vxl -render smoke.webp -duration 4 -fps 25\n"
             "  vexlume smoke.vxl -check\n"
             "\n"
             "Exit status: 0 when the export or picture was written (or the check found no\n"
             "error), 1 when the effect could not be opened or no display could be opened for\n"
             "-render, 2 when the export or picture could not be written or an argument is\n"
             "wrong, 3 when the check found an error.\n";
        return t;
    }();
    return text;
}

std::string ManualPageSynopsis() {
    std::string out =
        ".B vexlume\n.RI [ EFFECT.vxl ]\n.br\n"
        ".B vexlume\n.I EFFECT.vxl\n.B \\-shader\n.I PATH\n";
    // Appends to out by reference with the same filter as OptionsOf, so the synopsis and the usage
    // line list the same switches.
    auto options = [&](CommandKind kind) {
        for (const SwitchRow& row : kSwitches) {
            if (row.selects != CommandKind::Open || row.help == nullptr ||
                row.worksWith == kAnything || !Allows(row.worksWith, kind))
                continue;
            if (row.value == nullptr)
                out += ".RB [ \\-" + Troff(row.name) + " ]\n";
            else
                out += ".RB [ \\-" + Troff(row.name) + "\n.IR " + Troff(row.value) + " ]\n";
        }
    };
    options(CommandKind::Shader);
    // -prefab has no options of its own, so no options call follows its line.
    out += ".br\n.B vexlume\n.I EFFECT.vxl\n.B \\-prefab\n.I PATH\n";
    out += ".br\n.B vexlume\n.I EFFECT.vxl\n.B \\-render\n.I PATH\n";
    options(CommandKind::Render);
    out += ".br\n.B vexlume\n.I EFFECT.vxl\n.B \\-check\n";
    options(CommandKind::Check);
    return out;
}

std::string ManualPageOptions() {
    std::string out;
    for (const SwitchRow& row : kSwitches) {
        if (row.help == nullptr) continue;
        out += ".TP\n";
        // -help carries its alternate -h on the same tag line, since the h row has no help text
        // and is skipped.
        if (std::string_view(row.name) == "help")
            out += ".BR \\-help \", \" \\-h\n";
        else if (row.value == nullptr)
            out += ".B \\-" + Troff(row.name) + "\n";
        else
            out += ".BI \\-" + Troff(row.name) + " \" " + Troff(row.value) + "\"\n";
        out += Troff(row.help) + "\n";
    }
    return out;
}

}  // namespace vexlume
