/*
 * Builds one table of command-line switches from the export formats and the program's own
 * switches, and derives from it the switch lookup, the usage lines, the help text, the "goes with"
 * messages and the manual page's synopsis and options. Each row carries command-kind bit masks
 * (allowedWith, worksWith), accessors into CommandLineInfo, and value parts whose bounds and start
 * values also fill the {low0}-style marks in its texts. The table is built once, on first use,
 * into a function-local static. The order of its rows is the order of the help, and CommandOrder
 * fixes the order in which commands are named everywhere else.
 */
#include "core/cli/command_line_switches.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "core/cli/effect_command_line_info.h"
#include "core/export/export_formats.h"

namespace vexlume {

namespace {

using Info = CommandLineInfo;

// Each constant is a command kind used as a bit in the unsigned masks that rows hold. kAnything
// has no bit set and is what -help and -version use. OptionsOf and the synopsis skip rows that use
// it.
constexpr unsigned kAnything = 0;
constexpr unsigned kShader = static_cast<unsigned>(CommandKind::Shader);
constexpr unsigned kPrefab = static_cast<unsigned>(CommandKind::Prefab);
constexpr unsigned kRender = static_cast<unsigned>(CommandKind::Render);
constexpr unsigned kCheck = static_cast<unsigned>(CommandKind::Check);
constexpr unsigned kInto = static_cast<unsigned>(CommandKind::Into);
constexpr unsigned kPlay = static_cast<unsigned>(CommandKind::Play);

// The numbers of the values. The largest picture -render draws on a side is
// 8192; the longest animation an hour; the engine's own r_picmip goes to 16.
constexpr ValuePart kTime[] = {
    {0, 1e9, false, false, 0, [](Info& i) -> float& { return i.renderTime; }, nullptr}};
// Has the same shape as kTime but with an hour as the top and the third field set. Its refusal
// reads "above {low0}" where the -time refusal reads "from {low0}".
constexpr ValuePart kDuration[] = {
    {0, 3600, true, false, 0, [](Info& i) -> float& { return i.renderDuration; }, nullptr}};
// The start value 25 is what the -fps help fills in for {start0}.
constexpr ValuePart kFps[] = {
    {1, 100, false, true, 25, nullptr, [](Info& i) -> int& { return i.renderFps; }}};
// Not given (-1): lossless.
constexpr ValuePart kQuality[] = {
    {0, 100, false, true, -1, nullptr, [](Info& i) -> int& { return i.renderQuality; }}};
// Holds two parts, width then height, which the -size row splits at x or X. "{start0}x{start1}" in
// its help becomes "800x600".
constexpr ValuePart kSize[] = {
    {1, 8192, false, true, 800, nullptr, [](Info& i) -> int& { return i.renderWidth; }},
    {1, 8192, false, true, 600, nullptr, [](Info& i) -> int& { return i.renderHeight; }}};
// The preview's start values; the point looked at is the emitter.
constexpr ValuePart kCamera[] = {
    {-180, 180, false, false, 0, [](Info& i) -> float& { return i.renderYaw; }, nullptr},
    {-90, 90, false, false, -40, [](Info& i) -> float& { return i.renderPitch; }, nullptr},
    {10, 160, false, false, 90, [](Info& i) -> float& { return i.renderFov; }, nullptr},
    {-1e6, 1e6, false, false, 0, [](Info& i) -> float& { return i.renderCentre[0]; }, nullptr},
    {-1e6, 1e6, false, false, 0, [](Info& i) -> float& { return i.renderCentre[1]; }, nullptr},
    {-1e6, 1e6, false, false, 0, [](Info& i) -> float& { return i.renderCentre[2]; }, nullptr}};
// Where the emitter goes in the map, in game units: as far as the map
// compiler lets a map reach. Not given, the prefab keeps it at 64,16,64
// and -into puts it at the map's origin.
constexpr ValuePart kOrigin[] = {{-65536, 65536, false, false, 0, nullptr, nullptr,
                                  [](Info& i) -> double& { return i.origin[0]; }},
                                 {-65536, 65536, false, false, 0, nullptr, nullptr,
                                  [](Info& i) -> double& { return i.origin[1]; }},
                                 {-65536, 65536, false, false, 0, nullptr, nullptr,
                                  [](Info& i) -> double& { return i.origin[2]; }}};
// The fourth field is set for exactly the parts that write an int rather than a float or a double.
constexpr ValuePart kPicmip[] = {
    {0, 16, false, true, 0, nullptr, [](Info& i) -> int& { return i.renderPicmip; }}};

// Holds Render and Check. With Play added, these are the commands besides -shader that -gamedir
// goes with.
constexpr unsigned kWithPictures = CommandKind::Render | kCheck;
constexpr unsigned kWithGameFolder = kWithPictures | kPlay;

// Every export's output, in the one field keyed by its kind.
std::string& ExportOutput(Info& info, const SwitchRow& row) { return info.outputs[row.selects]; }

// The exports that write files of their own (not one that changes a map):
// those the last one named wins among, whose options they share.
unsigned FileExports() {
    // ORs together the kind bit of every export format that does not stand alone. The result is
    // the mask that -layer is allowed with and works with.
    unsigned kinds = 0;
    for (const ExportFormat& format : ExportFormats())
        if (!format.commandLine.standsAlone) kinds |= static_cast<unsigned>(format.kind);
    return kinds;
}

// An export's switch, made from its row.
SwitchRow ExportSwitchRow(const ExportFormat& format) {
    // Every export row selects its own kind and is allowed and works with that kind alone. Its
    // value is a Path when the format gives a refusal text and an Output otherwise. ExportOutput
    // stores the value in outputs[kind].
    const ExportSwitch& line = format.commandLine;
    const unsigned kind = static_cast<unsigned>(format.kind);
    return {.name = line.name,
            .value = line.value,
            .selects = format.kind,
            .allowedWith = kind,
            .worksWith = kind,
            .kind = line.refusal != nullptr ? ValueKind::Path : ValueKind::Output,
            .text = &ExportOutput,
            .refusal = line.refusal,
            .help = line.help,
            .standsAlone = line.standsAlone,
            .summary = line.summary};
}

// The switches that are not exports. Their order, after the exports' own
// (listedAfter), is the order of the help text and the manual page.
std::vector<SwitchRow> OwnSwitches() {
    // withExports adds Open to the file exports, so -workaround is accepted with no command or
    // with any file export. Its worksWith is only Shader, so the usage line and its "goes with"
    // message name only -shader.
    const unsigned exports = FileExports();
    const unsigned withExports = CommandKind::Open | exports;
    return {
        {.name = "axial",
         .allowedWith = kPrefab,
         .worksWith = kPrefab,
         .flag = [](Info& i) -> bool& { return i.axial; },
         .help = "Write the prefab's brushes in the axial form (three points a side, then the "
                 "texture, its offsets, rotation and scales), which most maps and game packs use, "
                 "rather than in brush primitives: the map compiler refuses a map that mixes the "
                 "two.",
         .listedAfter = CommandKind::Prefab},
        {.name = "origin",
         .value = "X,Y,Z",
         .allowedWith = kPrefab | kInto,
         .worksWith = kPrefab | kInto,
         .kind = ValueKind::Numbers,
         .parts = kOrigin,
         .separators = ",",
         .fewestParts = 3,
         .refusal = "the emitter's place is X,Y,Z in game units, each from {low0} to {high0}",
         .help = "Where the emitter goes in the map, in game units: every brush moves with it. "
                 "Without it the prefab has the emitter at 64,16,64 (the middle of each brush's "
                 "drawn face) and -into at the map's origin.",
         .listedAfter = CommandKind::Into},
        {.name = "workaround",
         .allowedWith = withExports,
         .worksWith = kShader,
         .flag = [](Info& i) -> bool& { return i.workaround; },
         .help = "Write every autosprite line in its work-around form, "
                 "//-UNCMT4RELEASE-//deformvertexes autosprite; remove that marker after compiling "
                 "the map.",
         .listedAfter = CommandKind::Into},
        {.name = "shaderlist",
         .allowedWith = kShader,
         .worksWith = kShader,
         .flag = [](Info& i) -> bool& { return i.shaderList; },
         .help = "After a shader export into a folder named scripts that holds a shaderlist.txt, "
                 "add the script's name to that list: the map compiler reads only the scripts it "
                 "names.",
         .listedAfter = CommandKind::Into},
        {.name = "layer",
         .value = "NAME",
         .allowedWith = exports,
         .worksWith = exports,
         .kind = ValueKind::Name,
         .text = [](Info& i, const SwitchRow&) -> std::string& { return i.layer; },
         .refusal = "no layer named",
         .help =
             "Write the layer named NAME alone, whether it is shown or hidden; without it every "
             "layer shown is written.",
         .listedAfter = CommandKind::Into},
        {.name = "nopicmip",
         .allowedWith = kShader,
         .worksWith = kShader,
         .flag = [](Info& i) -> bool& { return i.noPicmip; },
         .help = "Write nopicmip in every shader, so that players who reduce the texture detail "
                 "still see the texture in full.",
         .listedAfter = CommandKind::Into},
        {.name = "render",
         .value = "PATH",
         .selects = CommandKind::Render,
         .allowedWith = kRender,
         .worksWith = kRender,
         .kind = ValueKind::Path,
         .text = [](Info& i, const SwitchRow&) -> std::string& { return i.renderFile; },
         .refusal = "no file named",
         .help = "Draw the preview into PATH without a window: a PNG picture, or with -duration an "
                 "animated WebP (a PATH ending in .webp) or numbered PNG frames (a PATH holding a "
                 "number such as %04d). It needs a display for its OpenGL context (xvfb-run gives "
                 "one).",
         .standsAlone = true,
         .summary = "draws the preview"},
        {.name = "time",
         .value = "SECONDS",
         .allowedWith = kRender,
         .worksWith = kRender,
         .kind = ValueKind::Numbers,
         .parts = kTime,
         .refusal = "the clock time is a number of seconds from {low0}",
         .help = "The clock time of the picture, or of an animation's first frame ({start0})."},
        {.name = "duration",
         .value = "SECONDS",
         .allowedWith = kRender,
         .worksWith = kRender,
         .kind = ValueKind::Numbers,
         .parts = kDuration,
         .refusal = "the length is a number of seconds above {low0}, at most {high0}",
         .help = "The length of an animation in seconds."},
        {.name = "fps",
         .value = "N",
         .allowedWith = kRender,
         .worksWith = kRender,
         .kind = ValueKind::Numbers,
         .parts = kFps,
         .needs = "duration",
         .refusal = "the frame rate is a whole number from {low0} to {high0}",
         .help = "The frames per second of an animation, {low0} to {high0} ({start0})."},
        {.name = "quality",
         .value = "N",
         .allowedWith = kRender,
         .worksWith = kRender,
         .kind = ValueKind::Numbers,
         .parts = kQuality,
         .refusal = "the quality is a whole number from {low0} to {high0}",
         .help = "Write an animated WebP at the quality N, {low0} to {high0}, rather than lossless "
                 "(the start value, which keeps every pixel)."},
        {.name = "size",
         .value = "WIDTHxHEIGHT",
         .allowedWith = kRender,
         .worksWith = kRender,
         .kind = ValueKind::Numbers,
         .parts = kSize,
         .separators = "xX",
         .fewestParts = 2,
         .refusal = "the size is WIDTHxHEIGHT, each from {low0} to {high0} pixels",
         .help = "The picture's size in pixels, each side {low0} to {high0} ({start0}x{start1})."},
        {.name = "camera",
         .value = "YAW,PITCH,FOV[,X,Y,Z]",
         .allowedWith = kRender,
         .worksWith = kRender,
         .kind = ValueKind::Numbers,
         .parts = kCamera,
         .separators = ",",
         .fewestParts = 3,
         .emptyPartKeeps = true,
         .refusal = "the camera is YAW,PITCH,FOV[,X,Y,Z]: yaw {low0} to {high0}, pitch {low1} to "
                    "{high1}, field of view {low2} to {high2} degrees, and the point looked at in "
                    "game units",
         .help =
             "The camera's yaw ({low0} to {high0}), pitch ({low1} to {high1}) and field of view "
             "({low2} to {high2}) in degrees, and the point it looks at in game units (the "
             "emitter, {start3},{start4},{start5}); a value left empty keeps its start value "
             "({start0},{start1},{start2})."},
        {.name = "frame",
         .allowedWith = kRender,
         .worksWith = kRender,
         .flag = [](Info& i) -> bool& { return i.renderFrame; },
         .help =
             "Move the camera so that every particle of the effect, along its whole path, fits "
             "the picture with a margin, as View > Frame Effect does: the yaw, pitch and field of "
             "view stay, the distance and the point looked at are chosen."},
        {.name = "outline",
         .allowedWith = kRender,
         .worksWith = kRender,
         .flag = [](Info& i) -> bool& { return i.renderOutline; },
         .help = "Draw the outline view instead of the Game View."},
        {.name = "picmip",
         .value = "N",
         .allowedWith = kRender,
         .worksWith = kRender,
         .kind = ValueKind::Numbers,
         .parts = kPicmip,
         .refusal = "the texture reduction is a whole number from {low0} to {high0}",
         .help = "Draw the texture as players with the game's r_picmip N see it: {start0} full "
                 "detail (the start value), 1 reduced (the game's default), 2 low."},
        {.name = "check",
         .selects = CommandKind::Check,
         .allowedWith = kCheck,
         .worksWith = kCheck,
         .help = "Print what the game will make of the effect, one finding a line (error:, "
                 "warning:, note:), and exit with status 3 when one is an error.",
         .standsAlone = true,
         .summary = "tells what the game will make of the effect"},
        {.name = "play",
         .selects = CommandKind::Play,
         .allowedWith = kPlay,
         .worksWith = kPlay,
         .help = "Start the game on a room holding the effect (written, with no compile, into a "
                 "folder of its own in the user's cache), the player standing where the preview's "
                 "camera starts: the game program chosen in the Preferences, or ioquake3 or "
                 "OpenArena where installed.",
         .standsAlone = true,
         .summary = "starts the game on a room holding it"},
        {.name = "gamedir",
         .value = "DIR",
         .allowedWith = kWithGameFolder | kShader,
         .worksWith = kWithGameFolder | kShader,
         .kind = ValueKind::Folder,
         .text = [](Info& i, const SwitchRow&) -> std::string& { return i.gameDir; },
         .refusal = "there is no folder of that name",
         .help = "The game folder the textures come from, instead of the editor's (for -shader: "
                 "those the coloured layers' images are made of)."},
        {.name = "help",
         .alias = "h",
         .hiddenAlias = "?",
         .allowedWith = kAnything,
         .worksWith = kAnything,
         .flag = [](Info& i) -> bool& { return i.showHelp; },
         .help = "Show this text."},
        {.name = "version",
         .allowedWith = kAnything,
         .worksWith = kAnything,
         .flag = [](Info& i) -> bool& { return i.showVersion; },
         .help = "Show the program's version."},
    };
}

// The order of the rows is the order of the help text and the manual page:
// each export's switch and the options listed after it, then the rest.
std::vector<SwitchRow> MakeSwitchTable() {
    // Each export's own switch is followed by the rows listed after that export's kind, e.g.
    // -axial after -prefab and -origin through -nopicmip after -into. Rows listed after Open come
    // last. A row whose listedAfter names neither an export nor Open is not in the table.
    const std::vector<SwitchRow> own = OwnSwitches();
    std::vector<SwitchRow> table;
    for (const ExportFormat& format : ExportFormats()) {
        table.push_back(ExportSwitchRow(format));
        for (const SwitchRow& row : own)
            if (row.listedAfter == format.kind) table.push_back(row);
    }
    for (const SwitchRow& row : own)
        if (row.listedAfter == CommandKind::Open) table.push_back(row);
    return table;
}

// Built on the first call and never changed after, so the pointers that FindSwitch and CommandRow
// return stay valid for the whole run.
const std::vector<SwitchRow>& Switches() {
    static const std::vector<SwitchRow> table = MakeSwitchTable();
    return table;
}

// The commands in the order the usage lines, the manual's synopsis and the
// "goes with" messages name them: the exports that write files of their
// own, the commands that look at the effect (a picture, the check), the
// exports that change a map, and the game.
std::vector<CommandKind> CommandOrder() {
    // The file exports come first, then Render and Check, then the exports that stand alone, then
    // Play. Within each group the exports keep the order of ExportFormats().
    std::vector<CommandKind> order;
    for (const ExportFormat& format : ExportFormats())
        if (!format.commandLine.standsAlone) order.push_back(format.kind);
    order.push_back(CommandKind::Render);
    order.push_back(CommandKind::Check);
    for (const ExportFormat& format : ExportFormats())
        if (format.commandLine.standsAlone) order.push_back(format.kind);
    order.push_back(CommandKind::Play);
    return order;
}

// The switch row that selects a command (each has one: a test holds it).
const SwitchRow* CommandRow(CommandKind kind) {
    // Returns the first row that selects the kind. Option rows select Open, which is why OptionsOf
    // skips rows whose selects is not Open. Asking for Open therefore returns nullptr rather than
    // the first option.
    for (const SwitchRow& row : Switches())
        if (row.selects == kind && kind != CommandKind::Open) return &row;
    return nullptr;
}

// A bound or a start value as the texts write it: a whole number without
// decimals, any other the shortest way that reads back the same.
std::string NumberText(double value) {
    // A whole value below 1e15 in size fits a long long and prints without decimals: 8192 gives
    // "8192" and -65536 gives "-65536". Any other value goes through to_chars' shortest round-trip
    // form, e.g. 0.5 gives "0.5". 32 characters hold any double written that way.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return {text, result.ptr};
}

// "-shader": the switch that selects a command, as its row names it.
std::string CommandSwitchName(CommandKind kind) {
    // Gives an empty string for a kind that no row selects.
    const SwitchRow* row = CommandRow(kind);
    return row != nullptr ? std::string("-") + row->name : "";
}

// A row with a value adds it after a blank, e.g. "-size WIDTHxHEIGHT". A flag gives just "-frame".
std::string SwitchWithValue(const SwitchRow& row) {
    std::string text = std::string("-") + row.name;
    if (row.value != nullptr) text += std::string(" ") + row.value;
    return text;
}

// The options of one command for its usage line, in table order.
std::string OptionsOf(CommandKind kind) {
    // Skips command rows, rows without help and the rows that work with anything (-help,
    // -version). Every other row whose worksWith allows the kind is appended in brackets, e.g. "
    // [-time SECONDS] [-duration SECONDS]" for Render.
    std::string text;
    for (const SwitchRow& row : Switches()) {
        if (row.selects != CommandKind::Open || row.help == nullptr || row.worksWith == kAnything)
            continue;
        if (Allows(row.worksWith, kind)) text += " [" + SwitchWithValue(row) + "]";
    }
    return text;
}

// Words of `text` from `indent` on, broken before `width` columns.
void AppendWrapped(std::string& out, std::string_view text, std::size_t indent,
                   std::size_t firstColumn, std::size_t width) {
    // Words are split at single blanks, so two blanks in a row give an empty word. The first word
    // always goes on the current line, even when it alone passes the width. Text with no words
    // still appends the final newline.
    std::size_t column = firstColumn;
    std::size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(at, end - at);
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
        at = end + 1;
    }
    out += '\n';
}

// A usage line broken before a bracketed option (or the bar between two
// commands) where it would pass the 80th column, never inside one; the
// lines after the first are indented under the program's name.
std::string WrapUsage(const std::string& text) {
    // The search starts at at+1, so a group that begins with its own blank is not cut at its first
    // character. A group is never moved down at the start of the text. The 15-column indent is the
    // length of "Usage: vexlume " and of the seven blanks plus "vexlume " that begin the other
    // lines.
    std::string wrapped;
    std::size_t column = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = std::min(text.find(" [", at + 1), text.find(" |", at + 1));
        if (next == std::string::npos) next = text.size();
        std::string_view group(text.data() + at, next - at);
        if (column + group.size() > 80 && at > 0) {
            wrapped += "\n" + std::string(15, ' ');
            column = 15;
            // The group then begins the indented line with its bracket or bar.
            group.remove_prefix(1);  // the blank before the bracket
        }
        wrapped += group;
        column += group.size();
        at = next;
    }
    return wrapped + "\n";
}

