#pragma once

#include <string>
#include <vector>

struct _XDisplay;

// The check's own connection to the display, kept open until the toolkit
// has made its own: a virtual X server (Xvfb) now and then refuses a
// connection made just as another one closes, and the toolkit ends the
// process when refused.
class HeldDisplay {
public:
    HeldDisplay() = default;
    ~HeldDisplay();
    HeldDisplay(const HeldDisplay&) = delete;
    HeldDisplay& operator=(const HeldDisplay&) = delete;

    bool IsOpen() const { return m_display != nullptr; }
    // Once the toolkit is connected.
    void Close();

private:
    friend bool CanReachWindowSystem(const std::vector<std::string>&, std::string&, HeldDisplay&);
    _XDisplay* m_display = nullptr;
};

// Whether the window system the toolkit will choose can be reached, before
// the toolkit tries: it ends the process by abort when it cannot. On false,
// `reason` says in a few words what is missing. On X11 the connection made
// to find out stays open in `held` (see above).
bool CanReachWindowSystem(const std::vector<std::string>& toolkitArguments, std::string& reason,
                          HeldDisplay& held);

// What is wrong with the platform a -platform option names, "-platform NAME:
// ..." with the platforms there are; empty when it names one the toolkit
// has (or none). The toolkit ends the process by abort on a name it does
// not know.
std::string UnknownPlatform(const std::vector<std::string>& toolkitArguments);

// For timing a start from outside: once the display has done everything
// asked of it so far (what was drawn is on the screen), the process ends
// at once with status 0, without an ordinary end's tidying, which is no
// part of a start.
[[noreturn]] void EndOnceDrawn();
