#pragma once

#include <memory>

#include "timing/mediaplayer.h"

class QWidget;

// Windows create their players through this, so tests can hand them fakes. The program's
// factory is MpvMediaPlayerFactory (app/services/mpvfactory.h); window tests use FakeMediaPlayerFactory.
class MediaPlayerFactory {
  public:
    virtual ~MediaPlayerFactory() = default;
    virtual std::unique_ptr<MediaPlayer> create(MediaPlayer::Mode mode, QWidget* parent) = 0;
};