// The exports that write files of their own share the first usage line
// (the editor's), one of them per call; every other command has a line.
std::string MakeUsageLine() {
    // The file exports' usages are joined with " | " inside one bracket on the first line, e.g.
    // "[-a PATH [-x] | -b PATH]". Each command that stands alone gets its own wrapped line
    // starting "       vexlume EFFECT.vxl". The dereference relies on CommandRow finding a row for
    // every kind in CommandOrder.
    std::string files;
    std::string others;
    for (CommandKind kind : CommandOrder()) {
        const SwitchRow& row = *CommandRow(kind);
        const std::string usage = SwitchWithValue(row) + OptionsOf(kind);
        if (!row.standsAlone)
            files += (files.empty() ? "" : " | ") + usage;
        else
            others += WrapUsage("       vexlume EFFECT.vxl " + usage);
    }
    return WrapUsage("Usage: vexlume [EFFECT.vxl] [" + files + "]") + others;
}

// What each command does, for the help's opening lines.
std::string CommandsSaid() {
    // Names the file exports as a list and adds a clause with the summary of each command that
    // stands alone.
    std::vector<std::string> files;
    std::string others;
    for (CommandKind kind : CommandOrder()) {
        const SwitchRow& row = *CommandRow(kind);
        if (!row.standsAlone)
            files.push_back(std::string("-") + row.name);
        else
            others += std::string("; with -") + row.name + ", " + row.summary;
    }
    std::string list;
    for (std::size_t k = 0; k < files.size(); ++k) {
        // A comma goes before every later name except the last, which gets " or ": three switches
        // read "-a, -b or -c", and two read "-a or -b".
        if (k > 0) list += k + 1 == files.size() ? " or " : ", ";
        list += files[k];
    }
    return "With " + list +
           ", writes the export of EFFECT.vxl and ends without opening a window (no display is "
           "needed)" +
           others + ". One command runs per call.";
}

