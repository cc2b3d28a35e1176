#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "app/services/mpvfactory.h"
#include "lrcshowfixture.h"

// The window with the real player: a generated song plays and each line turns current close to
// its time. The clock is fake but unused: a song always runs in media mode.
class TstFrmLrcShowPlay : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void linesFollowTheSong();
};

namespace {
MpvOptions silentOutput() {
    MpvOptions options;
    options.audioOutput = QStringLiteral("null");
    return options;
}
}  // namespace

void TstFrmLrcShowPlay::linesFollowTheSong() {
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) QSKIP("ffmpeg is missing");
    LrcShowFixtureOf<MpvMediaPlayerFactory> f(silentOutput());
    // The real player stamps its position reports on the real monotonic clock.
    f.clock.followRealTime();
    const QString song = f.dir.filePath(QStringLiteral("song.wav"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("sine=frequency=440:duration=5"), song});
    QVERIFY(ffmpeg.waitForFinished(60000));
    QCOMPARE(ffmpeg.exitCode(), 0);
    f.file(QStringLiteral("song.lrc"), {QStringLiteral("[00:01.00]One"), QStringLiteral("[00:02.00]Two"),
                                        QStringLiteral("[00:03.00]Three")});

    f.dialogs.answerOpenFile(song);
    f.cmd("CmdOpenMedia")->click();
    QVERIFY(f.window->mediaLoaded());
    f.window->show();
    f.start();
    QTRY_VERIFY(FrameTicker::find(f.window)->isRunning());
    MediaPlayer* player = f.window->mediaPlayer1();
    QVERIFY(player);

    // Poll the label and note the song's position at each change.
    const QStringList expected{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    QList<double> changedAt;
    QString shown = f.text("Label2");
    QElapsedTimer wall;
    wall.start();
    while (changedAt.size() < expected.size() && wall.elapsed() < 3000 + 1000 + 1000) {
        QTest::qWait(2);
        if (f.text("Label2") == shown) continue;
        shown = f.text("Label2");
        QCOMPARE(shown, expected.value(changedAt.size()));
        changedAt << player->currentPosition();
    }
    qInfo() << "lines changed at" << changedAt;
    QCOMPARE(changedAt.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const double due = i + 1;
        // The player's own position moves in steps of up to ~50 ms, so read at a change it may
        // be one step behind the media time the line was aimed at.
        QVERIFY2(changedAt[i] >= due - 0.06 && changedAt[i] <= due + 0.1,
                 qPrintable(QStringLiteral("%1 shown at %2 s").arg(expected[i]).arg(changedAt[i])));
    }
}

QTEST_MAIN(TstFrmLrcShowPlay)
#include "tst_frmlrcshow_play.moc"
