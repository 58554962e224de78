/*
 * Reads Caps Lock, Num Lock and Scroll Lock from the X server's named XKB indicators. With no
 * application or no X11 display, the state comes back with known false and every key off. An
 * indicator the server does not name, or cannot report, reads as off.
 */
#include "desktop/app/lock_keys.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

namespace {

bool Indicator(Display* display, const char* name) {
    Atom atom = XInternAtom(display, name, True);
    if (atom == None) return false;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return false;
    return on;
}

}  // namespace

LockKeyState QueryLockKeys() {
    LockKeyState state;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->display() == nullptr) return state;
    Display* display = x11->display();
    state.known = true;
    state.caps = Indicator(display, "Caps Lock");
    state.num = Indicator(display, "Num Lock");
    state.scroll = Indicator(display, "Scroll Lock");
    return state;
}
