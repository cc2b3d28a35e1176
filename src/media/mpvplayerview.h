#pragma once

#include <QOpenGLWidget>
#include <QWidget>

struct mpv_render_context;
class MpvMediaPlayer;
class QLabel;
class QSlider;
class QTimer;
class QToolButton;

// The picture: mpv renders each frame through its render API into this widget's GL frame buffer.
class MpvVideoWidget : public QOpenGLWidget {
    Q_OBJECT
  public:
    MpvVideoWidget(MpvMediaPlayer* player, QWidget* parent);
    ~MpvVideoWidget() override;

  protected:
    void initializeGL() override;
    void paintGL() override;

  private:
    void freeRenderContext();

    MpvMediaPlayer* m_player;
    mpv_render_context* m_render = nullptr;
};

// The visible form of the player: the picture above the component's own play, pause and stop
// buttons, a seek bar and the time.
class MpvPlayerView : public QWidget {
    Q_OBJECT
  public:
    MpvPlayerView(MpvMediaPlayer* player, QWidget* parent);

  private:
    void refresh();

    MpvMediaPlayer* m_player;
    MpvVideoWidget* m_video;
    QToolButton* m_play;
    QToolButton* m_pause;
    QToolButton* m_stop;
    QSlider* m_seekBar;
    QLabel* m_time;
    QTimer* m_refresh;
    bool m_dragging = false;
};
