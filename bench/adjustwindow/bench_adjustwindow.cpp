// The adjustment window on a 5000-line SRT against a generated video, with the real player (mpv's
// null audio output):
//   start-up: from 下一步 in the load window until the adjustment window shows line 1 (painted),
//     until it takes F9 (the record buttons enabled: the video is loaded), and until the player
//     reports a position;
//   line change: one click of 下一条字幕, and with the window repainted (the picture waits for
//     the frame at the new place);
//   nudge: one click of +0.01s, the subtitle over the video handed to the player again;
//   save: 全部调校完成 with the overlap pass (one overlap in every hundred lines) and the write.
//   held F9 (argument "keys"): with auto-repeat off, F9 held for one second through XTest
//     (xdotool) with the program's own key state; counts the records made, one per 50 ms tick
//     expected.
// Run by hand under X (the picture needs OpenGL):
//   xvfb-run -a build/bench/bench_adjustwindow [runs=5 | keys] [video]
// The generated video lasts 20 s while the subtitle runs for three and a half hours: later lines
// seek past its end. Pass a long video of your own to measure line changes inside the media.
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <clocale>

#include "adjust/adjustmessages.h"
#include "adjust/ui/frmsrtsync.h"
#include "adjust/ui/frmsrtsync_load.h"
#include "app/services/eventfilterkeystate.h"
#include "app/services/mpvfactory.h"
#include "figures.h"
#include "generatedmedia.h"
#include "support/ui/windowfixture.h"

namespace {

QTextStream out(stdout);

QString srtTime(int ms) {
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3600000, 2, 10, QChar(u'0'))
        .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(ms % 1000, 3, 10, QChar(u'0'));
}

// 5000 two-line entries, 2.5 s apart; every hundredth one runs into the next.
QByteArray fiveThousandLines() {
    QString srt;
    for (int i = 1; i <= 5000; ++i) {
        const int start = i * 2500;
        const int end = start + (i % 100 == 0 ? 2700 : 2000);
        srt += QStringLiteral("%1\n%2 --> %3\n第%1句字幕 line %1\n第二行 second line\n\n")
                   .arg(i)
                   .arg(srtTime(start), srtTime(end));
    }
    return srt.toUtf8();
}

// Notes when the saved message comes up: the save is done then, and closing the window (which
// stops the player) is timed apart.
class TimedDialogs : public ScriptedDialogs {
  public:
    QElapsedTimer* timer = nullptr;
    double savedMs = 0;
    int messageBox(QWidget* owner, const QString& prompt, Icon icon, Buttons buttons,
                   const QString& title) override {
        if (timer && prompt.startsWith(Adjust::Text::kSaved)) savedMs = timer->nsecsElapsed() / 1e6;
        return ScriptedDialogs::messageBox(owner, prompt, icon, buttons, title);
    }
};

// The program's key state, counting the polls that find F9 down.
class CountingKeys : public KeyState {
  public:
    explicit CountingKeys(const Clock& clock) : real(clock) {}
    EventFilterKeyState real;
    int f9Polls = 0;
    int f9Down = 0;
    QList<double> pressesOf(Timing::StampAction action, double from) override {
        const QList<double> presses = real.pressesOf(action, from);
        if (action == Timing::StampAction::Start) {
            ++f9Polls;
            f9Down += !presses.isEmpty();
        }
        return presses;
    }
    double eventInstant(quint64 timestampMs) override { return real.eventInstant(timestampMs); }
};

