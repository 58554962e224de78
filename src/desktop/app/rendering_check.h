#pragma once

#include <functional>
#include <future>

struct _XDisplay;

// Whether the preview's kind of OpenGL context (version 2.1, 8-bit colour
// channels, a 24-bit depth buffer, double-buffered, drawn in a window) can
// be made and made current on the toolkit's X display, found out on a
// thread of its own: loading the renderer is the slowest step of the
// start, and it runs while the main window is built. The display's OpenGL
// set-up is then done for the preview as well.
class BackgroundRenderingCheck {
public:
    BackgroundRenderingCheck() = default;
    ~BackgroundRenderingCheck();
    BackgroundRenderingCheck(const BackgroundRenderingCheck&) = delete;
    BackgroundRenderingCheck& operator=(const BackgroundRenderingCheck&) = delete;

    // The check on the toolkit's connection; nothing else on this display
    // may use OpenGL until its answer is in.
    static std::function<bool()> OnDisplay(_XDisplay* display);

    // Starts `check` on a thread of its own; `answered`, when given, runs
    // there once the answer is in.
    void Start(std::function<bool()> check, std::function<void()> answered = {});
    bool Started() const { return m_result.valid(); }
    // Waits for the answer. Only once.
    bool Result();

private:
    std::future<bool> m_result;
};
