/*
 * Tests the command-line parser by building an argument array, handing it to ParseCommandLine and
 * reading the public members it fills. A parameterised table covers which command is chosen and
 * which document, shader and prefab paths and workaround flag come out. Further tests cover
 * options passed on to the toolkit, reported unknown switches, the help and version flags, -render
 * with its options, and the exact error text for bad render values. Each call parses into a fresh
 * Info, so no state carries from one case to the next.
 */
#include "core/export/effect_command_line_info.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Info = CEffectCommandLineInfo;

// The vector is taken by value, so putting "vexlume" in front leaves the caller's list alone; the
// "Nothing" row shows this first word is never taken as the document.
Info Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "vexlume");
    Info info;
    info.ParseCommandLine(static_cast<int>(args.size()), args.data());
    return info;
}

// One row of the table: the name labels the instantiated test, and an empty expected string means
// that member must stay empty.
struct ParseCase {
    const char* name;
    std::vector<const char*> args;
    Info::ShellCommand command;
    std::string file, shader, prefab;
    bool workaround;
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

// All five outputs are compared on every row, so a row also proves that the switches it does not
// give leave their members untouched, such as the prefab path after /shader.
TEST_P(ParseTest, ReadsTheLine) {
    const ParseCase& c = GetParam();
    Info info = Parse(c.args);
    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_strFileName, c.file);
    EXPECT_EQ(info.m_strShaderFile, c.shader);
    EXPECT_EQ(info.m_strPrefabFile, c.prefab);
    EXPECT_EQ(info.m_bWorkaround, c.workaround);
}

