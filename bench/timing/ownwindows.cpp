// The two windows of this benchmark that are not timing windows: the options window's tap
// calibration, and the LRC display window's line changes.
#include "ownwindows.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QtNumeric>
#include <cmath>

#include "app/backgroundmusic.h"
#include "app/frmoptions.h"
#include "common/tapcalibration.h"
#include "display/ui/frmlrcshow.h"
#include "mediatruth.h"

// Plays a user who taps F9 once for each beat of the click track, then reads back what the window
// made of it. The lists sent, beats and pressLateMs grow together, so one index names the same
// press in each; a beat that cannot be placed ends the tapping and leaves them shorter than
// track.beats.
CalibrationRun calibrateLate(TimingBench& bench, double lateBy) {
    CalibrationRun result;
    BackgroundMusic music(bench.services().media);
    QPointer<FrmOptions> window = new FrmOptions(bench.services(), music);
    window->show();
    pump(300);
    auto* start = window->findChild<QPushButton*>(QStringLiteral("CmdCalibrate"));
    start->click();
    MediaPlayer* player = bench.lastPlayer();
    MediaTruth truth(*player);
    const TapCalibration::ClickTrack track;
    for (int i = 0; i < track.beats; ++i) {
        // Aimed at the beat as mpv plays it, pressed lateBy after it.
        double beatAt = qQNaN();
        // instantOf gives NaN while the truth cannot place the beat yet, so the condition stores
        // each answer in beatAt and asks again for up to 3 s.
        pumpUntil([&] { return !std::isnan(beatAt = truth.instantOf(track.beatTime(i))); }, 3000);
        if (std::isnan(beatAt)) break;
        pumpUntilInstant(beatAt + lateBy);
        const double sent = bench.keys().tap(StampBench::XKeys::F9);
        result.pressLateMs << (sent - beatAt) * 1000;
        // Judged afterwards with the reports on both sides: how late the press really was.
        result.sent << sent;
        result.beats << track.beatTime(i);
    }
    // The button reading 开始校准 is taken as the end of the calibration. The results are read after
    // that and before close(), since the window may be gone afterwards.
    pumpUntil([&] { return start->text() == QStringLiteral("开始校准"); }, 5000);
    for (qsizetype i = 0; i < result.sent.size(); ++i)
        result.trueLateMs << (truth.mediaAt(result.sent[i]) - result.beats[i]) * 1000;
    result.latencyMs = window->keyLatencyMs();
    result.label = window->findChild<QLabel*>(QStringLiteral("LblLatency"))->text();
    result.warnings = bench.fixture().dialogs.messages();
    window->close();
    pump(100);
    return result;
}

DisplayRun displayLineChanges(TimingBench& bench, const QString& song, int lines) {
    DisplayRun result;
    // Tags 0.537 s apart from 1.2 s on: never on a 50 ms tick of a timer started at 0.
    QStringList lrc;
    QList<double> tags;
    for (int i = 0; i < lines; ++i) {
        // The tag is rounded to whole centiseconds first, and file and tags both take that value,
        // so rounding adds nothing to the measured error: i = 1 gives 120 + 54 = 174, written as
        // 00:01.74 and kept as 1.74.
        const int cs = 120 + int(std::lround(i * 53.7));
        tags << cs / 100.0;
        lrc << QStringLiteral("[%1:%2.%3]line %4")
                   .arg(cs / 6000, 2, 10, QLatin1Char('0'))
                   .arg(cs / 100 % 60, 2, 10, QLatin1Char('0'))
                   .arg(cs % 100, 2, 10, QLatin1Char('0'))
                   .arg(i + 1);
    }
    const QString lrcPath = bench.fixture().path(QStringLiteral("display.lrc"));
    QFile file(lrcPath);
    if (!file.open(QIODevice::WriteOnly)) return result;
    file.write(lrc.join(QStringLiteral("\r\n")).toUtf8());
    file.close();

    QPointer<FrmLrcShow> window = new FrmLrcShow(bench.services());
    window->show();
    MediaTruth truth(*bench.lastPlayer());
    auto& dialogs = bench.fixture().dialogs;
    dialogs.answerOpenFile(song);
    window->findChild<QPushButton*>(QStringLiteral("CmdOpenMedia"))->click();
    dialogs.answerOpenFile(lrcPath);
    window->findChild<QPushButton*>(QStringLiteral("CmdOpenLrc"))->click();
    dialogs.answerInput(QString());
    window->findChild<QPushButton*>(QStringLiteral("CmdStart"))->click();

    auto* current = window->findChild<QLabel*>(QStringLiteral("Label2"));
    QString shown = current->text();
    QList<std::pair<double, int>> changes;  // instant, line now current
    // The limit keeps a stalled player from hanging the loop. lines must be at least 1, because
    // tags.last() needs an entry.
    const double end = steadySeconds() + tags.last() + 3;
    while (window && window->currentLine() < lines && steadySeconds() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // A line change is seen only as a different text, so neighbouring lines must differ; their
        // numbers see to that.
        if (current->text() != shown) {
            changes.append({steadySeconds(), window->currentLine()});
            shown = current->text();
        }
        QThread::usleep(100);
    }
    for (const auto& [at, line] : changes) {
        const double media = truth.mediaAt(at);
        // A line below 1 has no tag, and tags[line - 1] would read before the list.
        if (std::isnan(media) || line < 1) {
            ++result.unplaced;
            continue;
        }
        result.signedMs << (media - tags[line - 1]) * 1000;
        result.absoluteMs << std::abs(media - tags[line - 1]) * 1000;
    }
    if (window) window->close();
    pump(100);
    return result;
}
