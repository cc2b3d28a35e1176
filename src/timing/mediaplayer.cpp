// The media player interface's meta-object lives here, shared by the program and the player
// library, so that signals connect across the two.
#include "timing/mediaplayer.h"

void MediaPlayer::open(const QString& path) {
    if (setUrl(path))
        Q_EMIT mediaLoaded(duration());
    else
        Q_EMIT loadFailed(errorString());
}
