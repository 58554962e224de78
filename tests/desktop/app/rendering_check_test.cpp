// The rendering check that runs on a thread of its own while the main
// window is built.
#include "desktop/app/rendering_check.h"

#include <gtest/gtest.h>

#include "desktop/app/own_x_server.h"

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
            check.Start(display);
            EXPECT_TRUE(check.Started());
            EXPECT_EQ(check.Result(), c.canRender) << server.Display();
        }
        XCloseDisplay(display);
    }
}

}  // namespace