// Switches match in any case after "/", "-" or "--", and the document may stand before or after
// them. With both /shader and /prefab, the later one picks the command but both paths are kept. A
// dash is stripped from a switch's value ("-x.shader" becomes "x.shader", "-style" becomes
// "style"), a lone "-" stays as it is, and a switch with no value still sets the command. The
// lambda names each test after its row, so names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseTest,
    ::testing::Values(
        ParseCase{"Nothing", {}, Info::FileNew, "", "", "", false},
        ParseCase{"DocumentOnly", {"effect.vxl"}, Info::FileOpen, "effect.vxl", "", "", false},
        ParseCase{"ShaderAfter",
                  {"effect.vxl", "/shader", "out.shader"},
                  Info::ShellExportShader,
                  "effect.vxl",
                  "out.shader",
                  "",
                  false},
        ParseCase{"ShaderBefore",
                  {"/shader", "out.shader", "effect.vxl"},
                  Info::ShellExportShader,
                  "effect.vxl",
                  "out.shader",
                  "",
                  false},
        ParseCase{"Workaround",
                  {"effect.vxl", "/shader", "out.shader", "/workaround"},
                  Info::ShellExportShader,
                  "effect.vxl",
                  "out.shader",
                  "",
                  true},
        ParseCase{"UpperPrefab",
                  {"effect.vxl", "-PREFAB", "out.pfb"},
                  Info::ShellExportPrefab,
                  "effect.vxl",
                  "",
                  "out.pfb",
                  false},
        ParseCase{"LastWins",
                  {"effect.vxl", "/shader", "a.shader", "/prefab", "b.pfb"},
                  Info::ShellExportPrefab,
                  "effect.vxl",
                  "a.shader",
                  "b.pfb",
                  false},
        ParseCase{"AnyCaseAnyPrefix",
                  {"e.vxl", "--Shader", "o", "/WorkAround"},
                  Info::ShellExportShader,
                  "e.vxl",
                  "o",
                  "",
                  true},
        ParseCase{"AbsoluteOutput",
                  {"e.vxl", "/shader", "/tmp/out/x.shader"},
                  Info::ShellExportShader,
                  "e.vxl",
                  "/tmp/out/x.shader",
                  "",
                  false},
        ParseCase{"AbsoluteDocument",
                  {"/maps/e.vxl", "-shader", "o"},
                  Info::ShellExportShader,
                  "/maps/e.vxl",
                  "o",
                  "",
                  false},
        ParseCase{"DashedOutputLosesItsDash",
                  {"e.vxl", "-shader", "-x.shader"},
                  Info::ShellExportShader,
                  "e.vxl",
                  "x.shader",
                  "",
                  false},
        ParseCase{"SecondShaderPathIsTheDocument",
                  {"/shader", "out.shader", "/shader", "other.shader"},
                  Info::ShellExportShader,
                  "other.shader",
                  "out.shader",
                  "",
                  false},
        ParseCase{
            "MissingOutput", {"e.vxl", "-shader"}, Info::ShellExportShader, "e.vxl", "", "", false},
        ParseCase{"StandardOutput",
                  {"e.vxl", "-shader", "-"},
                  Info::ShellExportShader,
                  "e.vxl",
                  "-",
                  "",
                  false},
        ParseCase{"ToolkitOptionAfterTheOutputIsTheToolkits",
                  {"e.vxl", "-prefab", "o.pfb", "-style", "fusion"},
                  Info::ShellExportPrefab,
                  "e.vxl",
                  "",
                  "o.pfb",
                  false},
        ParseCase{"PendingOutputTakesAToolkitWord",
                  {"e.vxl", "-shader", "-style"},
                  Info::ShellExportShader,
                  "e.vxl",
                  "style",
                  "",
                  false},
        ParseCase{"DocumentThenWorkaroundStillOpens",
                  {"e.vxl", "-workaround"},
                  Info::FileOpen,
                  "e.vxl",
                  "",
                  "",
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// The toolkit's options go to the toolkit with their values, never taken as
// the document; anything else that looks like a switch is reported.
TEST(CommandLine, ToolkitOptionsAndUnknownSwitches) {
    // Expected results for one line: the document, the toolkit's arguments in their order, and the
    // switch reported as unknown (empty when none is).
    struct Case {
        std::vector<const char*> args;
        std::string file;
        std::vector<std::string> toolkit;
        std::string unknown;
    };
    // "-style" takes the next word as its value, so fx.vxl is the document; "-style=fusion"
    // carries its value and takes nothing more. "-reverse" takes no value while "-display" takes
    // ":3". "-shadr" is close to "-shader" yet is still reported. In the last row the leading
    // slash makes "/style" the document.
    const Case cases[] = {
        {{"-style", "fusion", "fx.vxl"}, "fx.vxl", {"-style", "fusion"}, ""},
        {{"fx.vxl", "--platform", "offscreen"}, "fx.vxl", {"--platform", "offscreen"}, ""},
        {{"-style=fusion", "fx.vxl"}, "fx.vxl", {"-style=fusion"}, ""},
        {{"-reverse", "fx.vxl", "-display", ":3"}, "fx.vxl", {"-reverse", "-display", ":3"}, ""},
        {{"fx.vxl", "-shadr", "out.shader"}, "fx.vxl", {}, "-shadr"},
        {{"-nologo", "-Style", "x"}, "x", {}, "-nologo"},  // the toolkit's words match in case
        {{"/style", "fusion"}, "/style", {}, ""},          // a slash starts a path, not a switch
    };
    // The row's first argument is streamed into each failure so the message shows which row
    // failed.
    for (const Case& c : cases) {
        const Info info = Parse(c.args);
        EXPECT_EQ(info.m_strFileName, c.file) << c.args[0];
        EXPECT_EQ(info.m_toolkitArguments, c.toolkit) << c.args[0];
        EXPECT_EQ(info.m_strUnknownSwitch, c.unknown) << c.args[0];
    }
}

// "-h" and "--help" both set the help flag, and a plain document sets neither flag; the usage text
// must name -shader.
TEST(CommandLine, HelpAndVersion) {
    EXPECT_TRUE(Parse({"--help"}).m_bShowHelp);
    EXPECT_TRUE(Parse({"-h"}).m_bShowHelp);
    EXPECT_TRUE(Parse({"--version"}).m_bShowVersion);
    EXPECT_FALSE(Parse({"e.vxl"}).m_bShowHelp);
    EXPECT_NE(std::string(kCommandLineUsage).find("-shader"), std::string::npos);
}

// -render and its options; values are taken as they stand, also when they
// begin with a dash.
TEST(CommandLine, RenderAndItsOptions) {
    // With only an output file, every render value keeps its start value: time 0, 800 by 600, yaw
    // 0, pitch -40, field of view 90, no outline. An empty error string means the line was
    // accepted.
    const Info plain = Parse({"fx.vxl", "-render", "out.png"});
    EXPECT_EQ(plain.m_nShellCommand, Info::ShellRender);
    EXPECT_EQ(plain.m_strFileName, "fx.vxl");
    EXPECT_EQ(plain.m_strRenderFile, "out.png");
    EXPECT_EQ(plain.m_fRenderTime, 0.0f);
    EXPECT_EQ(plain.m_nRenderWidth, 800);
    EXPECT_EQ(plain.m_nRenderHeight, 600);
    EXPECT_EQ(plain.m_fRenderYaw, 0.0f);
    EXPECT_EQ(plain.m_fRenderPitch, -40.0f);
    EXPECT_EQ(plain.m_fRenderFov, 90.0f);
    EXPECT_FALSE(plain.m_bRenderOutline);
    EXPECT_EQ(plain.m_strArgumentError, "");

    // The switch matches as "--RENDER", "-" is accepted as the output, and "320X200" splits on a
    // capital X. "-45.5,-90,160" and "-odd dir" begin with a dash yet are taken as values, the
    // latter with its space kept.
    const Info full = Parse({"--RENDER", "-", "-time", "2.5", "-size", "320X200", "-camera",
                             "-45.5,-90,160", "/outline", "-gamedir", "-odd dir", "fx.vxl"});
    EXPECT_EQ(full.m_strArgumentError, "");
    EXPECT_EQ(full.m_nShellCommand, Info::ShellRender);
    EXPECT_EQ(full.m_strRenderFile, "-");
    EXPECT_EQ(full.m_strFileName, "fx.vxl");
    EXPECT_EQ(full.m_fRenderTime, 2.5f);
    EXPECT_EQ(full.m_nRenderWidth, 320);
    EXPECT_EQ(full.m_nRenderHeight, 200);
    EXPECT_EQ(full.m_fRenderYaw, -45.5f);
    EXPECT_EQ(full.m_fRenderPitch, -90.0f);
    EXPECT_EQ(full.m_fRenderFov, 160.0f);
    EXPECT_TRUE(full.m_bRenderOutline);
    EXPECT_EQ(full.m_strGameDir, "-odd dir");

    // Values left empty keep the view's start values.
    const Info partial = Parse({"fx.vxl", "-render", "o.png", "-camera", ",-20,"});
    // ",-20," leaves yaw and field of view empty, so only the pitch changes, to -20, while yaw
    // stays 0 and field of view 90.
    EXPECT_EQ(partial.m_strArgumentError, "");
    EXPECT_EQ(partial.m_fRenderYaw, 0.0f);
    EXPECT_EQ(partial.m_fRenderPitch, -20.0f);
    EXPECT_EQ(partial.m_fRenderFov, 90.0f);
}

// Each message quotes the switch and its value exactly as given, then states the accepted form. A
// negative time, a comma as the decimal point and "nan" are all refused; a size of 0, one with no
// height or one above 8192 is refused; and a camera is refused for a pitch of -91, a yaw of 200,
// or two or four parts. The last two rows show that the render options alone, or after -shader,
// give one shared message.
TEST(CommandLine, BadRenderArgumentsAreNamed) {
    const struct {
        std::vector<const char*> args;
        const char* error;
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
        {{"fx.vxl", "-render", "o.png", "-camera", "0,-91,90"},
         "-camera 0,-91,90: the camera is YAW,PITCH,FOV: yaw -180 to 180, pitch -90 to 90, "
         "field of view 10 to 160 degrees"},
        {{"fx.vxl", "-render", "o.png", "-camera", "0,0"},
         "-camera 0,0: the camera is YAW,PITCH,FOV: yaw -180 to 180, pitch -90 to 90, "
         "field of view 10 to 160 degrees"},
        {{"fx.vxl", "-render", "o.png", "-camera", "1,2,30,4"},
         "-camera 1,2,30,4: the camera is YAW,PITCH,FOV: yaw -180 to 180, pitch -90 to 90, "
         "field of view 10 to 160 degrees"},
        {{"fx.vxl", "-render", "o.png", "-camera", "200,0,90"},
         "-camera 200,0,90: the camera is YAW,PITCH,FOV: yaw -180 to 180, pitch -90 to 90, "
         "field of view 10 to 160 degrees"},
        {{"fx.vxl", "-shader", "o.shader", "-time", "3"},
         "-time, -size, -camera, -outline and -gamedir go with -render"},
        {{"fx.vxl", "-outline"}, "-time, -size, -camera, -outline and -gamedir go with -render"},
    };
    // The row's last argument tags each failure, since every row starts with "fx.vxl".
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(c.args).m_strArgumentError, c.error) << c.args.back();
    }
}

}  // namespace
