/*
 * Notices presses of F9 and F10 through XInput2 raw key events on a private X connection. open()
 * sets the connection up and looks up the two keycodes; from then on nothing runs by itself. A
 * query for presses first drains the queued events, which turns each fresh press into a mapped
 * time stored under its key, and then answers from that store. Timestamps passed in by the caller
 * go through the same mapper, so both kinds of time can be compared.
 */
#include "app/services/x11keystate.h"

// Xlib's macros (KeyPress, Bool, None, ...) clash with Qt's names: no Qt widget header here.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

namespace {

struct KeyTrack {
    // 0 when the keyboard has no key for the symbol; drain() skips such an entry.
    unsigned keycode = 0;
    bool down = false;  // a held key repeats no press
    KeyPresses presses;
};

}  // namespace

struct X11KeyState::Private {
    explicit Private(const Clock& clock) : times(clock) {}
    ~Private() {
        // The early returns of open() rely on this: display is still null or already connected,
        // and neither needs closing by hand.
        if (display) XCloseDisplay(display);
    }

    Display* display = nullptr;
    int xiOpcode = 0;
    KeyTrack keys[2];
    // The server's event times and the program's own key events share one mapping.
    EventTimeMapper times;
};

std::unique_ptr<X11KeyState> X11KeyState::forDisplay(_XDisplay* display, const Clock& clock) {
    if (!display) return nullptr;
    return open(QByteArray(DisplayString(display)), clock);
}

std::unique_ptr<X11KeyState> X11KeyState::open(const QByteArray& displayName, const Clock& clock) {
    auto d = std::make_unique<Private>(clock);
    d->display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!d->display) return nullptr;
    int event = 0, error = 0;
    // The opcode found here is what drain() uses to recognise XInput events.
    if (!XQueryExtension(d->display, "XInputExtension", &d->xiOpcode, &event, &error)) return nullptr;
    int major = 2, minor = 0;
    if (XIQueryVersion(d->display, &major, &minor) != Success || major < 2) return nullptr;

    unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(mask, XI_RawKeyPress);
    XISetMask(mask, XI_RawKeyRelease);
    XIEventMask eventMask;
    eventMask.deviceid = XIAllMasterDevices;
    eventMask.mask_len = sizeof mask;
    eventMask.mask = mask;
    XISelectEvents(d->display, DefaultRootWindow(d->display), &eventMask, 1);
    d->keys[0].keycode = XKeysymToKeycode(d->display, XK_F9);
    d->keys[1].keycode = XKeysymToKeycode(d->display, XK_F10);
    // The selection sits in Xlib's output buffer until it is flushed. Waiting for the server here
    // means presses are queued from the moment open() returns.
    XSync(d->display, False);
    return std::unique_ptr<X11KeyState>(new X11KeyState(std::move(d)));
}

X11KeyState::X11KeyState(std::unique_ptr<Private> p) : d(std::move(p)) {}

X11KeyState::~X11KeyState() = default;

void X11KeyState::drain() {
    Display* dpy = d->display;
    // XPending flushes and reads what the server sent; events stay in order.
    while (XPending(dpy) > 0) {
        XEvent event;
        XNextEvent(dpy, &event);
        XGenericEventCookie* cookie = &event.xcookie;
        // The event's data exists only after XGetEventData succeeds, and from then on it has to be
        // released at the end of the loop body.
        if (cookie->type != GenericEvent || cookie->extension != d->xiOpcode || !XGetEventData(dpy, cookie))
            continue;
        if (cookie->evtype == XI_RawKeyPress || cookie->evtype == XI_RawKeyRelease) {
            const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
            for (KeyTrack& k : d->keys) {
                if (k.keycode == 0 || unsigned(raw->detail) != k.keycode) continue;
                const bool down = cookie->evtype == XI_RawKeyPress;
                // The server repeats a held key as further presses: only the first counts.
                if (down && !k.down) k.presses.add(d->times.map(quint64(raw->time)));
                // Releases are recorded too, so press, repeat, release, press adds two presses.
                k.down = down;
            }
        }
        XFreeEventData(dpy, cookie);
    }
}

QList<double> X11KeyState::pressesFrom(Key key, double from) {
    drain();
    return d->keys[key == Key::F9 ? 0 : 1].presses.from(from);
}

double X11KeyState::eventInstant(quint64 timestampMs) {
    return d->times.map(timestampMs);
}