// A plain sentence as troff text: backslashes and dashes escaped.
std::string Troff(std::string_view text) {
    // In troff a plain backslash starts an escape and a plain dash may print as a hyphen. Writing
    // \e and \- prints them as a backslash and a minus. This also covers the negative bounds that
    // FilledText puts in, e.g. -40 becomes \-40.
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

// Views the static table, so the span stays valid for the whole run.
std::span<const SwitchRow> SwitchTable() { return Switches(); }

// Compares the word, ignoring letter case, with the name, alias and hidden alias of each row in
// table order, so "HELP", "h" and "?" all give the -help row. The copy into a std::string gives
// strcasecmp a terminated string, which a string_view need not be.
const SwitchRow* FindSwitch(std::string_view word) {
    const std::string w(word);
    for (const SwitchRow& row : Switches()) {
        for (const char* name : {row.name, row.alias, row.hiddenAlias})
            if (name != nullptr && ::strcasecmp(w.c_str(), name) == 0) return &row;
    }
    return nullptr;
}

// A mark is a word, then digits running to the closing brace and naming a part that the row has:
// "low", "high" or "start". "{low0}" in the size refusal gives "1" and "{start1}" in the camera
// help gives "-40". "{0}", "{low9}" or any other brace pair is copied as it stands. After a '{'
// with no '}' the loop stops and the rest is appended as it is.
std::string FilledText(const SwitchRow& row, std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        // With no '{' left, close stays npos, so the loop ends and the tail is appended.
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) break;
        out.append(text.substr(at, open - at));
        const std::string_view mark = text.substr(open + 1, close - open - 1);
        const std::size_t digits = mark.find_first_of("0123456789");
        std::size_t part = 0;
        // digits > 0 requires a word before the number. The from_chars check requires that the
        // digits reach the end of the mark.
        const bool numbered =
            digits != std::string_view::npos && digits > 0 &&
            std::from_chars(mark.data() + digits, mark.data() + mark.size(), part).ptr ==
                mark.data() + mark.size() &&
            part < row.parts.size();
        const std::string_view what = mark.substr(0, digits);
        if (numbered && what == "low")
            out += NumberText(row.parts[part].low);
        else if (numbered && what == "high")
            out += NumberText(row.parts[part].high);
        else if (numbered && what == "start")
            out += NumberText(row.parts[part].start);
        else
            out.append(text.substr(open, close + 1 - open));  // not a mark: as it stands
        at = close + 1;
    }
    out.append(text.substr(std::min(at, text.size())));
    return out;
}

