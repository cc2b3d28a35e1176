#pragma once

#include <QOpenGLWindow>
#include <QWidget>

struct mpv_render_context;
class MpvMediaPlayer;
class QLabel;
class QShowEvent;
class QSlider;
class QTimer;
class QToolButton;

// The picture: mpv renders each frame through its render API straight into this window.
//
// It is a native window of its own (in a window container), not a QOpenGLWidget: a window that
// holds a QOpenGLWidget composes its whole surface through OpenGL on every repaint of any of its
// widgets, and with software GL (llvmpipe, a machine without a GPU) a moving time label then
// costs as much as the video. In its own window the picture is drawn and swapped alone, and the
// rest of the window repaints only what changed.
class MpvVideoWindow : public QOpenGLWindow {
    Q_OBJECT
  public:
    explicit MpvVideoWindow(MpvMediaPlayer* player);
    ~MpvVideoWindow() override;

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
    // Shows the video window, or leaves the picture area to the widgets in it (a song).
    void showPicture(bool shown);

  private:
    void refresh();

    MpvMediaPlayer* m_player;
    MpvVideoWindow* m_video;
    QWidget* m_videoArea;
    QToolButton* m_play;
    QToolButton* m_pause;
    QToolButton* m_stop;
    QSlider* m_seekBar;
    QLabel* m_time;
    QTimer* m_refresh;
    bool m_dragging = false;
    double m_reported = 0;  // the position mpv last reported while playing
};
