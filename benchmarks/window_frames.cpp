// The frames and the processor time of a running program's preview, seen
// from outside it, as a user's desktop sees them: window_frames PID SECONDS
// [panel|whole]. Finds the largest window of the process PID on the display
// (by its _NET_WM_PID) and, inside it, the largest window it holds (the
// preview's own; with "whole", the window itself: one that draws itself
// whole, as an empty GL window), lets it settle for a second, then for SECONDS counts the
// frames the X server saw drawn into that window (its damage events: a frame
// is a whole window's worth of drawn pixels) and reads the whole process's
// processor time (every thread) from /proc: its threads' own counts, or the
// process's (/proc/PID/stat, ended threads too) where threads ended.
// With a fourth word "frames=N" the count goes on past SECONDS until N
// frames were seen (three times SECONDS at the most): frames of a second
// and more are too few in a few seconds for their rate to be read.
// "panel" first gives the window the keyboard and presses Ctrl+E (View >
// Effect Panel), and waits until the preview's window is narrowed by it.
// Prints one line of "key=value" figures; exits 1 when no window or frame
// was found.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// User and system time of the whole process, in seconds; -1 once it ended.
double ProcessSeconds(long pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(file, text)) return -1;
    // The name in parentheses may hold spaces: the fields after its end.
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos) return -1;
    std::istringstream fields(text.substr(end + 2));
    std::vector<std::string> words;
    std::string word;
    while (fields >> word) words.push_back(word);
    // utime and stime are the 14th and 15th fields, the 12th and 13th after
    // the name.
    if (words.size() < 13) return -1;
    const double ticks =
        std::strtod(words[11].c_str(), nullptr) + std::strtod(words[12].c_str(), nullptr);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The time on a processor of every thread the process has now, in seconds,
// to the nanosecond (/proc/PID/task/TID/schedstat); -1 once it ended. A
// thread that ended is missing from it: ProcessSeconds counts those too,
// to the clock tick.
double ThreadSeconds(long pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (folder == nullptr) return -1;
    double sum = 0;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream file(tasks + "/" + entry->d_name + "/schedstat");
        double nanoseconds = 0;
        if (file >> nanoseconds) sum += nanoseconds / 1e9;
    }
    closedir(folder);
    return sum;
}

struct Found {
    Window window = 0;
    int width = 0;
    int height = 0;
    int depth = 0;  // in the tree below the top-level window
};

bool Viewable(Display* display, Window window, XWindowAttributes& attributes) {
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

long PidOf(Display* display, Window window) {
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32 && count == 1) pid = static_cast<long>(*reinterpret_cast<long*>(data));
        XFree(data);
    }
    return pid;
}

std::vector<Window> Children(Display* display, Window window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> list;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 &&
        children != nullptr) {
        list.assign(children, children + count);
        XFree(children);
    }
    return list;
}

// The largest viewable top-level window of the process.
Found TopLevel(Display* display, long pid) {
    Found best;
    for (Window window : Children(display, DefaultRootWindow(display))) {
        XWindowAttributes attributes{};
        if (!Viewable(display, window, attributes) || PidOf(display, window) != pid) continue;
        if (attributes.width * attributes.height > best.width * best.height)
            best = {window, attributes.width, attributes.height, 0};
    }
    return best;
}

// The largest viewable window inside `window`, the deepest of equals (a
// container's window holds the preview's of the same size).
void LargestInside(Display* display, Window window, int depth, Found& best) {
    for (Window child : Children(display, window)) {
        XWindowAttributes attributes{};
        if (!Viewable(display, child, attributes)) continue;
        const int area = attributes.width * attributes.height;
        if (area > best.width * best.height ||
            (area == best.width * best.height && depth + 1 > best.depth))
            best = {child, attributes.width, attributes.height, depth + 1};
        LargestInside(display, child, depth + 1, best);
    }
}

// Waits up to `seconds` for the X connection to have an event.
bool WaitForEvent(Display* display, double seconds) {
    if (XPending(display) > 0) return true;
    const int fd = ConnectionNumber(display);
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval timeout{};
    timeout.tv_sec = static_cast<long>(seconds);
    timeout.tv_usec = static_cast<long>((seconds - static_cast<double>(timeout.tv_sec)) * 1e6);
    return select(fd + 1, &set, nullptr, nullptr, &timeout) > 0 || XPending(display) > 0;
}

// Ctrl+E to the window: the pointer moved off it, so that the keys go to
// the window that has the keyboard and not to a child under the pointer.
bool OpenPanel(Display* display, const Found& top, Found& preview) {
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    XTestFakeMotionEvent(display, -1, screenWidth - 1, screenHeight - 1, 0);
    XSetInputFocus(display, top.window, RevertToParent, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const KeyCode control = XKeysymToKeycode(display, XStringToKeysym("Control_L"));
    const KeyCode e = XKeysymToKeycode(display, XStringToKeysym("e"));
    XTestFakeKeyEvent(display, control, True, 0);
    XTestFakeKeyEvent(display, e, True, 0);
    XTestFakeKeyEvent(display, e, False, 0);
    XTestFakeKeyEvent(display, control, False, 0);
    XSync(display, False);
    const auto start = Clock::now();
    while (SecondsSince(start) < 15) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Found now;
        LargestInside(display, top.window, 0, now);
        if (now.window != 0 && now.width < preview.width) {
            preview = now;
            return true;
        }
    }
    return false;
}

