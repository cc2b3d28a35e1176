#pragma once

#include <memory>

#include "media/mpvoptions.h"
#include "uikit/services/mediaplayer.h"

// The factory the program hands to its windows. The player itself lives in libtonvelle_mpv.so,
// loaded with the first player, so that start-up does not pay for libmpv and its codecs.
class MpvMediaPlayerFactory : public MediaPlayerFactory {
  public:
    explicit MpvMediaPlayerFactory(MpvOptions options = {}) : m_options(std::move(options)) {}
    std::unique_ptr<MediaPlayer> create(MediaPlayer::Mode mode, QWidget* parent) override;

  private:
    MpvOptions m_options;
};
