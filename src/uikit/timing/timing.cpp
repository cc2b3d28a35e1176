#include "uikit/timing/timing.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "uikit/services/dialogservice.h"
#include "uikit/services/keystate.h"

namespace Timing {

std::unique_ptr<MediaPlayer> addPlayer(MediaPlayerFactory& media, MediaPlayer::Mode mode, QWidget* window,
                                       QRect picture) {
    std::unique_ptr<MediaPlayer> player = media.create(mode, window);
    const QString name = QStringLiteral("MediaPlayer1");
    player->setObjectName(name);
    if (QWidget* view = player->widget()) {
        view->setParent(window);
        view->setObjectName(name);
        view->setGeometry(picture);
    }
    return player;
}

double clockPosition(const MediaPlayer& player) {
    return double(float(player.currentPosition()));
}

QTimer* addTimer(QObject* parent, const char* name, std::function<void()> tick) {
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
        const QByteArray name = "CmdSpeed" + number.toLatin1().replace(".", "");
        QPushButton* b = make(index++, name.constData(), number + u'x');
        QObject::connect(b, &QPushButton::clicked, player, [player, rate] { player->setRate(rate); });
    }
}

HotKeys pollHotKeys(KeyState& keys) {
    HotKeys taps;
    taps.f9 = keys.poll(KeyState::Key::F9);
    taps.f10 = keys.poll(KeyState::Key::F10);
    return taps;
}

bool confirmClose(QCloseEvent* event, DialogService& dialogs, QWidget* window, const QString& question,
                  MediaPlayer* pauseWhileAsking) {
    if (!question.isEmpty()) {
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
    for (QTimer* t : timers)
        t->stop();
    player.stop();
}

}  // namespace Timing
