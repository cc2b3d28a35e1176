// The SRT making windows with the real (mpv) player, keys tapped through the key-state service
// at random moments while the song plays, as a user would:
//   marks: error of 100 F9 marks against the player's own position at the moment of the tap,
//     in FrmSrtMake_2 (fresh reading at the hot-key tick) and FrmSrt_2 (the position timer's
//     last displayed time);
//   speeds: position advance per wall-clock second after 0.5x and 2x;
//   resume: 读取制作进度 of a progress file with 2000 blocks, up to the message.
// Run by hand under a display (xvfb-run -a build/bench/bench_srtmake); needs ffmpeg.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "figures.h"
#include "make/makefiles.h"
#include "make/srtlisten.h"
#include "make/ui/frmsrt_2.h"
#include "make/ui/frmsrtmake_2.h"
#include "media/mpvmediaplayer.h"
#include "support/ui/windowfixture.h"

namespace {

QTextStream out(stdout);

// Real players, hidden (the picture changes nothing about positions), on mpv's null audio.
struct HiddenMpv : MediaPlayerFactory {
    MediaPlayer* last = nullptr;
    std::unique_ptr<MediaPlayer> create(MediaPlayer::Mode, QWidget* parent) override {
        MpvOptions options;
        options.audioOutput = QStringLiteral("null");
        auto p = std::make_unique<MpvMediaPlayer>(MediaPlayer::Mode::Hidden, parent, options);
        last = p.get();
        return p;
    }
};

template <typename Condition>
bool waitFor(Condition condition, int limitMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limitMs) return false;
        QCoreApplication::processEvents();
        QThread::usleep(500);
    }
    return true;
}

void wait(int ms) {
    waitFor([] { return false; }, ms);
}

int randomGap() {
    return 150 + int(QRandomGenerator::global()->bounded(250));
}

// Waits a random gap while watching the player, then returns where the player really is now.
// mpv's time-pos moves on in bursts (about 40 changes a second on the null output, some 60 ms
// apart), so a single reading can be up to 60 ms old: the position now is the wall clock plus
// the largest lead of the position over the wall clock seen in the last 120 ms (a reading is
// late, never early).
double gapThenTruth(const MediaPlayer& player) {
    QElapsedTimer clock;
    clock.start();
    const int gap = randomGap();
    QList<std::pair<double, double>> samples;  // wall, position − wall
    while (clock.elapsed() < gap) {
        QCoreApplication::processEvents();
        const double wall = clock.nsecsElapsed() / 1e9;
        samples.append({wall, player.currentPosition() - wall});
        QThread::usleep(300);
    }
    const double now = clock.nsecsElapsed() / 1e9;
    double lead = -1e9;
    for (const auto& [wall, offset] : samples)
        if (wall > now - 0.12) lead = std::max(lead, offset);
    return lead < -1e8 ? qQNaN() : now + lead;  // NaN: the events held the loop up too long
}

void marksInListenAndMake(const QString& song) {
    WindowFixtureOf<HiddenMpv> f;
    auto* w = new FrmSrtMake_2(f.services, song);
    Window<FrmSrtMake_2> window(w);
    MediaPlayer* player = f.media.last;
    player->play();
    waitFor([&] { return player->currentPosition() > 0.5; }, 3000);
    // How often the player's position moves on: the truth below is only as fine as this.
    {
        const QList<double> steps = positionSteps([&] { return player->currentPosition(); });
        out << "position changes every: " << Figures{steps}.summary() << Qt::endl;
    }
    QList<double> errors, signedErrors;
    for (int i = 0; i < 100; ++i) {
        const double before = w->session().span().start;
        const double truth = gapThenTruth(*player);
        f.keys.tap(KeyState::Key::F9);
        if (!waitFor([&] { return w->session().span().start != before; }, 500) || std::isnan(truth)) continue;
        errors << std::abs(w->session().span().start - truth) * 1000;
        signedErrors << (w->session().span().start - truth) * 1000;
    }
    out << "FrmSrtMake_2 F9 marks, |error|: " << Figures{errors}.summary()
        << "; signed: " << Figures{signedErrors}.summary() << Qt::endl;

    for (const char* name : {"CmdSpeed05", "CmdSpeed2"}) {
        click(*w, name);
        wait(500);
        QElapsedTimer clock;
        const double p0 = player->currentPosition();
        clock.start();
        wait(4000);
        const double ratio = (player->currentPosition() - p0) / (clock.nsecsElapsed() / 1e9);
        out << name << ": position advances " << QString::number(ratio, 'f', 3) << " s per second"
            << Qt::endl;
        player->setCurrentPosition(1);
        wait(200);
    }
}

