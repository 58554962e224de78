// The check made before the toolkit connects to the display.
#include "desktop/app/display_check.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// After the test framework: X11's macros name some of its words.
#include <X11/Xlib.h>

namespace {

// A virtual X server of the test's own, started as xvfb-run starts one: it
// resets itself whenever its last client leaves. No other program is its
// client.
class OwnServer {
public:
    OwnServer() {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(pipeFds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 2);
            const std::string fd = std::to_string(pipeFds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "64x64x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        std::string number;
        char c = 0;
        while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
        close(pipeFds[0]);
        if (!number.empty()) m_display = ":" + number;
    }
    ~OwnServer() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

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
