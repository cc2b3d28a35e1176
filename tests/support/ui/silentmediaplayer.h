#pragma once

#include <QWidget>

#include "uikit/services/refusingmediaplayer.h"

// A player that plays nothing: every file is refused, so background music stays silent exactly
// as for a file that cannot be played.
class SilentMediaPlayer : public RefusingMediaPlayer {
  public:
    explicit SilentMediaPlayer(QWidget* parent = nullptr)
        : RefusingMediaPlayer(QStringLiteral("no media back end"), parent) {}
};

class SilentMediaPlayerFactory : public MediaPlayerFactory {
  public:
    std::unique_ptr<MediaPlayer> create(MediaPlayer::Mode, QWidget* parent) override {
        return std::make_unique<SilentMediaPlayer>(parent);
    }
};
