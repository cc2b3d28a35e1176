#pragma once

#include <QString>
#include <initializer_list>

class DialogService;
class MediaPlayer;
class QPushButton;

// The 开始 / 暂停 / 停止 buttons of the stamping windows over their player. 开始 and 暂停 share
// one place and take turns; after the first start 开始 reads 继续 until 停止.
class PlayButtons {
  public:
    PlayButtons(QPushButton* start, QPushButton* pause, QPushButton* stop, MediaPlayer& player);

    // Plays from the top after 停止 or at first, otherwise on from the pause. false when the
    // player refused; the buttons are left as they were.
    bool start();
    // false when the player refused.
    bool pause();
    // Back to the top: 开始 again, 停止 disabled.
    void stop();
    // After a failure: 开始 shown again in 暂停's place.
    void showStart();
    // Whether 暂停 can be pressed now (the window is playing).
    bool canPause() const;
    // The captions back to a fresh 开始 (a new song).
    void resetCaption();
    // Every line is timed: the media stops, the user is told (message), and of the timing
    // buttons, these three and others, only the way on (next) stays open.
    void allTimed(DialogService& dialogs, const QString& message, std::initializer_list<QPushButton*> others,
                  QPushButton* next);

  private:
    QPushButton* m_start;
    QPushButton* m_pause;
    QPushButton* m_stop;
    MediaPlayer& m_player;
};
