#include "media/mpvplayerview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QOpenGLContext>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include <mpv/render_gl.h>

#include "media/mpvmediaplayer.h"

namespace {

// mpv looks up GL functions through this while the render context is being made. initializeGL runs
// with the widget's context current; without a current one the lookup gives null.
void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

// Fractions are cut off and negatives show as zero: 75.9 gives 01:15. There is no hour field, so
// 3725 s reads 62:05.
QString clockText(double seconds) {
    const int whole = std::max(0, static_cast<int>(seconds));
    return QStringLiteral("%1:%2")
        .arg(whole / 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

MpvVideoWindow::MpvVideoWindow(MpvMediaPlayer* player) : m_player(player) {}

MpvVideoWindow::~MpvVideoWindow() {
    freeRenderContext();
}

void MpvVideoWindow::freeRenderContext() {
    if (!m_render) return;
    makeCurrent();
    mpv_render_context_free(m_render);
    m_render = nullptr;
    doneCurrent();
}

void MpvVideoWindow::initializeGL() {
    if (m_render || !m_player->handle()) return;
    mpv_opengl_init_params glInit{procAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&m_render, m_player->handle(), params) < 0) {
        m_render = nullptr;
        return;
    }
    // Called on an mpv thread whenever a new frame is ready.
    mpv_render_context_set_update_callback(
        m_render,
        [](void* self) {
            auto* window = static_cast<MpvVideoWindow*>(self);
            QMetaObject::invokeMethod(
                window, [window] { window->update(); }, Qt::QueuedConnection);
        },
        this);
    // Should the platform ever take the window's surface and context away, the render context
    // goes with it and is made again in the next initializeGL.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &MpvVideoWindow::freeRenderContext,
            Qt::DirectConnection);
    m_player->videoOutputReady();
}

void MpvVideoWindow::paintGL() {
    if (!m_render) return;
    const qreal ratio = devicePixelRatioF();
    mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()),
                       static_cast<int>(std::lround(width() * ratio)),
                       static_cast<int>(std::lround(height() * ratio)), 0};
    int flipY = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_render, params);
}

MpvPlayerView::MpvPlayerView(MpvMediaPlayer* player, QWidget* parent) : QWidget(parent), m_player(player) {
    // The picture area, black where there is no picture; found by this name by what shows in it
    // instead of a picture (a song's waveform, uikit/timing). A native window sits above every
    // widget it overlaps, so the video window is shown only for media that has a picture, and
    // a song leaves the area to the widgets in it.
    auto* picture = new QWidget(this);
    picture->setObjectName(QStringLiteral("Picture"));
    picture->setMinimumSize(32, 24);
    picture->setAutoFillBackground(true);
    QPalette black = picture->palette();
    black.setColor(QPalette::Window, Qt::black);
    picture->setPalette(black);
    m_video = new MpvVideoWindow(player);
    m_videoArea = QWidget::createWindowContainer(m_video, picture);
    m_videoArea->setObjectName(QStringLiteral("VideoWindow"));
    auto* fill = new QVBoxLayout(picture);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_videoArea);
    m_play = new QToolButton(this);
    m_play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_play->setToolTip(QStringLiteral("播放"));
    m_pause = new QToolButton(this);
    m_pause->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
    m_pause->setToolTip(QStringLiteral("暂停"));
    m_stop = new QToolButton(this);
    m_stop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    m_stop->setToolTip(QStringLiteral("停止"));
    m_seekBar = new QSlider(Qt::Horizontal, this);
    m_seekBar->setRange(0, 0);
    m_time = new QLabel(QStringLiteral("00:00 / 00:00"), this);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
    bar->addWidget(m_play);
    bar->addWidget(m_pause);
    bar->addWidget(m_stop);
    bar->addWidget(m_seekBar, 1);
    bar->addWidget(m_time);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(picture, 1);
    column->addLayout(bar);

    connect(m_play, &QToolButton::clicked, this, [this] { m_player->play(); });
    connect(m_pause, &QToolButton::clicked, this, [this] { m_player->pause(); });
    connect(m_stop, &QToolButton::clicked, this, [this] { m_player->stop(); });
    connect(m_seekBar, &QSlider::sliderPressed, this, [this] { m_dragging = true; });
    connect(m_seekBar, &QSlider::sliderReleased, this, [this] {
        m_dragging = false;
        m_player->setCurrentPosition(m_seekBar->value() / 10.0);
    });
    connect(m_seekBar, &QSlider::actionTriggered, this, [this](int action) {
        // Clicks on the groove (page steps) seek at once; a drag seeks when released.
        if (action != QAbstractSlider::SliderMove)
            QTimer::singleShot(0, this, [this] { m_player->setCurrentPosition(m_seekBar->value() / 10.0); });
    });
    // The seek bar and the time move only while the media plays; a seek while paused moves them
    // once (after mpv has taken the seek, so the position reads its target).
    m_refresh = new QTimer(this);
    m_refresh->setInterval(200);
    connect(m_refresh, &QTimer::timeout, this, &MpvPlayerView::refresh);
    connect(player, &MediaPlayer::stateChanged, this, [this] {
        if (m_player->state() == MediaPlayer::State::Playing)
            m_refresh->start();
        else
            m_refresh->stop();
        refresh();
    });
    // While playing, the seek bar follows mpv's reports of its position rather than asking mpv,
    // which would wait for mpv's core when it is busy with a seek.
    connect(player, &MediaPlayer::positionReported, this, [this](double seconds) { m_reported = seconds; });
    connect(player, &MediaPlayer::seekStarted, this, [this](double seconds) {
        m_reported = seconds;
        QTimer::singleShot(0, this, &MpvPlayerView::refresh);
    });
    refresh();
}

void MpvPlayerView::showPicture(bool shown) {
    m_videoArea->setVisible(shown);
}

void MpvPlayerView::refresh() {
    const double length = m_player->duration();
    const bool playing = m_player->state() == MediaPlayer::State::Playing;
    const double position = std::max(0.0, playing ? m_reported : m_player->currentPosition());
    m_play->setEnabled(length > 0 && !playing);
    m_pause->setEnabled(playing);
    m_stop->setEnabled(length > 0 && m_player->state() != MediaPlayer::State::Stopped);
    m_seekBar->setEnabled(length > 0);
    if (!m_dragging) {
        const QSignalBlocker quiet(m_seekBar);
        m_seekBar->setRange(0, static_cast<int>(length * 10));
        m_seekBar->setPageStep(std::max(1, static_cast<int>(length)));
        m_seekBar->setValue(static_cast<int>(position * 10));
    }
    m_time->setText(clockText(position) + QStringLiteral(" / ") + clockText(length));
}
