// -frame: the picture of -render framed as View > Frame Effect frames it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cli/command_line_switches.h"
#include "core/cli/effect_command_line_info.h"

namespace {

CommandLineInfo Parse(std::vector<const char*> args) {
    // Puts a program name in front as argv[0], so each case's list holds only the arguments the
    // parser reads.
    args.insert(args.begin(), "vexlume");
    CommandLineInfo info;
    // The parser gets the argument count and the array of pointers, as a main function would pass
    // them.
    info.ParseCommandLine(static_cast<int>(args.size()), args.data());
    return info;
}

TEST(FrameSwitch, FramesThePictureOfRender) {
    const struct {
        std::vector<const char*> args;
        bool frame;
        const char* error;
    } cases[] = {
        {{"fx.vxl", "-render", "o.png"}, false, ""},
        {{"fx.vxl", "-render", "o.png", "-frame"}, true, ""},
        {{"fx.vxl", "-frame", "-render", "o.png"}, true, ""},
        {{"fx.vxl", "--FRAME", "-render", "o.png", "-camera", "30,-20,60"}, true, ""},
        {{"fx.vxl", "-render", "o.webp", "-duration", "2", "-frame"}, true, ""},
        {{"fx.vxl", "-frame"}, true, "-frame goes with -render"},
        {{"fx.vxl", "-shader", "o.shader", "-frame"}, true, "-frame goes with -render"},
    };
    for (const auto& c : cases) {
        const CommandLineInfo info = Parse(c.args);
        // renderFrame follows whether -frame appears, even in the two cases refused with an error;
        // the last argument is streamed to tell failing cases apart.
        EXPECT_EQ(info.renderFrame, c.frame) << c.args.back();
        // rfind(prefix, 0) returns 0 only when argumentError begins with the expected text, so a
        // message may carry more after it; an empty expectation matches any message, hence the
        // exact check below.
        EXPECT_EQ(info.argumentError.rfind(c.error, 0), 0u)
            << c.args.back() << ": " << info.argumentError;
        if (*c.error == '\0') {
            EXPECT_EQ(info.argumentError, "");
        }
        // "--FRAME", with two dashes and capitals, is still taken as -frame and never reported as
        // an unknown switch.
        EXPECT_EQ(info.unknownSwitch, "");
    }
    // The camera's angles still come from -camera.
    const CommandLineInfo camera =
        Parse({"fx.vxl", "-render", "o.png", "-camera", "30,-20,60", "-frame"});
    // The three numbers of "30,-20,60" land as yaw, pitch and field of view even with -frame
    // written after -camera.
    EXPECT_EQ(camera.renderYaw, 30.0f);
    EXPECT_EQ(camera.renderPitch, -20.0f);
    EXPECT_EQ(camera.renderFov, 60.0f);
}

// The usage, the help and the manual page name it, from the one table.
TEST(FrameSwitch, TheHelpAndTheManualNameIt) {
    // The long usage, the one-line usage with its bracketed optional form and the manual page's
    // options must each mention the switch.
    EXPECT_NE(vexlume::CommandLineUsage().find("-frame"), std::string::npos);
    EXPECT_NE(vexlume::CommandLineUsageLine().find("[-frame]"), std::string::npos);
    EXPECT_NE(vexlume::ManualPageOptions().find("frame"), std::string::npos);
}

}  // namespace
