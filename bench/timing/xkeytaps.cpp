/*
 * Sends fake key events to the X server over a private display connection. open() hands out an
 * object only when the display and XTest are there, so press() and release() use the connection
 * unchecked. Each press() needs its release(), or the key stays down.
 */
#include "xkeytaps.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "uikit/services/clock.h"

struct XKeyTaps::Private {
    Display* display = nullptr;
    ~Private() {
        if (display) XCloseDisplay(display);
    }
    KeyCode code(Key key) const {
        const KeySym sym = key == Key::F9 ? XK_F9 : key == Key::F10 ? XK_F10 : XK_space;
        return XKeysymToKeycode(display, sym);
    }
};

std::unique_ptr<XKeyTaps> XKeyTaps::open() {
    auto d = std::make_unique<Private>();
    d->display = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    // Returning here destroys d, whose destructor closes a display that did open.
    if (!d->display || !XTestQueryExtension(d->display, &event, &error, &major, &minor)) return nullptr;
    return std::unique_ptr<XKeyTaps>(new XKeyTaps(std::move(d)));
}

XKeyTaps::XKeyTaps(std::unique_ptr<Private> p) : d(std::move(p)) {}
XKeyTaps::~XKeyTaps() = default;

double XKeyTaps::press(Key key) {
    const KeyCode code = d->code(key);
    const double at = steadySeconds();
    XTestFakeKeyEvent(d->display, code, True, CurrentTime);
    // Xlib buffers requests; without the flush the event could leave long after the instant
    // returned.
    XFlush(d->display);
    return at;
}

void XKeyTaps::release(Key key) {
    XTestFakeKeyEvent(d->display, d->code(key), False, CurrentTime);
    XFlush(d->display);
}
