#pragma once

#include <QPointer>
#include <QString>

#include "app/frmmusic.h"
class MediaPlayerFactory;

// Keeps the background-music window loaded while music is set. A file that cannot be played
// unloads the window again without a message: the music simply stays silent.
class BackgroundMusic {
  public:
    explicit BackgroundMusic(MediaPlayerFactory& factory);
    ~BackgroundMusic();

    // Plays path from its beginning, loading the music window first when needed.
    void restart(const QString& path);
    // Stops the music and unloads the window.
    void unload();

    bool isLoaded() const { return !m_window.isNull(); }
    FrmMusic* window() const { return m_window; }

  private:
    MediaPlayerFactory& m_factory;
    QPointer<FrmMusic> m_window;
};
