/*
 * Sets or clears the background that X11 fills a native window with, calling Xlib on the display
 * Qt itself uses. Both functions do nothing when the window has no native handle yet or the
 * application is not on X11. Setting also gives up when the window's attributes cannot be read, or
 * when its visual is neither TrueColor nor DirectColor, since the pixel is built from the visual's
 * channel masks.
 */
#include "desktop/platform/window_background.h"

#include <QGuiApplication>
#include <QWindow>

// After the toolkit: X11 defines macros that clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

Display* ToolkitDisplay(const QWindow& window) {
    if (window.handle() == nullptr) return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->display() : nullptr;
}

// A channel's 8-bit value placed in the visual's mask for it.
unsigned long InMask(int value, unsigned long mask) {
    // A zero mask returns at once; otherwise the loop below would never find a set bit. The value
    // is scaled onto the mask's width with rounding. For mask 0xf800 (five bits at shift 11), 128
    // gives (128*31+127)/255 = 16, so 16 << 11.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0) ++shift;
    const unsigned long top = mask >> shift;
    return ((static_cast<unsigned long>(value) * top + 127) / 255) << shift;
}

}  // namespace

void SetWindowSystemBackground(QWindow& window, int red, int green, int blue) {
    Display* display = ToolkitDisplay(window);
    if (display == nullptr) return;
    const auto id = static_cast<::Window>(window.winId());
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, id, &attributes) == 0 || attributes.visual == nullptr) return;
    const Visual* visual = attributes.visual;
    if (visual->c_class != TrueColor && visual->c_class != DirectColor) return;
    const unsigned long colour = visual->red_mask | visual->green_mask | visual->blue_mask;
    // Bits beside the colour's (an alpha channel) are opaque.
    const unsigned long depthBits =
        attributes.depth >= 32 ? 0xffffffffUL : (1UL << attributes.depth) - 1;
    const unsigned long pixel = InMask(red, visual->red_mask) | InMask(green, visual->green_mask) |
                                InMask(blue, visual->blue_mask) | (depthBits & ~colour);
    XSetWindowBackground(display, id, pixel);
    XFlush(display);
}

void ClearWindowSystemBackground(QWindow& window) {
    Display* display = ToolkitDisplay(window);
    if (display == nullptr) return;
    XSetWindowBackgroundPixmap(display, static_cast<::Window>(window.winId()), None);
    XFlush(display);
}
