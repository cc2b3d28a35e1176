#pragma once

#include <QFile>
#include <QLabel>
#include <QStringDecoder>
#include <QTest>
#include <QTimer>
#include <memory>

#include "makeuifixture.h"
#include "support/ui/windowfixture.h"

// Shared by the SRT making window tests.
namespace SrtTest {

using MakeUi::readBytes;
using MakeUi::text;

inline QString gb18030(const QByteArray& bytes) {
    QStringDecoder d("GB18030");
    QString s = d.decode(bytes);
    return s;
}

inline QTimer* timer(QWidget& w, const char* name) {
    return child<QTimer>(w, name);
}

// Where the window's player was asked to go last, or NaN without a seek.
inline double lastSeek(const FakeMediaPlayer& player) {
    for (qsizetype i = player.calls().size() - 1; i >= 0; --i)
        if (player.calls()[i].startsWith(QStringLiteral("seek "))) return player.calls()[i].mid(5).toDouble();
    return qQNaN();
}

// A timing window over the fakes, ticked as its timers would tick it.
template <typename W>
struct TimingWindow {
    WindowFixture f;
    std::unique_ptr<Window<W>> window;
    FakeMediaPlayer* player = nullptr;

    W& w() { return **window; }
    // The position timer's tick at position p.
    void at(double p) {
        player->setPosition(p);
        w().frameTick();
    }
    // A tap of key a millisecond on, seen by the next hot-key tick.
    void press(KeyState::Key key) {
        f.clock.advance(0.001);
        f.keys.tap(key);
        w().timerHotkeyTick();
    }
};

}  // namespace SrtTest
