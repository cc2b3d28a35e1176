// The visible player renders video through OpenGL, which needs a real X display: ctest runs under
// xvfb-run. Without a display the test skips.
#include <QApplication>
#include <QScreen>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include "generatedmedia.h"
#include "media/mpvmediaplayer.h"

namespace {

// The test picture is full of colour bars; a black or empty frame has one or two colours.
int coloursIn(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y) & 0xf0f0f0);
    }
    return colours.size();
}

QToolButton* buttonWithTip(QWidget* view, const QString& tip) {
    for (QToolButton* button : view->findChildren<QToolButton*>()) {
        if (button->toolTip() == tip) return button;
    }
    return nullptr;
}

// What the screen shows where w is: the picture is a native window of its own, drawn by GL, which
// grabbing the widget would not see.
QImage onScreen(QWidget* w) {
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return w->screen()->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage();
}

// A window holding nothing but the visible player, 320 × 300.
struct PlayerWindow {
    QWidget window;
    MpvMediaPlayer player{MediaPlayer::Mode::Visible, &window, nullAudio()};
    QWidget* view = player.widget();

    PlayerWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        window.resize(320, 300);
    }
    static MpvOptions nullAudio() {
        MpvOptions options;
        options.audioOutput = QStringLiteral("null");
        return options;
    }
    // Loads path before or after showing the window; false when the load failed.
    bool showWith(const QString& path, bool loadBeforeShown) {
        if (loadBeforeShown && !player.setUrl(path)) return false;
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowExposed(&window)) return false;
        return loadBeforeShown || player.setUrl(path);
    }
};

}  // namespace

class TestMediaView : public QObject {
    Q_OBJECT
  public:
    explicit TestMediaView(bool haveDisplay) : m_haveDisplay(haveDisplay) {}

  private Q_SLOTS:
    void initTestCase();
    void rendersAFrame_data();
    void rendersAFrame();
    void pictureOnlyForVideo_data();
    void pictureOnlyForVideo();

  private:
    bool m_haveDisplay;
    GeneratedMedia m_media;
};

void TestMediaView::initTestCase() {
    if (!m_haveDisplay) QSKIP("The picture needs OpenGL on an X display; run under xvfb-run.");
    QString error;
    if (!m_media.make(&error)) QFAIL(qPrintable(error));
}

void TestMediaView::rendersAFrame_data() {
    QTest::addColumn<bool>("loadBeforeShown");
    QTest::newRow("loaded into a shown player") << false;
    // The file is assigned before the picture's GL context exists; video starts once it does.
    QTest::newRow("loaded before the window shows") << true;
}

void TestMediaView::rendersAFrame() {
    QFETCH(bool, loadBeforeShown);
    PlayerWindow w;
    MpvMediaPlayer& player = w.player;
    QWidget* view = w.view;
    QVERIFY(view);
    QCOMPARE(view->parentWidget(), &w.window);
    QVERIFY2(w.showWith(m_media.mp4(), loadBeforeShown), qPrintable(player.errorString()));

    auto* picture = view->findChild<QWidget*>(QStringLiteral("Picture"));
    QVERIFY(picture);
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() > 0.2, 1000);
    QTRY_VERIFY_WITH_TIMEOUT(coloursIn(onScreen(picture)) > 8, 1000);

    // The component's own buttons drive the player.
    QToolButton* pause = buttonWithTip(view, QStringLiteral("暂停"));
    QToolButton* play = buttonWithTip(view, QStringLiteral("播放"));
    QToolButton* stop = buttonWithTip(view, QStringLiteral("停止"));
    QVERIFY(pause && play && stop);
    QTRY_VERIFY_WITH_TIMEOUT(pause->isEnabled(), 1000);
    pause->click();
    QCOMPARE(player.state(), MediaPlayer::State::Paused);
    QTRY_VERIFY_WITH_TIMEOUT(play->isEnabled(), 1000);
    play->click();
    QCOMPARE(player.state(), MediaPlayer::State::Playing);
    stop->click();
    QCOMPARE(player.state(), MediaPlayer::State::Stopped);
    QTRY_COMPARE_WITH_TIMEOUT(player.currentPosition(), 0.0, 1000);
}

void TestMediaView::pictureOnlyForVideo_data() {
    QTest::addColumn<QString>("song");
    QTest::addColumn<bool>("loadBeforeShown");
    QTest::newRow("mp3, then a video") << m_media.mp3() << false;
    QTest::newRow("wav before the window shows, then a video") << m_media.wav() << true;
}

// A song leaves the picture area to the widgets in it (a window shows the song's waveform there):
// the video window, which would cover them, is hidden. A video after it still gets its picture,
// also when the GL context could only be made once the video came.
void TestMediaView::pictureOnlyForVideo() {
    QFETCH(QString, song);
    QFETCH(bool, loadBeforeShown);
    PlayerWindow w;
    MpvMediaPlayer& player = w.player;
    QWidget* view = w.view;
    auto* picture = view->findChild<QWidget*>(QStringLiteral("Picture"));
    auto* video = view->findChild<QWidget*>(QStringLiteral("VideoWindow"));
    QVERIFY(picture && video);
    // Something of the window's own in the picture area, as a waveform would be.
    auto* own = new QWidget(picture);
    own->setAutoFillBackground(true);
    QPalette red = own->palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    own->setPalette(red);
    own->setGeometry(0, 0, 200, 100);

    QVERIFY2(w.showWith(song, loadBeforeShown), qPrintable(player.errorString()));
    QVERIFY(!video->isVisible());
    own->raise();
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(own).pixelColor(100, 50), QColor(255, 0, 0), 1000);

    own->hide();
    QVERIFY2(player.setUrl(m_media.mp4()), qPrintable(player.errorString()));
    QVERIFY(video->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(coloursIn(onScreen(picture)) > 8, 2000);
}

int main(int argc, char** argv) {
    // The picture needs the X display ctest runs under; offscreen has no OpenGL to give it.
    const bool haveDisplay = !qEnvironmentVariableIsEmpty("DISPLAY");
    qputenv("QT_QPA_PLATFORM", haveDisplay ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    TestMediaView test(haveDisplay);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mediaview.moc"
