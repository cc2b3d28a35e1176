// Figures of the LRC tap-timing wizard's windows:
//   Step 1 with 3000 lines: 由文本文件读入 of a 3000-line GB18030 file, then 下一步 until Step 2
//     has loaded the lines;
//   Step 2 at line 3000: one press of 下一句, the rewrite of "makelrc2.tmp" included;
//   stamp accuracy at 1x, 0.5x and 2x: presses sent as real X key events (XTest; Space and F9 in
//     turn, held 5-120 ms) at random moments while a generated song plays in the real player
//     (mpv's null audio output); each stamp against mpv's own clock at the instant of the press
//     (stamptruth.h).
//
//   xvfb-run -a build/bench/bench_makewindows [presses=40] [accuracy]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <clocale>
#include <cmath>

#include "app/services/mpvfactory.h"
#include "app/services/x11keystate.h"
#include "figures.h"
#include "make/makejournal.h"
#include "make/ui/frmlrc_1.h"
#include "make/ui/frmlrc_2.h"
#include "stamptruth.h"
#include "support/ui/windowfixture.h"

namespace {

QTextStream out(stdout);

QStringList numberedLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("第%1句 歌词在这里，长短不一 %2").arg(i).arg(QString(i % 7, u'啊'));
    return lines;
}

FrmLrc_2* openStep2() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<FrmLrc_2*>(w)) return s;
    return nullptr;
}

void step1(int lines) {
    WindowFixture env;
    QString text;
    for (const QString& l : numberedLines(lines))
        text += l + QStringLiteral("\r\n");
    const QString file =
        env.write(QStringLiteral("歌词 3000,行.txt"), QStringEncoder("GB18030").encode(text));

    QList<double> ms;
    for (int run = 0; run < 20; ++run) {
        env.dialogs.answerOpenFile(file);
        auto* w = new FrmLrc_1(env.services, MakeKind::Lrc);
        w->show();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        w->findChild<QPushButton*>(QStringLiteral("CmdOpen"))->click();
        w->findChild<QPushButton*>(QStringLiteral("CmdNext"))->click();
        FrmLrc_2* next = openStep2();
        ms << t.nsecsElapsed() / 1e6;
        if (!next || next->session().lineTotal() != lines) {
            out << "Step 2 did not get the lines" << Qt::endl;
            return;
        }
        delete next;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    out << "Step 1, " << lines << " lines, 由文本文件读入 + 下一步: " << Figures{ms}.summary(3) << Qt::endl;
}

void stampCost(int lines) {
    WindowFixture env;
    FrmLrc_2 w(env.services, MakeJournal::open(MakeWizard::LrcTyping, env.folder), numberedLines(lines + 1));
    w.show();
    QList<double> last100;
    QElapsedTimer t;
    for (int i = 1; i <= lines; ++i) {
        t.start();
        w.cmdAddClick();
        if (i > lines - 100) last100 << t.nsecsElapsed() / 1e6;
    }
    out << "Step 2, 下一句 at lines " << lines - 99 << "–" << lines
        << " (file rewrite included): " << Figures{last100}.summary(3) << Qt::endl;
}

// A plain tone as a 16-bit mono WAV, long enough for the taps at half speed.
QString writeTone(const QTemporaryDir& dir, double seconds) {
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    const int rate = 44100;
    const quint32 samples = quint32(seconds * rate);
    QByteArray data(int(samples * 2), Qt::Uninitialized);
    for (quint32 i = 0; i < samples; ++i) {
        const auto v = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
        data[int(2 * i)] = char(v & 0xff);
        data[int(2 * i + 1)] = char((v >> 8) & 0xff);
    }
    QByteArray wav;
    const auto u32 = [&wav](quint32 v) {
        for (int k = 0; k < 4; ++k)
            wav.append(char((v >> (8 * k)) & 0xff));
    };
    const auto u16 = [&wav](quint16 v) {
        wav.append(char(v & 0xff));
        wav.append(char(v >> 8));
    };
    wav.append("RIFF");
    u32(36 + data.size());
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(data.size());
    wav.append(data);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(wav) != wav.size()) return {};
    return path;
}

// LRC Step 2 as a user times a song: the real player (mpv, null audio output), keys sent as X
// events at moments unrelated to any timer, Space to the focused window (its own key event) and
// F9 (the X key state's raw event) in turn. Each stamp against mpv's own clock at the press.
void accuracy(int presses, double rate) {
    StampBench::XKeys x;
    if (!x.ok()) {
        out << "accuracy: needs an X display with XTest (run under xvfb-run)" << Qt::endl;
        return;
    }
    QTemporaryDir dir;
    const QString song = writeTone(dir, presses * 0.7 * rate + 10);
    MpvOptions options;
    options.audioOutput = QStringLiteral("null");
    WindowFixtureOf<MpvMediaPlayerFactory> env(options);
    env.clock.followRealTime();
    std::unique_ptr<X11KeyState> keys = X11KeyState::open(QByteArray(), env.clock);
    Services services{env.dialogs, env.media, env.prefs,   env.settings,
                      env.folder,  env.clock, env.desktop, *keys};
    env.dialogs.answerOpenFile(song);

    FrmLrc_2 w(services, MakeJournal::open(MakeWizard::LrcTyping, env.folder), numberedLines(presses + 1));
    w.show();
    w.activateWindow();
    StampBench::pump(300);
    w.findChild<QPushButton*>(QStringLiteral("CmdOpenMedia"))->click();
    MediaPlayer* player = w.player();
    StampBench::MpvTruth truth(*player);
    w.findChild<QPushButton*>(QStringLiteral("CmdStart"))->click();
    player->setRate(rate);
    StampBench::pump(800);  // past the start
    QList<double> sent;
    QList<char> via;
    auto* random = QRandomGenerator::global();
    for (int i = 0; i < presses; ++i) {
        StampBench::pump(random->bounded(250, 550));
        const bool space = i % 2 == 0;
        sent << x.tap(space ? StampBench::XKeys::Space : StampBench::XKeys::F9, random->bounded(5, 120));
        via << (space ? 's' : 'f');
    }
    StampBench::pump(300);  // the last reports, and the last F9 polled
    const QList<LrcStamp> stamps = w.session().stamps();
    QList<double> errors[2];
    int untrue = 0;
    for (qsizetype i = 0; i < sent.size() && i < stamps.size(); ++i) {
        const std::optional<double> t = truth.at(sent[i]);
        if (!t) {
            ++untrue;
            continue;
        }
        errors[via[i] == 's' ? 0 : 1] << std::abs(stamps[i].totalCs() / 100.0 - *t) * 1000;
    }
    out << "LRC Step 2 at " << rate << "x, " << stamps.size() << "/" << presses << " stamped, " << untrue
        << " without a truth; mpv reports every " << truth.meanStepMs() << " ms" << Qt::endl;
    out << "  |stamp - mpv time at the press|, Space: " << Figures{errors[0]}.summary(3) << Qt::endl;
    out << "  |stamp - mpv time at the press|, F9:    " << Figures{errors[1]}.summary(3) << Qt::endl;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // libmpv refuses other numeric locales
    const int presses = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 40;
    if (argc <= 2 || QByteArray(argv[2]) != "accuracy") {
        step1(3000);
        stampCost(3000);
    }
    for (double rate : {1.0, 0.5, 2.0})
        accuracy(presses > 0 ? presses : 40, rate);
    return 0;
}
