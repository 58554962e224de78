// The check made before the toolkit connects to the display.
#include "desktop/app/display_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "desktop/app/own_x_server.h"

// After the test framework: X11's macros name some of its words.
#include <X11/Xlib.h>

namespace {

using vexlume::test::OwnServer;

// The toolkit connects while the check's connection is still open. Were it
// closed first, the server would be left without a client and reset
// itself, refusing the toolkit's connection when it comes meanwhile (about
// one in ten here), and the toolkit would end the program.
TEST(DisplayCheck, TheToolkitConnectsBeforeTheChecksConnectionCloses) {
    OwnServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    const std::vector<std::string> args{"-platform", "xcb", "-display", server.Display()};
    int rounds = 0;
    int refused = 0;
    for (int i = 0; i < 100; ++i) {
        // The last round's connections are gone: the server's reset is over
        // by the time this round starts.
        usleep(10000);
        HeldDisplay held;
        std::string reason;
        if (!CanReachWindowSystem(args, reason, held)) continue;  // not what is tested here
        ASSERT_TRUE(held.IsOpen());
        ++rounds;
        ::Display* toolkit = XOpenDisplay(server.Display().c_str());
        held.Close();
        EXPECT_FALSE(held.IsOpen());
        if (toolkit == nullptr) {
            ++refused;
        } else {
            XSync(toolkit, False);
            XCloseDisplay(toolkit);
        }
    }
    EXPECT_GT(rounds, 75);
    EXPECT_EQ(refused, 0);
}

// A display that cannot be reached is named, and nothing is held.
TEST(DisplayCheck, AnUnreachableDisplayIsNamed) {
    HeldDisplay held;
    std::string reason;
    EXPECT_FALSE(CanReachWindowSystem({"-platform", "xcb", "-display", ":97"}, reason, held));
    EXPECT_EQ(reason, "cannot open the display :97");
    EXPECT_FALSE(held.IsOpen());
}

}  // namespace