// Names, in CommandOrder, each command whose bit is in the row's worksWith, joined with " or ".
// For example, the -time row gives "-time goes with -render".
std::string GoesWithMessage(const SwitchRow& row) {
    std::string with;
    for (CommandKind kind : CommandOrder()) {
        if (!Allows(row.worksWith, kind)) continue;
        if (!with.empty()) with += " or ";
        with += CommandSwitchName(kind);
    }
    return std::string("-") + row.name + " goes with " + with;
}

// Built once and reused by both the refusal and the help.
const std::string& CommandLineUsageLine() {
    static const std::string line = MakeUsageLine();
    return line;
}

// Gives, for example, "vexlume: PROBLEM", the usage lines and then the hint to try --help, each
// ending in a newline.
std::string CommandLineRefusal(std::string_view problem) {
    return "vexlume: " + std::string(problem) + "\n" + CommandLineUsageLine() +
           "Try 'vexlume --help' for more information.\n";
}

// Built once. Each row with help gets a head of two blanks, its switch and value, and its alias. A
// head shorter than 20 columns is padded to 20, e.g. "  -time SECONDS" (15) gets five blanks. A
// longer head, such as "  -camera YAW,PITCH,FOV[,X,Y,Z]", ends its line, and the help starts on
// the next line at column 20.
const std::string& CommandLineUsage() {
    static const std::string text = [] {
        std::string t = CommandLineUsageLine();
        t += "\n"
             "Without a command switch, starts the editor, opening EFFECT.vxl if given.\n";
        AppendWrapped(t, CommandsSaid(), 0, 0, 80);
        t += "Switches may begin with '-', '--' or '/' and are matched in any letter case.\n"
             "\n";
        for (const SwitchRow& row : Switches()) {
            if (row.help == nullptr) continue;
            std::string head = "  " + SwitchWithValue(row);
            if (row.alias != nullptr) head += std::string(", -") + row.alias;
            if (head.size() < 20)
                head.append(20 - head.size(), ' ');
            else
                head += "\n" + std::string(20, ' ');
            t += head;
            // firstColumn is 20 because the head has already filled the line up to there.
            AppendWrapped(t, FilledText(row, row.help), 20, 20, 80);
        }
        t += "\n"
             "The window system's own options (-style NAME, -platform NAME, -display NAME,\n"
             "-geometry WxH+X+Y, ...) are passed to it.\n"
             "\n"
             "Examples:\n"
             "  vexlume smoke.vxl -shader scripts/smoke.shader\n"
             "  vexlume smoke.vxl -shader scripts/smoke.shader -workaround\n"
             "  vexlume smoke.vxl -prefab prefabs/smoke.pfb\n"
             "  vexlume smoke.vxl -into maps/mymap.map -origin 512,0,64\n"
             "  vexlume smoke.vxl -shader - > scripts/smoke.shader\n"
             "  vexlume smoke.vxl -render smoke.png -time 2.5 -camera 45,-20,\n"
             "  vexlume smoke.vxl -render smoke.webp -duration 4 -fps 25\n"
             "  vexlume smoke.vxl -check\n"
             "  vexlume smoke.vxl -play\n"
             "\n"
             "Exit status: 0 when the export or picture was written (or the check found no\n"
             "error), 1 when the effect could not be opened or no display could be opened for\n"
             "-render, 2 when the export or picture could not be written or an argument is\n"
             "wrong, 3 when the check found an error.\n";
        return t;
    }();
    return text;
}

