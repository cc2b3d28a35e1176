#include "app/services/x11keystate.h"

// Xlib's macros (KeyPress, Bool, None, ...) clash with Qt's names: no Qt widget header here.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

namespace {

// A key the poller listens for: its key code and the modifiers that must be held with it.
struct Watched {
    unsigned keycode = 0;
    Qt::KeyboardModifiers modifiers;
};

struct KeyTrack {
    QList<Watched> chords;
    KeyPresses presses;
};

// The keysym of a Qt key for the keys a hot key is sensibly made of; 0 for the rest.
KeySym keysymOf(int key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return XK_F1 + (key - Qt::Key_F1);
    // Letters by their lower-case keysym, which is the one on the key's first level.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return XK_a + (key - Qt::Key_A);
    switch (key) {
        case Qt::Key_Space:
            return XK_space;
        case Qt::Key_Return:
            return XK_Return;
        case Qt::Key_Enter:
            return XK_KP_Enter;
        case Qt::Key_Backspace:
            return XK_BackSpace;
        case Qt::Key_Tab:
            return XK_Tab;
        case Qt::Key_Escape:
            return XK_Escape;
        case Qt::Key_Insert:
            return XK_Insert;
        case Qt::Key_Delete:
            return XK_Delete;
        case Qt::Key_Home:
            return XK_Home;
        case Qt::Key_End:
            return XK_End;
        case Qt::Key_PageUp:
            return XK_Prior;
        case Qt::Key_PageDown:
            return XK_Next;
        case Qt::Key_Left:
            return XK_Left;
        case Qt::Key_Right:
            return XK_Right;
        case Qt::Key_Up:
            return XK_Up;
        case Qt::Key_Down:
            return XK_Down;
        case Qt::Key_Pause:
            return XK_Pause;
        case Qt::Key_Print:
            return XK_Print;
        default:
            break;
    }
    // Digits and punctuation: Latin-1 keysyms are the characters themselves.
    if (key > 0x20 && key < 0x7f) return KeySym(key);
    return 0;
}

}  // namespace

struct X11KeyState::Private {
    explicit Private(const Clock& clock) : times(clock) {}
    ~Private() {
        // The early returns of open() rely on this: display is still null or already connected,
        // and neither needs closing by hand.
        if (display) XCloseDisplay(display);
    }

    // The modifiers held now, from the modifier keys seen going down and up.
    Qt::KeyboardModifiers heldModifiers() const {
        Qt::KeyboardModifiers held;
        for (const auto& [code, modifier] : modifierKeys)
            if (down.contains(code)) held |= modifier;
        return held;
    }

    Display* display = nullptr;
    int xiOpcode = 0;
    KeyTrack keys[Timing::kStampActionCount];
    QList<std::pair<unsigned, Qt::KeyboardModifier>> modifierKeys;
    QList<unsigned> down;  // a held key repeats no press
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
    const std::pair<KeySym, Qt::KeyboardModifier> modifiers[] = {
        {XK_Shift_L, Qt::ShiftModifier},     {XK_Shift_R, Qt::ShiftModifier},
        {XK_Control_L, Qt::ControlModifier}, {XK_Control_R, Qt::ControlModifier},
        {XK_Alt_L, Qt::AltModifier},         {XK_Alt_R, Qt::AltModifier},
        {XK_Super_L, Qt::MetaModifier},      {XK_Super_R, Qt::MetaModifier}};
    for (const auto& [sym, modifier] : modifiers)
        if (const unsigned code = XKeysymToKeycode(d->display, sym)) d->modifierKeys.append({code, modifier});
    XSync(d->display, False);
    return std::unique_ptr<X11KeyState>(new X11KeyState(std::move(d)));
}

X11KeyState::X11KeyState(std::unique_ptr<Private> p) : d(std::move(p)) {
    hotKeysChanged();
}

void X11KeyState::hotKeysChanged() {
    for (int action = 0; action < Timing::kStampActionCount; ++action) {
        KeyTrack& track = d->keys[action];
        track.chords.clear();
        for (const KeyChord& chord : keyChords(hotKeys().keys(Timing::StampAction(action)))) {
            const KeySym sym = keysymOf(chord.key);
            const unsigned code = sym ? XKeysymToKeycode(d->display, sym) : 0;
            // A key this keyboard lacks counts only while one of our windows has the focus.
            if (code) track.chords.append({code, chord.modifiers});
        }
    }
}

X11KeyState::~X11KeyState() = default;

void X11KeyState::drain() {
    Display* dpy = d->display;
    // XPending flushes and reads what the server sent; events stay in order.
    while (XPending(dpy) > 0) {
        XEvent event;
        XNextEvent(dpy, &event);
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != d->xiOpcode || !XGetEventData(dpy, cookie))
            continue;
        if (cookie->evtype == XI_RawKeyPress || cookie->evtype == XI_RawKeyRelease) {
            const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
            const auto code = unsigned(raw->detail);
            const bool down = cookie->evtype == XI_RawKeyPress;
            // The server repeats a held key as further presses: only the first counts.
            if (down && !d->down.contains(code)) {
                const Qt::KeyboardModifiers held = d->heldModifiers();
                for (int action = 0; action < Timing::kStampActionCount; ++action) {
                    KeyTrack& k = d->keys[action];
                    for (const Watched& w : k.chords)
                        if (w.keycode == code && w.modifiers == held) {
                            k.presses.add(d->times.map(quint64(raw->time)));
                            counted(Timing::StampAction(action));
                            break;
                        }
                }
            }
            if (down && !d->down.contains(code))
                d->down.append(code);
            else if (!down)
                d->down.removeAll(code);
        }
        XFreeEventData(dpy, cookie);
    }
}

QList<double> X11KeyState::pressesOf(Timing::StampAction action, double from) {
    drain();
    return d->keys[int(action)].presses.from(from);
}

double X11KeyState::eventInstant(quint64 timestampMs) {
    return d->times.map(timestampMs);
}
