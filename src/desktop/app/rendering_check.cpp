/*
 * Finds out, on a thread of its own, whether the X display can give the kind of OpenGL context the
 * preview uses. CanRenderOn takes the first matching GLX configuration and asks for a 2.1 context
 * through glXCreateContextAttribsARB, falling back to glXCreateNewContext. It returns true only
 * when that context can be made current on a one-pixel pbuffer. Start runs any check under
 * std::async, OnDisplay supplies the real check bound to a display, Result waits for and takes the
 * answer, and the destructor waits for a check still running.
 */
#include "desktop/app/rendering_check.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace {

using CreateContextAttribs = GLXContext (*)(Display*, GLXFBConfig, GLXContext, Bool, const int*);

// As the toolkit will make the preview's context: a configuration drawn in
// windows with the preview's channels and depth buffer, a context of
// version 2.1 (compatibility) where the driver can be asked for a version,
// made current on a one-pixel buffer of the same configuration.
bool CanRenderOn(Display* display) {
    // Pairs of attribute and value, ended by None. Both the window and pbuffer bits are asked for
    // so that the same configuration serves the pbuffer here and a window later.
    const int attributes[] = {GLX_X_RENDERABLE,
                              True,
                              GLX_DRAWABLE_TYPE,
                              GLX_WINDOW_BIT | GLX_PBUFFER_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_DOUBLEBUFFER,
                              True,
                              GLX_RED_SIZE,
                              8,
                              GLX_GREEN_SIZE,
                              8,
                              GLX_BLUE_SIZE,
                              8,
                              GLX_DEPTH_SIZE,
                              24,
                              None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
    // A list can come back with no entries; it is still freed.
    if (configs == nullptr || count == 0) {
        if (configs != nullptr) XFree(configs);
        return false;
    }
    // Only the first configuration, the one GLX sorts best, is tried.
    const GLXFBConfig config = configs[0];
    XFree(configs);
    GLXContext context = nullptr;
    const auto createWithAttribs = reinterpret_cast<CreateContextAttribs>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
    if (createWithAttribs != nullptr) {
        const int version[] = {GLX_CONTEXT_MAJOR_VERSION_ARB, 2, GLX_CONTEXT_MINOR_VERSION_ARB, 1,
                               None};
        context = createWithAttribs(display, config, nullptr, True, version);
    }
    // Used when the extension is missing or refuses the version asked for.
    if (context == nullptr)
        context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
    if (context == nullptr) return false;
    const int size[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
    const GLXPbuffer buffer = glXCreatePbuffer(display, config, size);
    bool current = false;
    // Without a pbuffer the answer is false, but the context is still destroyed below. The context
    // is released before the pbuffer and the context are destroyed.
    if (buffer != 0) {
        current = glXMakeContextCurrent(display, buffer, buffer, context) == True;
        glXMakeContextCurrent(display, None, None, nullptr);
        glXDestroyPbuffer(display, buffer);
    }
    glXDestroyContext(display, context);
    // Waits until the server has handled the releases and destructions before the display is used
    // elsewhere.
    XSync(display, False);
    return current;
}

}  // namespace

BackgroundRenderingCheck::~BackgroundRenderingCheck() {
    if (m_result.valid()) m_result.wait();
}

std::function<bool()> BackgroundRenderingCheck::OnDisplay(Display* display) {
    return [display] { return CanRenderOn(display); };
}

void BackgroundRenderingCheck::Start(std::function<bool()> check, std::function<void()> answered) {
    m_result =
        std::async(std::launch::async, [check = std::move(check), answered = std::move(answered)] {
            const bool result = check();
            // Runs before the lambda returns, and so before the future is ready; Result may still
            // wait briefly after `answered` has run.
            if (answered) answered();
            return result;
        });
}

bool BackgroundRenderingCheck::Result() { return m_result.get(); }