void marksInTiming(const QString& song) {
    WindowFixtureOf<HiddenMpv> f;
    QByteArray lines;
    for (int i = 1; i <= 101; ++i)
        lines += "line " + QByteArray::number(i) + "\r\n";
    f.write(MakeFiles::kSrtHandOver, lines);
    auto* w = new FrmSrt_2(f.services);
    Window<FrmSrt_2> window(w);
    f.dialogs.answerOpenFile(song);
    click(*w, "CmdOpenMedia");
    click(*w, "CmdStart");
    MediaPlayer* player = f.media.last;
    waitFor([&] { return player->currentPosition() > 2.5; }, 5000);
    QList<double> errors, signedErrors;
    for (int i = 0; i < 100; ++i) {
        const int line = w->session().currentLine();
        const double truth = gapThenTruth(*player);
        f.keys.tap(KeyState::Key::F9);
        if (!waitFor([&] { return w->session().awaitingEnd(); }, 500)) continue;
        if (!std::isnan(truth)) errors << std::abs(w->session().marks(line).start.totalMs() - truth * 1000);
        if (!std::isnan(truth)) signedErrors << w->session().marks(line).start.totalMs() - truth * 1000;
        wait(randomGap());
        f.keys.tap(KeyState::Key::F10);
        waitFor([&] { return !w->session().awaitingEnd(); }, 500);
        wait(400);  // the seek 2 s back settles, as it has for a user who listens on
    }
    out << "FrmSrt_2 F9 marks, |error|: " << Figures{errors}.summary()
        << "; signed: " << Figures{signedErrors}.summary() << Qt::endl;
}

void resume2000(const QString& song) {
    QList<double> times;
    for (int run = 0; run < 5; ++run) {
        WindowFixtureOf<HiddenMpv> f;
        QStringList work;
        for (int i = 1; i <= 2000; ++i)
            work << srtBlock(i, SrtStamp::fromSeconds(i * 3), SrtStamp::fromSeconds(i * 3 + 2),
                             QStringLiteral("第%1句字幕，内容略长一些以接近真实的字幕").arg(i));
        const QString path = f.path(QStringLiteral("进度.hb"));
        writeProgressFile(path, {2, song, 2000, 5999.5, work}, TextFile::OutputEncoding::GB18030);
        QElapsedTimer clock;
        clock.start();
        QString message;
        FrmSrtMake_2* w = FrmSrtMake_2::resume(f.services, path, &message);
        times << clock.nsecsElapsed() / 1e6;
        if (!w) {
            out << "resume failed" << Qt::endl;
            return;
        }
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        delete w;
    }
    out << "读取制作进度, 2000 blocks, to the message: " << Figures{times}.summary() << Qt::endl;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString song = dir.filePath(QStringLiteral("tone.wav"));
    if (QProcess::execute(QStringLiteral("ffmpeg"),
                          {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                           QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=440:duration=90"), song}) != 0) {
        out << "ffmpeg failed" << Qt::endl;
        return 1;
    }
    marksInListenAndMake(song);
    marksInTiming(song);
    resume2000(song);
    return 0;
}
