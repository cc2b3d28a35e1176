/*
 * Sends key events over an X connection held from construction to destruction; ok() must be true
 * before tap() is called.
 */
#include "stamptruth.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace StampBench {

namespace {
Display* display(void* d) {
    return static_cast<Display*>(d);
}
}  // namespace

XKeys::XKeys() : m_display(XOpenDisplay(nullptr)) {}

XKeys::~XKeys() {
    if (m_display) XCloseDisplay(display(m_display));
}

bool XKeys::ok() const {
    int a, b, c, d;
    return m_display && XTestQueryExtension(display(m_display), &a, &b, &c, &d);
}

double XKeys::tap(Sym sym, int holdMs) {
    Display* dpy = display(m_display);
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    const double at = steadySeconds();
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    // Xlib buffers requests: unflushed, the press could leave only with the release, and the hold
    // would be lost.
    XFlush(dpy);
    pump(holdMs);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    XFlush(dpy);
    return at;
}

}  // namespace StampBench
