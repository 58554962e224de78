// The rendering check that runs on a thread of its own while the main
// window is built.
#include "desktop/app/rendering_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/app/own_x_server.h"
#include "desktop/app/rendering_record.h"

// After the test framework: X11's macros name some of its words.
#include <X11/Xlib.h>

namespace {

using vexlume::test::OwnServer;

// On a display with OpenGL the answer is yes; on one whose server offers
// no GLX it is no (there the program shows no window, only its message),
// and the check's thread ends either way.
TEST(RenderingCheck, AnswersForTheDisplayItRunsOn) {
    const struct {
        std::vector<std::string> serverArguments;
        bool canRender;
    } cases[] = {{{}, true}, {{"-extension", "GLX"}, false}};
    for (const auto& c : cases) {
        OwnServer server(c.serverArguments);
        ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
        ::Display* display = XOpenDisplay(server.Display().c_str());
        ASSERT_NE(display, nullptr);
        {
            BackgroundRenderingCheck check;
            EXPECT_FALSE(check.Started());
            check.Start(BackgroundRenderingCheck::OnDisplay(display));
            EXPECT_TRUE(check.Started());
            EXPECT_EQ(check.Result(), c.canRender) << server.Display();
        }
        XCloseDisplay(display);
    }
}

// The record of a check that passed names what it met: the server (and
// whether it offers GLX), and the driver the check loaded, Mesa's under a
// virtual server.
TEST(RenderingCheck, ItsRecordNamesTheServerAndTheDriverItLoaded) {
    for (const bool glx : {true, false}) {
        OwnServer server(glx ? std::vector<std::string>{}
                             : std::vector<std::string>{"-extension", "GLX"});
        ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
        ::Display* display = XOpenDisplay(server.Display().c_str());
        ASSERT_NE(display, nullptr);
        const std::string described = rendering_record::ServerOf(display);
        EXPECT_EQ(described.find(server.Display()), 0u) << described;
        EXPECT_NE(described.find(glx ? " GLX" : " no GLX"), std::string::npos) << described;
        if (glx) {
            BackgroundRenderingCheck check;
            check.Start(BackgroundRenderingCheck::OnDisplay(display));
            ASSERT_TRUE(check.Result());
            const std::vector<std::string> libraries = rendering_record::LoadedLibraries();
            EXPECT_TRUE(std::any_of(libraries.begin(), libraries.end(), [](const std::string& l) {
                return l.find("_dri.so") != std::string::npos;
            })) << testing::PrintToString(libraries);
        }
        XCloseDisplay(display);
    }
}

}  // namespace