// Windows come and go while the program starts: one asked about after it
// went is passed over, not an end.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_frames PID SECONDS [panel|whole|-] [frames=N]\n");
        return 2;
    }
    const long pid = std::strtol(argv[1], nullptr, 10);
    const double seconds = std::strtod(argv[2], nullptr);
    const bool panel = argc > 3 && std::strcmp(argv[3], "panel") == 0;
    const bool whole = argc > 3 && std::strcmp(argv[3], "whole") == 0;
    const std::size_t leastFrames =
        argc > 4 && std::strncmp(argv[4], "frames=", 7) == 0
            ? static_cast<std::size_t>(std::strtoul(argv[4] + 7, nullptr, 10))
            : 0;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window_frames: no display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreError);
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "window_frames: the X server has no DAMAGE extension\n");
        return 1;
    }

    // The window, once the program shows it (a minute at the most).
    Found top;
    Found preview;
    const auto waiting = Clock::now();
    while (SecondsSince(waiting) < 60 && ProcessSeconds(pid) >= 0) {
        top = TopLevel(display, pid);
        if (top.window != 0) {
            preview = {};
            if (whole) {
                preview = top;
                break;
            }
            LargestInside(display, top.window, 0, preview);
            if (preview.width >= 64 && preview.height >= 64) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (top.window == 0 || preview.window == 0) {
        std::fprintf(stderr, "window_frames: no window of process %ld\n", pid);
        return 1;
    }
    if (panel && !OpenPanel(display, top, preview)) {
        std::fprintf(stderr, "window_frames: Ctrl+E opened no panel\n");
        return 1;
    }

    const Damage damage = XDamageCreate(display, preview.window, XDamageReportRawRectangles);
    const double frameArea = 0.9 * preview.width * preview.height;
    double drawnArea = 0;
    std::vector<double> frames;  // seconds since the count began
    bool counting = false;
    double cpuBefore = 0;
    double threadsBefore = 0;
    auto start = Clock::now();
    const double settle = 1.0;
    for (;;) {
        const double now = SecondsSince(start);
        if (!counting && now >= settle) {
            counting = true;
            start = Clock::now();
            cpuBefore = ProcessSeconds(pid);
            threadsBefore = ThreadSeconds(pid);
            frames.clear();
            drawnArea = 0;
            continue;
        }
        if (counting && now >= seconds && (frames.size() >= leastFrames || now >= 3 * seconds))
            break;
        const double until =
            counting && now >= seconds ? 3 * seconds : (counting ? seconds : settle);
        const double left = until - now;
        if (!WaitForEvent(display, std::max(left, 0.001))) continue;
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != damageEvent + XDamageNotify) continue;
            const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
            drawnArea += static_cast<double>(notify.area.width) * notify.area.height;
            if (drawnArea >= frameArea) {
                frames.push_back(SecondsSince(start));
                drawnArea = 0;
            }
        }
    }
    const double wall = SecondsSince(start);
    const double cpuAfter = ProcessSeconds(pid);
    const double threadsAfter = ThreadSeconds(pid);
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    if (cpuAfter < 0 || cpuBefore < 0) {
        std::fprintf(stderr, "window_frames: process %ld ended\n", pid);
        return 1;
    }
    // The threads' own count, to the nanosecond, unless threads that ended
    // meanwhile took more than the clock ticks' rounding of the process's.
    const double ticks = 2.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    double cpu = cpuAfter - cpuBefore;
    if (threadsBefore >= 0 && threadsAfter >= 0 && cpu - (threadsAfter - threadsBefore) <= ticks)
        cpu = threadsAfter - threadsBefore;
    std::vector<double> gaps;
    for (std::size_t i = 1; i < frames.size(); ++i)
        gaps.push_back(1000.0 * (frames[i] - frames[i - 1]));
    std::sort(gaps.begin(), gaps.end());
    const double median = gaps.empty() ? 0 : gaps[gaps.size() / 2];
    const double late =
        gaps.empty() ? 100
                     : 100.0 *
                           static_cast<double>(std::count_if(gaps.begin(), gaps.end(),
                                                             [](double g) { return g > 25.0; })) /
                           static_cast<double>(gaps.size());
    const auto count = static_cast<double>(frames.size());
    // Frames of a second and more (the Game View's largest) are few in a
    // count: their rate is taken between the first and the last of them,
    // not over the count's edges, and written to the hundredth (at 0.6 a
    // second, a tenth is a sixth of it).
    const double fps = frames.size() >= 3 && frames.back() > frames.front()
                           ? (count - 1.0) / (frames.back() - frames.front())
                           : count / wall;
    std::printf(
        "size=%dx%d frames=%zu fps=%.2f cpu_ms_per_frame=%.2f core_share=%.1f "
        "median_gap_ms=%.1f late_gaps_pct=%.1f\n",
        preview.width, preview.height, frames.size(), fps,
        frames.empty() ? 0.0 : 1000.0 * cpu / count, 100.0 * cpu / wall, median, late);
    return frames.empty() ? 1 : 0;
}
