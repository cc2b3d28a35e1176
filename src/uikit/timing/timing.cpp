/*
 * Builds the parts that timing windows share and carries out what a session decides. A window
 * creates its player, clock, timers and speed buttons here once, then passes each step through
 * applyStep and words its status line with statusLine. On closing, confirmClose settles the event
 * and stopPlayback ends what still runs. The functions keep no state of their own: they work on
 * the objects passed in, and Qt parents or the returned unique_ptr decide who owns the result.
 */
#include "uikit/timing/timing.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "uikit/services/dialogservice.h"
#include "uikit/services/mediaclock.h"

namespace Timing {

std::unique_ptr<MediaPlayer> addPlayer(MediaPlayerFactory& media, MediaPlayer::Mode mode, QWidget* window,
                                       QRect picture) {
    std::unique_ptr<MediaPlayer> player = media.create(mode, window);
    const QString name = QStringLiteral("MediaPlayer1");
    player->setObjectName(name);
    // Without a widget there is no picture to place, and only the player itself gets the name.
    if (QWidget* view = player->widget()) {
        view->setParent(window);
        view->setObjectName(name);
        view->setGeometry(picture);
    }
    return player;
}

MediaClock* addClock(MediaPlayer& player, const Clock& clock, QObject* window) {
    return new MediaClock(player, clock, window);
}

QString statusLine(const QString& keys, int line, int lineTotal, const QString& position,
                   const QString& length, int latencyMs) {
    QStringList parts{keys};
    if (lineTotal > 0) parts << QStringLiteral("第 %1 / %2 句").arg(line).arg(lineTotal);
    parts << position + QStringLiteral(" / ") + length;
    if (latencyMs != 0) parts << QStringLiteral("按键延迟补偿：%1毫秒").arg(latencyMs);
    return parts.join(QStringLiteral(" · "));
}

void applyStep(const Step& step, MediaPlayer& player, DialogService& dialogs, QWidget* window) {
    // The seek goes before the playback change, so that Play starts at the new place and not
    // briefly at the old one.
    if (step.seek) player.setCurrentPosition(*step.seek);
    switch (step.playback) {
        case Step::Playback::Keep:
            break;
        case Step::Playback::Play:
            player.play();
            break;
        case Step::Playback::Pause:
            player.pause();
            break;
        case Step::Playback::Stop:
            player.stop();
            break;
    }
    if (step.message.kind == Message::Kind::Information)
        dialogs.messageBox(window, step.message.text, DialogService::Icon::Information,
                           DialogService::Buttons::Ok);
    else if (step.message.kind == Message::Kind::Warning)
        dialogs.warn(window, step.message.text);
}

void enableFrom(Actions can, std::initializer_list<std::pair<QWidget*, Action>> controls) {
    for (const auto& [control, action] : controls)
        control->setEnabled(can.testFlag(action));
}

QString keysWithNotice(const QString& keys, const QString& notice) {
    return notice.isEmpty() ? keys : keys + QStringLiteral(" · ") + notice;
}

QTimer* addTimer(QObject* parent, const char* name, std::function<void()> tick) {
    // The parent owns the timer and is also the context of the connection, so tick is no longer
    // called once the parent is gone.
    auto* t = new QTimer(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(50);
    QObject::connect(t, &QTimer::timeout, parent, std::move(tick));
    return t;
}

void addSpeedButtons(MediaPlayer* player, const SpeedButtonMaker& make) {
    int index = 0;
    for (const double rate : kSpeeds) {
        const QString number = QString::number(rate);
        // The dot is dropped from the name: 0.5 gives CmdSpeed05, 2 gives CmdSpeed2. The bytes
        // live for this iteration only, so make must not keep the pointer.
        const QByteArray name = "CmdSpeed" + number.toLatin1().replace(".", "");
        QPushButton* b = make(index++, name.constData(), number + u'x');
        QObject::connect(b, &QPushButton::clicked, player, [player, rate] { player->setRate(rate); });
    }
}

bool confirmClose(QCloseEvent* event, DialogService& dialogs, QWidget* window, const QString& question,
                  MediaPlayer* pauseWhileAsking) {
    if (!question.isEmpty()) {
        // Read before pause(), which would otherwise hide whether the player has to resume after a
        // No. It is false without a player, so the play() below needs no second null check.
        const bool playing = pauseWhileAsking && pauseWhileAsking->state() == MediaPlayer::State::Playing;
        if (pauseWhileAsking) pauseWhileAsking->pause();
        if (dialogs.messageBox(window, question, DialogService::Icon::Warning,
                               DialogService::Buttons::YesNo) != DialogService::Yes) {
            if (playing) pauseWhileAsking->play();
            event->ignore();
            return false;
        }
    }
    event->accept();
    return true;
}

void stopPlayback(MediaPlayer& player, std::initializer_list<QTimer*> timers) {
    // Timers go first, so that no tick is left to act on a player that has already stopped.
    for (QTimer* t : timers)
        t->stop();
    player.stop();
}

}  // namespace Timing