int heldF9(WindowFixtureOf<MpvMediaPlayerFactory>& f, const QString& video, const QString& subtitle) {
    CountingKeys keys(f.clock);
    Services services{f.dialogs, f.media, f.prefs, f.settings, f.folder, f.clock, f.desktop, keys};
    Adjust::AdjustSession session;
    session.open(subtitle, nullptr);
    QPointer<FrmSrtSync> sync =
        new FrmSrtSync(services, video, f.path(QStringLiteral("keys.srt")), std::move(session));
    sync->show();
    sync->activateWindow();
    QElapsedTimer timer;
    timer.start();
    if (!msUntil(
            timer, [&] { return QApplication::activeWindow() == sync; }, 3000)) {
        out << "the window never became active: F9 would go elsewhere" << Qt::endl;
        return 1;
    }
    child<QPushButton>(*sync, "ChkAuto")->click();  // auto-repeat off: F9 records
    QStringList starts;
    QObject::connect(edit(*sync, "TxtStart"), &QLineEdit::textChanged,
                     [&](const QString& t) { starts << t; });
    keepRunning(500);
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("F9")});
    const int pollsBefore = keys.f9Polls;
    const int downBefore = keys.f9Down;
    QElapsedTimer hold;
    hold.start();
    keepRunning(1000);
    const double heldMs = hold.nsecsElapsed() / 1e6;
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("F9")});
    out << "F9 held " << heldMs << " ms: " << keys.f9Polls - pollsBefore << " ticks, "
        << keys.f9Down - downBefore << " found F9 down, start box changed " << starts.size() << " times"
        << Qt::endl;
    f.dialogs.answerMessage(DialogService::Yes);
    sync->close();
    delete sync.data();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5;
    GeneratedMedia media;
    QString error;
    if (!media.make(&error)) {
        out << error << Qt::endl;
        return 1;
    }
    MpvOptions options;
    options.audioOutput = QStringLiteral("null");
    WindowFixtureOf<MpvMediaPlayerFactory> f(options);
    f.clock.followRealTime();  // the windows' media clocks run on the real player's reports
    const QString subtitle = f.write(QStringLiteral("5000.srt"), fiveThousandLines());
    const QString video = argc > 2 ? QString::fromLocal8Bit(argv[2]) : media.mp4();
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("keys"))
        return heldF9(f, video, subtitle);

    TimedDialogs dialogs;
    Services services{dialogs, f.media, f.prefs, f.settings, f.folder, f.clock, f.desktop, f.keys};
    Figures shown, answering, playing, change, changePainted, nudge, save, close;
    for (int run = 0; run < runs; ++run) {
        QPointer<QWidget> next;
        QPointer<FrmSrtSync_load> load = new FrmSrtSync_load(services, [&next](QWidget* w) {
            next = w;
            w->show();
        });
        load->show();
        edit(*load, "TxtFile")->setText(video);
        edit(*load, "TxtFileSrt")->setText(subtitle);
        edit(*load, "TxtSave")->setText(f.path(QStringLiteral("out%1.srt").arg(run)));
        QElapsedTimer timer;
        timer.start();
        click(*load, "CmdNext");
        QPointer<FrmSrtSync> sync = qobject_cast<FrmSrtSync*>(next.data());
        if (!sync) {
            out << "no adjustment window: " << dialogs.messages().join(u'|') << Qt::endl;
            return 1;
        }
        sync->repaint();
        shown.add(timer.nsecsElapsed() / 1e6);
        auto* record = child<QPushButton>(*sync, "CmdStart");
        answering.add(msUntil(
            timer, [&] { return record->isEnabled(); }, 10000));
        // Line 1 starts at 2.5 s: playing once the position moves on from there.
        playing.add(msUntil(
            timer, [&] { return sync->mediaPlayer1()->currentPosition() > 2.6; }, 10000));

        auto* down = child<QPushButton>(*sync, "CmdDown");
        // A quick user: one change every 100 ms, the window running in between. (Back to back,
        // a change waits in the player for the seek before it.)
        for (int i = 0; i < 100; ++i) {
            keepRunning(100);
            QElapsedTimer t;
            t.start();
            down->click();
            const double clicked = t.nsecsElapsed() / 1e6;
            sync->repaint();
            change.add(clicked);
            changePainted.add(t.nsecsElapsed() / 1e6);
        }

        // Nudges change the subtitle drawn over the video: the player takes it again each time.
        auto* plus = child<QPushButton>(*sync, "CmdForward11");
        for (int i = 0; i < 50; ++i) {
            keepRunning(50);
            QElapsedTimer t;
            t.start();
            plus->click();
            nudge.add(t.nsecsElapsed() / 1e6);
        }

        keepRunning(500);
        dialogs.answerMessage(DialogService::Yes);  // the overlaps
        dialogs.answerMessage();                    // saved
        QElapsedTimer t;
        dialogs.timer = &t;
        t.start();
        click(*sync, "CmdFinish");
        save.add(dialogs.savedMs);
        close.add(t.nsecsElapsed() / 1e6 - dialogs.savedMs);
        if (!dialogs.allAnswered() || !dialogs.messages().last().startsWith(Adjust::Text::kSaved)) {
            out << "save did not go as expected: " << dialogs.messages().join(u'|') << Qt::endl;
            return 1;
        }
        QCoreApplication::processEvents();
        delete sync.data();  // both delete themselves on close; whatever is left goes here
        delete load.data();
    }
    out << "start-up to line 1 shown: " << shown.summary(2, 5) << Qt::endl;
    out << "start-up to taking F9 (video loaded): " << answering.summary(2, 5) << Qt::endl;
    out << "start-up to the player's first position: " << playing.summary(2, 5) << Qt::endl;
    out << "line change (the click): " << change.summary(2, 5) << Qt::endl;
    out << "line change and the window repainted: " << changePainted.summary(2, 5) << Qt::endl;
    out << "nudge +0.01 s (the click, the overlay given again): " << nudge.summary(2, 5) << Qt::endl;
    out << "save with the overlap pass, to the saved message: " << save.summary(2, 5) << Qt::endl;
    out << "then closing the window (player stopped): " << close.summary(2, 5) << Qt::endl;
    return 0;
}
