/*
 * Runs the command-line parser over fixed argument lists and checks what it records: the command
 * chosen, the effect file, each export's output, the toolkit options passed through, the render
 * values, and the exact refusal text for unknown, repeated, misplaced, missing or out-of-range
 * switches. Parse supplies the program name, so each case lists only the user's words. Several
 * tests tie the parser to the switch table and the export formats, requiring that the help, usage
 * line and manual page name every switch and that each bound a refusal states is the one the
 * parser keeps.
 */
#include "core/cli/effect_command_line_info.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/export/export_formats.h"
#include "core/export/frame_names.h"
#include "test_support.h"

namespace {

using Info = CommandLineInfo;

// Takes the list by value, so putting the program name in front changes only the copy; the
// pointers passed on are literals or strings the caller keeps alive until the call returns, as the
// bounds test does with its locals.
Info Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "vexlume");
    Info info;
    info.ParseCommandLine(static_cast<int>(args.size()), args.data());
    return info;
}

// One row of the table below: shader and prefab are what OutputOf must give for each export, empty
// where that switch was not given, and name becomes the instance's printed name through the lambda
// that closes the suite.
struct ParseCase {
    const char* name;
    std::vector<const char*> args;
    vexlume::CommandKind command;
    std::string file, shader, prefab;
    bool workaround;
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

// Checks all five fields for every row, so a row also proves what stays unset, such as the shader
// output in a prefab line or the workaround flag when -workaround is absent.
TEST_P(ParseTest, ReadsTheLine) {
    const ParseCase& c = GetParam();
    Info info = Parse(c.args);
    EXPECT_EQ(info.shellCommand, c.command);
    EXPECT_EQ(info.fileName, c.file);
    EXPECT_EQ(info.OutputOf(vexlume::CommandKind::Shader), c.shader);
    EXPECT_EQ(info.OutputOf(vexlume::CommandKind::Prefab), c.prefab);
    EXPECT_EQ(info.workaround, c.workaround);
}

// Rows worth tracing: LastWins keeps both outputs but the command is the prefab, named last;
// DashedOutputLosesItsDash stores -x.shader as x.shader while StandardOutput keeps a lone dash;
// PendingOutputTakesAToolkitWord makes the output style, because an output is still owed when
// -style comes; MissingOutput still selects the shader export with an empty output; and a document
// with -workaround alone stays an Open.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseTest,
    ::testing::Values(ParseCase{"Nothing", {}, vexlume::CommandKind::Open, "", "", "", false},
                      ParseCase{"DocumentOnly",
                                {"effect.vxl"},
                                vexlume::CommandKind::Open,
                                "effect.vxl",
                                "",
                                "",
                                false},
                      ParseCase{"ShaderAfter",
                                {"effect.vxl", "/shader", "out.shader"},
                                vexlume::CommandKind::Shader,
                                "effect.vxl",
                                "out.shader",
                                "",
                                false},
                      ParseCase{"ShaderBefore",
                                {"/shader", "out.shader", "effect.vxl"},
                                vexlume::CommandKind::Shader,
                                "effect.vxl",
                                "out.shader",
                                "",
                                false},
                      ParseCase{"Workaround",
                                {"effect.vxl", "/shader", "out.shader", "/workaround"},
                                vexlume::CommandKind::Shader,
                                "effect.vxl",
                                "out.shader",
                                "",
                                true},
                      ParseCase{"UpperPrefab",
                                {"effect.vxl", "-PREFAB", "out.pfb"},
                                vexlume::CommandKind::Prefab,
                                "effect.vxl",
                                "",
                                "out.pfb",
                                false},
                      ParseCase{"LastWins",
                                {"effect.vxl", "/shader", "a.shader", "/prefab", "b.pfb"},
                                vexlume::CommandKind::Prefab,
                                "effect.vxl",
                                "a.shader",
                                "b.pfb",
                                false},
                      ParseCase{"AnyCaseAnyPrefix",
                                {"e.vxl", "--Shader", "o", "/WorkAround"},
                                vexlume::CommandKind::Shader,
                                "e.vxl",
                                "o",
                                "",
                                true},
                      ParseCase{"AbsoluteOutput",
                                {"e.vxl", "/shader", "/tmp/out/x.shader"},
                                vexlume::CommandKind::Shader,
                                "e.vxl",
                                "/tmp/out/x.shader",
                                "",
                                false},
                      ParseCase{"AbsoluteDocument",
                                {"/maps/e.vxl", "-shader", "o"},
                                vexlume::CommandKind::Shader,
                                "/maps/e.vxl",
                                "o",
                                "",
                                false},
                      ParseCase{"DashedOutputLosesItsDash",
                                {"e.vxl", "-shader", "-x.shader"},
                                vexlume::CommandKind::Shader,
                                "e.vxl",
                                "x.shader",
                                "",
                                false},
                      ParseCase{"MissingOutput",
                                {"e.vxl", "-shader"},
                                vexlume::CommandKind::Shader,
                                "e.vxl",
                                "",
                                "",
                                false},
                      ParseCase{"StandardOutput",
                                {"e.vxl", "-shader", "-"},
                                vexlume::CommandKind::Shader,
                                "e.vxl",
                                "-",
                                "",
                                false},
                      ParseCase{"ToolkitOptionAfterTheOutputIsTheToolkits",
                                {"e.vxl", "-prefab", "o.pfb", "-style", "fusion"},
                                vexlume::CommandKind::Prefab,
                                "e.vxl",
                                "",
                                "o.pfb",
                                false},
                      ParseCase{"PendingOutputTakesAToolkitWord",
                                {"e.vxl", "-shader", "-style"},
                                vexlume::CommandKind::Shader,
                                "e.vxl",
                                "style",
                                "",
                                false},
                      ParseCase{"DocumentThenWorkaroundStillOpens",
                                {"e.vxl", "-workaround"},
                                vexlume::CommandKind::Open,
                                "e.vxl",
                                "",
                                "",
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

// The toolkit's options go to the toolkit with their values, never taken as
// the document; anything else that looks like a switch is reported.
TEST(CommandLine, ToolkitOptionsAndUnknownSwitches) {
    // toolkit holds the passed-through arguments in their order, values included; unknown is what
    // unknownSwitch must hold, empty when nothing is reported.
    struct Case {
        std::vector<const char*> args;
        std::string file;
        std::vector<std::string> toolkit;
        std::string unknown;
    };
    // Traces: -reverse takes no value, so fx.vxl after it is the document, while -display takes :3
    // with it; -style=fusion carries its value in one word; in the -nologo row the expected
    // unknown is -nologo, the first word, and x is still taken as the document.
    const Case cases[] = {
        {{"-style", "fusion", "fx.vxl"}, "fx.vxl", {"-style", "fusion"}, ""},
        {{"fx.vxl", "--platform", "offscreen"}, "fx.vxl", {"--platform", "offscreen"}, ""},
        {{"-style=fusion", "fx.vxl"}, "fx.vxl", {"-style=fusion"}, ""},
        {{"-reverse", "fx.vxl", "-display", ":3"}, "fx.vxl", {"-reverse", "-display", ":3"}, ""},
        {{"fx.vxl", "-shadr", "out.shader"}, "fx.vxl", {}, "-shadr"},
        {{"-nologo", "-Style", "x"}, "x", {}, "-nologo"},  // the toolkit's words match in case
        {{"/style", "fusion"}, "/style", {}, ""},          // a slash starts a path, not a switch
    };
    for (const Case& c : cases) {
        const Info info = Parse(c.args);
        EXPECT_EQ(info.fileName, c.file) << c.args[0];
        EXPECT_EQ(info.toolkitArguments, c.toolkit) << c.args[0];
        EXPECT_EQ(info.unknownSwitch, c.unknown) << c.args[0];
    }
}

// Both the long and the one-letter spelling set showHelp, a plain document does not, and the usage
// text must name the shader switch.
TEST(CommandLine, HelpAndVersion) {
    EXPECT_TRUE(Parse({"--help"}).showHelp);
    EXPECT_TRUE(Parse({"-h"}).showHelp);
    EXPECT_TRUE(Parse({"--version"}).showVersion);
    EXPECT_FALSE(Parse({"e.vxl"}).showHelp);
    EXPECT_NE(vexlume::CommandLineUsage().find("-shader"), std::string::npos);
}

// -render and its options; values are taken as they stand, also when they
// begin with a dash.
TEST(CommandLine, RenderAndItsOptions) {
    // Only -render given: the expected values are the start values, 800 by 600 pixels at time 0,
    // yaw 0, pitch -40 and a 90-degree field of view, with no outline and no error.
    const Info plain = Parse({"fx.vxl", "-render", "out.png"});
    EXPECT_EQ(plain.shellCommand, vexlume::CommandKind::Render);
    EXPECT_EQ(plain.fileName, "fx.vxl");
    EXPECT_EQ(plain.renderFile, "out.png");
    EXPECT_EQ(plain.renderTime, 0.0f);
    EXPECT_EQ(plain.renderWidth, 800);
    EXPECT_EQ(plain.renderHeight, 600);
    EXPECT_EQ(plain.renderYaw, 0.0f);
    EXPECT_EQ(plain.renderPitch, -40.0f);
    EXPECT_EQ(plain.renderFov, 90.0f);
    EXPECT_FALSE(plain.renderOutline);
    EXPECT_EQ(plain.argumentError, "");

    // A folder that exists is needed, because -gamedir refuses a missing one, as the odd case
    // below shows. The full line spells --RENDER in capitals, writes the size with a capital X,
    // uses a lone dash as the render file and puts the effect file last.
    const vexlume::test::TempDir games;
    const Info full =
        Parse({"--RENDER", "-", "-time", "2.5", "-size", "320X200", "-camera", "-45.5,-90,160",
               "/outline", "-gamedir", games.path().c_str(), "fx.vxl"});
    EXPECT_EQ(full.argumentError, "");
    EXPECT_EQ(full.shellCommand, vexlume::CommandKind::Render);
    EXPECT_EQ(full.renderFile, "-");
    EXPECT_EQ(full.fileName, "fx.vxl");
    EXPECT_EQ(full.renderTime, 2.5f);
    EXPECT_EQ(full.renderWidth, 320);
    EXPECT_EQ(full.renderHeight, 200);
    EXPECT_EQ(full.renderYaw, -45.5f);
    EXPECT_EQ(full.renderPitch, -90.0f);
    EXPECT_EQ(full.renderFov, 160.0f);
    EXPECT_TRUE(full.renderOutline);
    EXPECT_EQ(full.gameDir, games.path().string());
    // A value is the next argument, also when it begins with a dash; a
    // folder that is not there is refused.
    const Info odd = Parse({"fx.vxl", "-check", "-gamedir", "-odd dir"});
    // The value is stored even though the line is refused, so argumentError, not gameDir, tells
    // whether the folder was accepted.
    EXPECT_EQ(odd.gameDir, "-odd dir");
    EXPECT_EQ(odd.argumentError, "-gamedir -odd dir: there is no folder of that name");

    // Values left empty keep the view's start values.
    const Info partial = Parse({"fx.vxl", "-render", "o.png", "-camera", ",-20,"});
    EXPECT_EQ(partial.argumentError, "");
    EXPECT_EQ(partial.renderYaw, 0.0f);
    EXPECT_EQ(partial.renderPitch, -20.0f);
    EXPECT_EQ(partial.renderFov, 90.0f);

    // The point looked at comes after the three angles.
    const Info centred = Parse({"fx.vxl", "-render", "o.png", "-camera", "10,,,1.5,-2,300"});
    EXPECT_EQ(centred.argumentError, "");
    EXPECT_EQ(centred.renderYaw, 10.0f);
    EXPECT_EQ(centred.renderPitch, -40.0f);
    EXPECT_EQ(centred.renderCentre[0], 1.5f);
    EXPECT_EQ(centred.renderCentre[1], -2.0f);
    EXPECT_EQ(centred.renderCentre[2], 300.0f);

    // A .webp target with -duration makes an animation, while a name holding %04d makes numbered
    // frames; FrameFileName fills only the first placeholder, zero-padded to its width (3 with %2d
    // gives 03), and leaves a later %d as text.
    const Info animation = Parse({"fx.vxl", "-render", "a.webp", "-duration", "2", "-fps", "10"});
    EXPECT_EQ(animation.argumentError, "");
    EXPECT_TRUE(animation.RendersAnimation());
    EXPECT_FALSE(animation.RendersNumberedFrames());
    EXPECT_EQ(animation.renderDuration, 2.0f);
    EXPECT_EQ(animation.renderFps, 10);
    const Info frames = Parse({"fx.vxl", "-render", "f%04d.png", "-duration", "1"});
    EXPECT_TRUE(frames.RendersNumberedFrames());
    EXPECT_EQ(vexlume::FrameFileName("shots/f%04d.png", 7), "shots/f0007.png");
    EXPECT_EQ(vexlume::FrameFileName("f%d.png", 12345), "f12345.png");
    EXPECT_EQ(vexlume::FrameFileName("f%2d-%d.png", 3), "f03-%d.png");
}

// -origin's numbers reach the brushes as typed: a float would put the
// emitter typed at 4096.3 at 4096.299805 in the map's text.
TEST(CommandLine, TheEmittersPlaceIsKeptAsTyped) {
    // Compares against double literals, so the checks hold only if the values are kept as doubles:
    // 4096.3 read as a float and widened would not equal the literal.
    const Info info = Parse({"fx.vxl", "-into", "room.map", "-origin", "4096.3,-0.1,65535.7"});
    const vexlume::ExportRequest request = info.ExportRequest();
    ASSERT_TRUE(request.hasOrigin);
    EXPECT_EQ(request.origin[0], 4096.3);
    EXPECT_EQ(request.origin[1], -0.1);
    EXPECT_EQ(request.origin[2], 65535.7);
    // hasOrigin stays false when -origin is absent, even with -into given.
    EXPECT_FALSE(Parse({"fx.vxl", "-into", "room.map"}).ExportRequest().hasOrigin);
}

// Each command reaches the batch export as the export its switch selects,
// with the output that switch took (the last export named wins); the
// commands that are not exports have no row among the formats.
TEST(CommandLine, AnExportsRequestCarriesItsKindAndOutput) {
    // Each row: the arguments, whether they make an export, the command expected, and the output
    // the request must carry; the last export named wins, and a bare -shader is still an export
    // with an empty output.
    const struct {
        std::vector<const char*> args;
        bool isExport;
        vexlume::CommandKind kind;
        const char* output;
    } cases[] = {
        {{"fx.vxl", "-shader", "a.shader"}, true, vexlume::CommandKind::Shader, "a.shader"},
        {{"fx.vxl", "-prefab", "-"}, true, vexlume::CommandKind::Prefab, "-"},
        {{"fx.vxl", "-shader", "a.shader", "-prefab", "b.pfb"},
         true,
         vexlume::CommandKind::Prefab,
         "b.pfb"},
        {{"fx.vxl", "-prefab", "b.pfb", "-shader", "a.shader"},
         true,
         vexlume::CommandKind::Shader,
         "a.shader"},
        {{"fx.vxl", "-into", "room.map"}, true, vexlume::CommandKind::Into, "room.map"},
        {{"fx.vxl", "-shader"}, true, vexlume::CommandKind::Shader, ""},
        {{"fx.vxl", "-render", "fx.png"}, false, vexlume::CommandKind::Render, ""},
        {{"fx.vxl", "-check"}, false, vexlume::CommandKind::Check, ""},
        {{"fx.vxl"}, false, vexlume::CommandKind::Open, ""},
    };
    for (const auto& c : cases) {
        const Info info = Parse(c.args);
        EXPECT_EQ(info.IsExport(), c.isExport) << c.args.back();
        EXPECT_EQ(info.shellCommand, c.kind) << c.args.back();
        // ExportRequest is read only for exports; the render, check and plain open rows stop after
        // the command check.
        if (!c.isExport) continue;
        const vexlume::ExportRequest request = info.ExportRequest();
        EXPECT_EQ(request.kind, c.kind) << c.args.back();
        EXPECT_EQ(request.output, c.output) << c.args.back();
        EXPECT_EQ(request.effectFile, "fx.vxl");
    }
}

// Every export has the switch that selects it, whose value is its output;
// and no other command is taken for an export.
TEST(CommandLine, EveryExportHasItsSwitch) {
    // For each export format, finds a switch row that selects it (the last match is kept),
    // requires that row to have text, and requires FindExportFormat to return the very same table
    // entry by address.
    for (const vexlume::ExportFormat& format : vexlume::ExportFormats()) {
        const vexlume::SwitchRow* selecting = nullptr;
        for (const vexlume::SwitchRow& row : vexlume::SwitchTable())
            if (row.selects == format.kind) selecting = &row;
        ASSERT_NE(selecting, nullptr) << format.name;
        EXPECT_NE(selecting->text, nullptr) << format.name;
        EXPECT_EQ(vexlume::FindExportFormat(format.kind), &format);
    }
    // Commands that write no export must find no format.
    for (vexlume::CommandKind kind : {vexlume::CommandKind::Open, vexlume::CommandKind::Render,
                                      vexlume::CommandKind::Check, vexlume::CommandKind::Play})
        EXPECT_EQ(vexlume::FindExportFormat(kind), nullptr);
}

// Switches that would be silently dropped are refused with the reason; the
// two exports keep their old rule (the last one wins), and -workaround may
// stand anywhere outside -render and -check.
TEST(CommandLine, SwitchesThatDoNotGoTogether) {
    // The pair in a combination refusal comes in a fixed order, not the order typed: -check before
    // -render, and -render before an export, as the first four rows show. The --help row shows
    // that a help request raises no combination refusal even with -render beside it.
    const struct {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{"fx.vxl", "-render", "o.png", "-shader", "s.shader"},
         "-render and -shader cannot be combined: one command runs per call"},
        {{"fx.vxl", "-prefab", "p.pfb", "-render", "o.png"},
         "-render and -prefab cannot be combined: one command runs per call"},
        {{"fx.vxl", "-check", "-render", "o.png"},
         "-check and -render cannot be combined: one command runs per call"},
        {{"fx.vxl", "-shader", "s.shader", "-check"},
         "-check and -shader cannot be combined: one command runs per call"},
        {{"fx.vxl", "-render", "a.png", "-render", "b.png"},
         "-render is given twice: each switch may be given once"},
        {{"fx.vxl", "-shader", "o.shader", "-time", "3"}, "-time goes with -render"},
        {{"fx.vxl", "-outline"}, "-outline goes with -render"},
        {{"fx.vxl", "-prefab", "p.pfb", "-size", "10x10"}, "-size goes with -render"},
        {{"fx.vxl", "-prefab", "p.pfb", "-shaderlist"}, "-shaderlist goes with -shader"},
        {{"fx.vxl", "-shaderlist"}, "-shaderlist goes with -shader"},
        {{"fx.vxl", "-render", "o.png", "-shaderlist"}, "-shaderlist goes with -shader"},
        {{"fx.vxl", "-render", "o.png", "-workaround"}, "-workaround goes with -shader"},
        {{"fx.vxl", "-check", "-workaround"}, "-workaround goes with -shader"},
        {{"fx.vxl", "-prefab", "p.pfb", "-nopicmip"}, "-nopicmip goes with -shader"},
        {{"fx.vxl", "-prefab", "p", "-gamedir", "d"},
         "-gamedir goes with -shader or -render or -check or -play"},
        {{"fx.vxl", "-check", "-picmip", "1"}, "-picmip goes with -render"},
        {{"fx.vxl", "-render", "o.png", "-fps", "5"}, "-fps goes with -duration"},
        {{"fx.vxl", "-render", "o.webp"}, "-render o.webp: an animation needs -duration SECONDS"},
        {{"fx.vxl", "-render", "o.png", "-quality", "50"}, "-quality goes with an animated WebP"},
        {{"fx.vxl", "-render", "f%d.png", "-duration", "1", "-quality", "50"},
         "-quality goes with an animated WebP"},
        {{"fx.vxl", "-render", "o.webp", "-duration", "1", "-quality", "101"},
         "-quality 101: the quality is a whole number from 0 to 100"},
        {{"fx.vxl", "-render", "o.png", "-duration", "3"},
         "-render o.png: an animation is written to a .webp file or to numbered frames (%04d)"},
        // Allowed: the exports' own rules (the last export wins, its options
        // anywhere), and -gamedir with -check and -shader (the coloured
        // layers' images are made of its textures).
        {{"fx.vxl", "-shader", "a.shader", "-prefab", "b.pfb"}, ""},
        {{"fx.vxl", "-prefab", "b.pfb", "-workaround"}, ""},
        {{"fx.vxl", "-workaround"}, ""},
        {{"fx.vxl", "-shader", "a.shader", "-shaderlist", "-nopicmip", "-workaround"}, ""},
        {{"fx.vxl", "-check", "-gamedir", "/"}, ""},
        {{"fx.vxl", "-shader", "s", "-gamedir", "/"}, ""},
        {{"fx.vxl", "-render", "o.webp", "-duration", "1", "-quality", "80"}, ""},
        {{"--help", "-render", "o.png"}, ""},
    };
    for (const auto& c : cases) {
        const Info info = Parse(c.args);
        EXPECT_EQ(info.argumentError, c.error) << c.args[1] << " " << c.args.back();
    }
    // Switch words match in any case and with a slash in front: -CHECK selects the check and
    // /nopicmip sets noPicmip.
    const Info check = Parse({"fx.vxl", "-CHECK"});
    EXPECT_EQ(check.shellCommand, vexlume::CommandKind::Check);
    EXPECT_EQ(check.fileName, "fx.vxl");
    EXPECT_TRUE(Parse({"fx.vxl", "-shader", "o", "/nopicmip"}).noPicmip);
}

// The texts are made from the table: every switch of the table is in the
// help text and in the manual page, and the usage line names each command.
TEST(CommandLine, TheTextsComeFromTheTable) {
    // Rows without help text are skipped; the help must hold each switch as two spaces, a dash and
    // its name, and the manual page as the roff-escaped \- followed by its name.
    const std::string help = vexlume::CommandLineUsage();
    const std::string page = vexlume::ManualPageOptions();
    for (const vexlume::SwitchRow& row : vexlume::SwitchTable()) {
        if (row.help == nullptr) continue;
        EXPECT_NE(help.find(std::string("  -") + row.name), std::string::npos) << row.name;
        EXPECT_NE(page.find(std::string("\\-") + row.name), std::string::npos) << row.name;
    }
    const std::string line = vexlume::CommandLineUsageLine();
    for (const char* word : {"-shader PATH", "-prefab PATH", "-render PATH", "-check",
                             "[-camera YAW,PITCH,FOV[,X,Y,Z]]", "[-nopicmip]"})
        EXPECT_NE(line.find(word), std::string::npos) << word;
    // Every usage line must be at most 100 characters; the usage ends with a newline, so the last
    // line is bounded too, whereas without one end would be npos and the length check would fail.
    for (std::size_t at = 0, end = 0; at < line.size(); at = end + 1) {
        end = line.find('\n', at);
        EXPECT_LE(end - at, 100u) << line.substr(at, end - at);
    }
    // FindSwitch matches the name in any case, as TIME shows, and returns null for a name not in
    // the table.
    EXPECT_EQ(vexlume::GoesWithMessage(*vexlume::FindSwitch("TIME")), "-time goes with -render");
    EXPECT_EQ(vexlume::FindSwitch("nonsense"), nullptr);
}

// The full refusal expected for a bad -camera value: the switch, the value as typed, and the fixed
// description of the accepted ranges.
std::string kCamera(const char* value) {
    return std::string("-camera ") + value +
           ": the camera is YAW,PITCH,FOV[,X,Y,Z]: yaw -180 to 180, pitch -90 to 90, field of "
           "view 10 to 160 degrees, and the point looked at in game units";
}

// Among the rows: a decimal comma (1,5) and nan are refused for -time; a size needs both parts,
// each at most 8192; a camera needs exactly three or six parts, each a number, with yaw within 180
// and pitch within 90.
TEST(CommandLine, BadRenderArgumentsAreNamed) {
    const struct {
        std::vector<const char*> args;
        std::string error;
    } cases[] = {
        {{"fx.vxl", "-render"}, "-render needs a value"},
        {{"fx.vxl", "-render", "o.png", "-time"}, "-time needs a value"},
        {{"fx.vxl", "-render", "o.png", "-time", "-1"},
         "-time -1: the clock time is a number of seconds from 0"},
        {{"fx.vxl", "-render", "o.png", "-time", "1,5"},
         "-time 1,5: the clock time is a number of seconds from 0"},
        {{"fx.vxl", "-render", "o.png", "-time", "nan"},
         "-time nan: the clock time is a number of seconds from 0"},
        {{"fx.vxl", "-render", "o.png", "-size", "0x10"},
         "-size 0x10: the size is WIDTHxHEIGHT, each from 1 to 8192 pixels"},
        {{"fx.vxl", "-render", "o.png", "-size", "640"},
         "-size 640: the size is WIDTHxHEIGHT, each from 1 to 8192 pixels"},
        {{"fx.vxl", "-render", "o.png", "-size", "9000x10"},
         "-size 9000x10: the size is WIDTHxHEIGHT, each from 1 to 8192 pixels"},
        {{"fx.vxl", "-render", "o.png", "-camera", "0,-91,90"}, kCamera("0,-91,90")},
        {{"fx.vxl", "-render", "o.png", "-camera", "0,0"}, kCamera("0,0")},
        {{"fx.vxl", "-render", "o.png", "-camera", "1,2,30,4"}, kCamera("1,2,30,4")},
        {{"fx.vxl", "-render", "o.png", "-camera", "200,0,90"}, kCamera("200,0,90")},
        {{"fx.vxl", "-render", "o.png", "-camera", "1,2,30,4,5"}, kCamera("1,2,30,4,5")},
        {{"fx.vxl", "-render", "o.png", "-camera", "0,0,90,1,x,3"}, kCamera("0,0,90,1,x,3")},
        {{"fx.vxl", "-render", "o.png", "-fps", "0"},
         "-fps 0: the frame rate is a whole number from 1 to 100"},
        {{"fx.vxl", "-render", "o.png", "-duration", "0"},
         "-duration 0: the length is a number of seconds above 0, at most 3600"},
        {{"fx.vxl", "-render", "o.png", "-picmip", "-1"},
         "-picmip -1: the texture reduction is a whole number from 0 to 16"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(c.args).argumentError, c.error) << c.args.back();
    }
}

}  // namespace

namespace {

// A switch given twice (by any of its names or spellings), or a second
// effect file, would drop one of them without a word: refused.
TEST(CommandLine, RepeatsAndASecondEffectAreRefused) {
    // Repeats are named by the table's name, whatever spelling was typed: -h with --help, and -?
    // with -h, are both reported as -help. A further path counts as a second effect file even
    // after an export's output has been taken.
    const struct {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{"fx.vxl", "-shader", "a.shader", "-shader", "b.shader"},
         "-shader is given twice: each switch may be given once"},
        {{"fx.vxl", "-check", "/CHECK"}, "-check is given twice: each switch may be given once"},
        {{"fx.vxl", "-render", "o.png", "-time", "1", "--TIME", "2"},
         "-time is given twice: each switch may be given once"},
        {{"-h", "--help"}, "-help is given twice: each switch may be given once"},
        {{"-?", "-h"}, "-help is given twice: each switch may be given once"},
        {{"a.vxl", "b.vxl"}, "b.vxl is a second effect file: one effect is opened per call"},
        {{"a.vxl", "-prefab", "o.pfb", "/tmp/b.vxl"},
         "/tmp/b.vxl is a second effect file: one effect is opened per call"},
        // Not repeats: two exports (the last wins), an output path that
        // looks like a switch word's neighbour, a toolkit option twice.
        {{"fx.vxl", "-shader", "a.shader", "-prefab", "b.pfb"}, ""},
        {{"-shader", "out.shader", "fx.vxl"}, ""},
        {{"fx.vxl", "-style", "a", "-style", "b"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.args).argumentError, c.error) << c.args[0] << " " << c.args[1];
}

// Each bound is the table's: the parser takes a value at the bound and
// refuses the next one past it, and the help and the refusal state that
// very bound.
TEST(CommandLine, TheBoundsTheTextsStateAreTheOnesTheParserKeeps) {
    // Only Numbers rows with a single part are probed; for a high of 100, the value 100 must pass
    // and 101 must be refused with the table's own text.
    for (const vexlume::SwitchRow& row : vexlume::SwitchTable()) {
        if (row.kind != vexlume::ValueKind::Numbers || row.parts.size() != 1) continue;
        SCOPED_TRACE(row.name);
        const vexlume::ValuePart& part = row.parts[0];
        const std::string high = std::to_string(static_cast<long long>(part.high));
        const std::string past = std::to_string(static_cast<long long>(part.high) + 1);
        const std::string flag = std::string("-") + row.name;
        // With what each switch needs to stand: an animated WebP for all.
        std::vector<const char*> line = {"fx.vxl", "-render", "a.webp"};
        // The base line is an animated WebP render, so each probed switch has what it needs beside
        // it; -duration 1 is added except when duration itself is probed, which would otherwise be
        // given twice and refused as a repeat.
        if (std::string_view(row.name) != "duration") line.insert(line.end(), {"-duration", "1"});
        // Builds the line afresh per value; flag and value outlive the Parse call, so the c_str
        // pointers placed in args stay valid.
        auto with = [&](const std::string& value) {
            std::vector<const char*> args = line;
            args.push_back(flag.c_str());
            args.push_back(value.c_str());
            return Parse(args).argumentError;
        };
        EXPECT_EQ(with(high), "");
        const std::string refusal = vexlume::FilledText(row, row.refusal);
        // The refusal must read exactly as the switch, a space, the value, a colon and the table's
        // refusal text.
        EXPECT_EQ(with(past), flag + " " + past + ": " + refusal);
        // Only refusals that state a range or a maximum are required to print the high bound
        // itself.
        if (refusal.find(" to ") != std::string::npos ||
            refusal.find("at most") != std::string::npos) {
            EXPECT_NE(refusal.find(high), std::string::npos) << refusal;
        }
        // Every placeholder in braces must be filled in the help text.
        EXPECT_EQ(vexlume::FilledText(row, row.help).find('{'), std::string::npos);
    }
    // The start values are the table's too.
    const Info none = Parse({});
    // With no arguments the frame rate starts at 25 and the quality at -1, and the help shows the
    // 25 beside its range.
    EXPECT_EQ(none.renderFps, 25);
    EXPECT_EQ(none.renderQuality, -1);
    EXPECT_NE(vexlume::CommandLineUsage().find("1 to 100 (25)"), std::string::npos);
}

}  // namespace

// The usage lines, the help's opening and the order of the manual's
// synopsis are made from the exports' rows and the switch table; they read
// as they always have, word for word.
TEST(CommandLine, TheUsageAndTheOpeningReadAsBefore) {
    // The usage must match word for word, including the 15-space indent of continuation lines and
    // the trailing newline that the line-length check relies on.
    EXPECT_EQ(vexlume::CommandLineUsageLine(),
              "Usage: vexlume [EFFECT.vxl] [-shader PATH [-workaround] [-shaderlist]\n"
              "               [-layer NAME] [-nopicmip] [-gamedir DIR] | -prefab PATH [-axial]\n"
              "               [-origin X,Y,Z] [-layer NAME]]\n"
              "       vexlume EFFECT.vxl -render PATH [-time SECONDS] [-duration SECONDS]\n"
              "               [-fps N] [-quality N] [-size WIDTHxHEIGHT]\n"
              "               [-camera YAW,PITCH,FOV[,X,Y,Z]] [-frame] [-outline] [-picmip N]\n"
              "               [-gamedir DIR]\n"
              "       vexlume EFFECT.vxl -check [-gamedir DIR]\n"
              "       vexlume EFFECT.vxl -into MAP [-origin X,Y,Z]\n"
              "       vexlume EFFECT.vxl -play [-gamedir DIR]\n");
    const std::string opening =
        "\n"
        "Without a command switch, starts the editor, opening EFFECT.vxl if given.\n"
        "With -shader or -prefab, writes the export of EFFECT.vxl and ends without\n"
        "opening a window (no display is needed); with -render, draws the preview; with\n"
        "-check, tells what the game will make of the effect; with -into, puts its\n"
        "brushes into a map; with -play, starts the game on a room holding it. One\n"
        "command runs per call.\n"
        "Switches may begin with '-', '--' or '/' and are matched in any letter case.\n"
        "\n"
        "  -shader PATH      Write the shader script of the effect to PATH; a PATH of -\n";
    // The help must begin with the usage line followed directly by the opening text, so find
    // returns position 0.
    EXPECT_EQ(vexlume::CommandLineUsage().find(vexlume::CommandLineUsageLine() + opening), 0u);

    const std::string synopsis = vexlume::ManualPageSynopsis();
    // The synopsis must open with the editor's form and its optional effect file, then the shader
    // form, in roff macros.
    EXPECT_EQ(synopsis.find(".B vexlume\n.RI [ EFFECT.vxl ]\n.br\n.B vexlume\n.I EFFECT.vxl\n"
                            ".B \\-shader\n.I PATH\n.RB [ \\-workaround ]\n"),
              0u);
    // Each head is searched from where the previous one was found, so the forms must appear in
    // this order; at ends on the -play head, which must be the synopsis's last text.
    std::size_t at = 0;
    for (const char* head : {".B \\-prefab\n.I PATH\n.RB [ \\-axial ]\n",
                             ".B \\-render\n.I PATH\n.RB [ \\-time\n.IR SECONDS ]\n",
                             ".B \\-check\n.RB [ \\-gamedir\n.IR DIR ]\n.br\n",
                             ".B \\-into\n.I MAP\n.RB [ \\-origin\n.IR X,Y,Z ]\n.br\n",
                             ".B \\-play\n.RB [ \\-gamedir\n.IR DIR ]\n"}) {
        const std::size_t found = synopsis.find(head, at);
        ASSERT_NE(found, std::string::npos) << head;
        at = found;
    }
    EXPECT_EQ(synopsis.substr(at), ".B \\-play\n.RB [ \\-gamedir\n.IR DIR ]\n");
    EXPECT_EQ(vexlume::GoesWithMessage(*vexlume::FindSwitch("layer")),
              "-layer goes with -shader or -prefab");
}

// Each export's row is all the command line needs: its switch selects it
// and takes its output, and the usage, the help and the manual name it.
TEST(CommandLine, EachExportsRowReachesTheCommandLine) {
    const std::string usage = vexlume::CommandLineUsageLine();
    const std::string help = vexlume::CommandLineUsage();
    const std::string synopsis = vexlume::ManualPageSynopsis();
    // For each export format, its switch and value word from the row must appear in the usage, in
    // the help after two spaces, and in the manual synopsis in roff form.
    for (const vexlume::ExportFormat& format : vexlume::ExportFormats()) {
        const vexlume::ExportSwitch& line = format.commandLine;
        const std::string word = std::string("-") + line.name;
        EXPECT_NE(usage.find(word + " " + line.value), std::string::npos) << word;
        EXPECT_NE(help.find("  " + word + " " + line.value), std::string::npos) << word;
        EXPECT_NE(synopsis.find(std::string(".B \\-") + line.name + "\n.I " + line.value + "\n"),
                  std::string::npos)
            << word;

        const Info info = Parse({"fx.vxl", word.c_str(), "out.file"});
        EXPECT_EQ(info.argumentError, "") << word;
        EXPECT_EQ(info.shellCommand, format.kind) << word;
        EXPECT_EQ(info.OutputOf(format.kind), "out.file") << word;
        EXPECT_EQ(info.ExportRequest().output, "out.file") << word;
        // Another command beside it: the exports that write files of their
        // own give way to the last named; one that stands alone is refused.
        const Info mixed = Parse({"fx.vxl", word.c_str(), "out.file", "-check"});
        EXPECT_EQ(mixed.argumentError,
                  line.standsAlone
                      ? word + " and -check cannot be combined: one command runs per call"
                      : "-check and " + word + " cannot be combined: one command runs per call")
            << word;
    }
    // The outputs are kept apart by export: the last named is the one run.
    const Info both = Parse({"fx.vxl", "-prefab", "p.pfb", "-shader", "s.shader"});
    EXPECT_EQ(both.OutputOf(vexlume::CommandKind::Prefab), "p.pfb");
    EXPECT_EQ(both.OutputOf(vexlume::CommandKind::Shader), "s.shader");
    EXPECT_EQ(both.OutputOf(vexlume::CommandKind::Into), "");
    EXPECT_EQ(both.ExportRequest().output, "s.shader");
    // A map is taken whatever it looks like, and refused empty.
    EXPECT_EQ(Parse({"fx.vxl", "-into", "-odd.map"}).OutputOf(vexlume::CommandKind::Into),
              "-odd.map");
    EXPECT_EQ(Parse({"fx.vxl", "-into", ""}).argumentError, "-into : no map named");
}
