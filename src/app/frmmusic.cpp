/*
 * Plays background music through a hidden player that the window owns; playFile() stops the
 * current track first and returns what loading the new one returned.
 */
#include "app/frmmusic.h"

#include "uikit/services/mediaplayer.h"

FrmMusic::FrmMusic(MediaPlayerFactory& factory) {
    setObjectName(QStringLiteral("FrmMusic"));
    setWindowTitle(QStringLiteral("背景音乐播放"));
    m_player = factory.create(MediaPlayer::Mode::Hidden, this);
    m_player->setObjectName(QStringLiteral("MediaPlayer1"));
    // The component's defaults: volume 50, played once.
    m_player->setVolume(50);
}

FrmMusic::~FrmMusic() = default;

bool FrmMusic::playFile(const QString& path) {
    m_player->stop();
    return m_player->setUrl(path);
}