// The first lines are the editor's form with its optional effect. After that there is one synopsis
// per command, separated by .br, with the same options that OptionsOf picks. .RB alternates roman
// and bold, so the brackets stay roman while the switch is bold, and .IR sets a value in italics.
std::string ManualPageSynopsis() {
    std::string out = ".B vexlume\n.RI [ EFFECT.vxl ]\n";
    for (CommandKind kind : CommandOrder()) {
        const SwitchRow& command = *CommandRow(kind);
        out += ".br\n.B vexlume\n.I EFFECT.vxl\n.B \\-" + Troff(command.name) + "\n";
        if (command.value != nullptr) out += ".I " + Troff(command.value) + "\n";
        for (const SwitchRow& row : Switches()) {
            if (row.selects != CommandKind::Open || row.help == nullptr ||
                row.worksWith == kAnything || !Allows(row.worksWith, kind))
                continue;
            if (row.value == nullptr)
                out += ".RB [ \\-" + Troff(row.name) + " ]\n";
            else
                out += ".RB [ \\-" + Troff(row.name) + "\n.IR " + Troff(row.value) + " ]\n";
        }
    }
    return out;
}

// Gives one .TP paragraph for each row with help. A row with an alias uses .BR, a flag uses .B and
// a valued switch uses .BI for a bold name with an italic value. The marks are filled before
// Troff, so a filled negative bound is escaped with the rest of the text.
std::string ManualPageOptions() {
    std::string out;
    for (const SwitchRow& row : Switches()) {
        if (row.help == nullptr) continue;
        out += ".TP\n";
        if (row.alias != nullptr)
            out += ".BR \\-" + Troff(row.name) + " \", \" \\-" + Troff(row.alias) + "\n";
        else if (row.value == nullptr)
            out += ".B \\-" + Troff(row.name) + "\n";
        else
            out += ".BI \\-" + Troff(row.name) + " \" " + Troff(row.value) + "\"\n";
        out += Troff(FilledText(row, row.help)) + "\n";
    }
    return out;
}

}  // namespace vexlume
