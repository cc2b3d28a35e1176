#pragma once

#include <QWidget>
#include <memory>

class MediaPlayer;
class MediaPlayerFactory;

// The never-visible window that holds the background-music player.
class FrmMusic : public QWidget {
    Q_OBJECT
  public:
    explicit FrmMusic(MediaPlayerFactory& factory);
    ~FrmMusic() override;

    // Stops whatever plays, loads path and plays it once from its beginning.
    // false: the file cannot be played.
    bool playFile(const QString& path);
    MediaPlayer& player() { return *m_player; }

  private:
    std::unique_ptr<MediaPlayer> m_player;
};
