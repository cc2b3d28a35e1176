#include "uikit/services/keystate.h"

#include <QKeySequence>
#include <algorithm>

#include "uikit/services/clock.h"

namespace {

// An X server's stamp older than this at the first event means it does not run on our
// monotonic clock.
constexpr qint64 kPlausibleDelayMs = 10000;
// A mapped instant further back than this is a stamp that cannot be trusted.
constexpr double kStale = 2.0;

}  // namespace

double EventTimeMapper::map(quint64 timestampMs) {
    return map(timestampMs, steadySeconds(), m_clock.monotonicSeconds());
}

double EventTimeMapper::map(quint64 timestampMs, double steadyNow, double programNow) {
    if (timestampMs == 0) return programNow;
    // The delay on CLOCK_MONOTONIC in milliseconds, modulo 2^32 as an X server's time wraps.
    const auto steadyMs = quint32(qint64(steadyNow * 1000.0 + 0.5));
    const qint64 delayMs = qint32(steadyMs - quint32(timestampMs));
    if (m_domain == Domain::Unknown)
        m_domain = delayMs >= 0 && delayMs <= kPlausibleDelayMs ? Domain::Monotonic : Domain::Own;
    double at;
    if (m_domain == Domain::Monotonic) {
        at = programNow - std::max<qint64>(delayMs, 0) / 1000.0;
    } else {
        const double stamp = timestampMs / 1000.0;
        const double offset = programNow - stamp;
        if (!m_haveOffset || offset < m_offset) m_offset = offset;
        m_haveOffset = true;
        at = stamp + m_offset;
    }
    if (at > programNow || programNow - at > kStale) return programNow;
    return at;
}

void KeyPresses::add(double at) {
    m_presses.append(at);
    if (m_presses.size() > kKept) m_presses.removeFirst();
}

QList<double> KeyPresses::from(double from) const {
    QList<double> out;
    for (double at : m_presses)
        if (at >= from) out.append(at);
    return out;
}

void KeyState::setHotKeys(const Timing::HotKeys& keys) {
    if (keys == m_hotKeys) return;
    m_hotKeys = keys;
    hotKeysChanged();
}

QString keyText(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (qtKey == Qt::Key_Enter) qtKey = Qt::Key_Return;
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(held, Qt::Key(qtKey))).toString(QKeySequence::PortableText);
}

namespace {

// A lone modifier is never a hot key, however the text of one would read.
bool loneModifier(int qtKey) {
    return qtKey == 0 || qtKey == Qt::Key_unknown || qtKey == Qt::Key_Shift || qtKey == Qt::Key_Control ||
           qtKey == Qt::Key_Alt || qtKey == Qt::Key_Meta || qtKey == Qt::Key_AltGr;
}

}  // namespace

bool KeyState::isKeyOf(Timing::StampAction action, int qtKey, Qt::KeyboardModifiers modifiers) const {
    return !loneModifier(qtKey) && m_hotKeys.keys(action).contains(keyText(qtKey, modifiers));
}

std::optional<Timing::StampAction> KeyState::actionOfKey(int qtKey, Qt::KeyboardModifiers modifiers) const {
    if (loneModifier(qtKey)) return std::nullopt;
    return m_hotKeys.actionOf(keyText(qtKey, modifiers));
}

QList<KeyChord> keyChords(const QStringList& keys) {
    QList<KeyChord> out;
    for (const QString& text : keys) {
        const QKeySequence seq = QKeySequence::fromString(text, QKeySequence::PortableText);
        if (seq.count() != 1 || seq[0].key() == Qt::Key_unknown) continue;
        out.append({int(seq[0].key()), seq[0].keyboardModifiers()});
    }
    return out;
}
