// The visible player renders video through OpenGL, which needs a real X display: ctest runs under
// xvfb-run. Without a display the test skips.
#include <QApplication>
#include <QOpenGLWidget>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include "media/mpvmediaplayer.h"
#include "generatedmedia.h"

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

}  // namespace

class TestMediaView : public QObject {
    Q_OBJECT
  public:
    explicit TestMediaView(bool haveDisplay) : m_haveDisplay(haveDisplay) {}

  private Q_SLOTS:
    void initTestCase();
    void rendersAFrame_data();
    void rendersAFrame();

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
    QWidget window;
    MpvOptions options;
    options.audioOutput = QStringLiteral("null");
    MpvMediaPlayer player(MediaPlayer::Mode::Visible, &window, options);
    QWidget* view = player.widget();
    QVERIFY(view);
    QCOMPARE(view->parentWidget(), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(view);
    window.resize(320, 300);

    if (loadBeforeShown) QVERIFY2(player.setUrl(m_media.mp4()), qPrintable(player.errorString()));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (!loadBeforeShown) QVERIFY2(player.setUrl(m_media.mp4()), qPrintable(player.errorString()));

    auto* picture = view->findChild<QOpenGLWidget*>();
    QVERIFY(picture);
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() > 0.2, 1000);
    QTRY_VERIFY_WITH_TIMEOUT(coloursIn(picture->grabFramebuffer()) > 8, 1000);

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

int main(int argc, char** argv) {
    // The picture needs the X display ctest runs under; offscreen has no OpenGL to give it.
    const bool haveDisplay = !qEnvironmentVariableIsEmpty("DISPLAY");
    qputenv("QT_QPA_PLATFORM", haveDisplay ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    TestMediaView test(haveDisplay);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mediaview.moc"
