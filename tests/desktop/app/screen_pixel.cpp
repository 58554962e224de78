/*
 * Reads one pixel of a Qt window back from the X server through Xlib, so a test sees what the
 * server shows.
 */
#include "screen_pixel.h"

#include <QGuiApplication>
#include <QWindow>

// After the toolkit: X11 defines macros that clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vexlume::test {

std::uint32_t ScreenPixel(const QWindow& window, int x, int y) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || window.handle() == nullptr) return 0;
    Display* display = x11->display();
    // Waits until the server has done every request sent so far, so earlier drawing is in the
    // image.
    XSync(display, False);
    XImage* image =
        XGetImage(display, static_cast<::Window>(window.winId()), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Keeps the low 24 bits as 0xRRGGBB; a read of 0xff336699 gives 0x336699.
    return static_cast<std::uint32_t>(pixel & 0xffffffUL);
}

}  // namespace vexlume::test
