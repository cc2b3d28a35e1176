/*
 * Taps keys at timing windows and finds out two things: how far each mark lies from the media
 * position at its press (runWindow), and which presses leave no mark (lossRun). Both open the
 * window through its TimingWindowDriver, take the bench's last player, and attach a MediaTruth to
 * it as the reference. The drivers in the unnamed namespaces hide how each window is built,
 * started and read back, and the two functions at the end hand them out. The drivers' read-back
 * methods use the held window unchecked, so they may run only between a successful open() and
 * close().
 */
#include "timingwindows.h"

#include <QAbstractButton>
#include <QFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QtNumeric>
#include <cmath>

#include "adjust/adjustsession.h"
#include "adjust/ui/frmsrtsync.h"
#include "display/ui/frmlrcshow.h"
#include "editor/ui/frmeditor.h"
#include "make/makejournal.h"
#include "make/ui/frmlrc_2.h"
#include "make/ui/frmlrcmake_2.h"
#include "make/ui/frmsrt_2.h"
#include "make/ui/frmsrtmake_2.h"
#include "mediatruth.h"
#include "uikit/services/mediaplayer.h"

namespace {
// NaN is unequal to itself, so a plain == would see a change while the window still has no mark,
// and the first press would count as marked at once.
bool sameMark(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
}  // namespace

WindowRun runWindow(TimingBench& bench, TimingWindowDriver& window, const QString& media, double speed,
                    int presses, double lateBy) {
    WindowRun run;
    if (!window.open(bench, media, &run.note)) return run;
    // Asked for after open(), which builds the window whose player is measured.
    MediaPlayer* player = bench.lastPlayer();
    MediaTruth truth(*player);
    player->setRate(speed);
    if (!pumpUntil([&] { return truth.runLength() >= 15; }, 5000)) {
        run.note = QStringLiteral("the player reported no positions");
        window.close();
        return run;
    }
    QList<JudgedPress> judged;
    int unmarked = 0;
    auto* random = QRandomGenerator::global();
    for (int i = 0; i < presses; ++i) {
        // bounded(250) gives 0 to 249, so the pause is 150 to 399 ms; the uneven spacing keeps the
        // presses from falling into step with the player's reports.
        pump(150 + int(random->bounded(250)));
        // After a seek (SRT Step 2 goes 2 s back after every end mark) the truth needs a run.
        pumpUntil([&] { return truth.runLength() >= 12; }, 3000);
        // The 20 ms put the moment in the future, so there is something to wait for. With lateBy
        // 0.1 and the clock at 10.00, the press is meant for 10.02, goes out at about 10.12, and
        // is judged against sent - lateBy, again about 10.02.
        const double meant = steadySeconds() + 0.02;
        pumpUntilInstant(meant + lateBy);
        // Read before the tap, because a mark is recognised only as a change from this value
        // within 800 ms.
        const double before = window.lastMark();
        const double sent = bench.keys().tap(StampBench::XKeys::F9);
        const bool marked = pumpUntil([&] { return !sameMark(window.lastMark(), before); }, 800);
        if (marked)
            judged.append({sent, sent - lateBy, window.lastMark()});
        else
            ++unmarked;
        // Called even when no mark was seen, so a driver's afterMark() must cope with a press that
        // was not taken.
        window.afterMark(bench);
    }
    // Judged at the end, with the reports after each press in hand too.
    run.errors = judge(truth, judged);
    // NaN means no speed could be worked out, and then nothing is noted. The tolerance is 2 % of
    // the speed asked for: at 1.5 it is 0.03, so 1.52 passes and 1.54 is noted.
    const double realSpeed = truth.runSpeed();
    QStringList notes;
    if (unmarked) notes << QStringLiteral("%1 presses took no mark").arg(unmarked);
    if (!std::isnan(realSpeed) && std::abs(realSpeed - speed) > 0.02 * speed)
        notes << QStringLiteral("mpv ran at %1×").arg(realSpeed, 0, 'f', 3);
    run.note = notes.join(QStringLiteral("; "));
    window.close();
    pump(200);
    return run;
}

// In a completed run, sent equals marked plus the entries in lost, and unseen counts a part of
// those entries. Unlike runWindow it never calls afterMark(): a window that takes marks in pairs
// gets its second key through keyFor().
LossRun lossRun(TimingBench& bench, TimingWindowDriver& window, const QString& media, double speed,
                int presses) {
    LossRun run;
    if (!window.open(bench, media, &run.note)) return run;
    MediaPlayer* player = bench.lastPlayer();
    MediaTruth truth(*player);
    player->setRate(speed);
    if (!pumpUntil([&] { return truth.runLength() >= 15; }, 5000)) {
        run.note = QStringLiteral("the player reported no positions");
        window.close();
        return run;
    }
    KeyState& keys = bench.services().keys;
    auto* random = QRandomGenerator::global();
    for (int i = 0; i < presses; ++i) {
        pump(100 + int(random->bounded(150)));
        // After a seek (SRT Step 2 goes 2 s back after every end mark) the media must run again.
        pumpUntil([&] { return truth.runLength() >= 3; }, 3000);
        const StampBench::XKeys::Sym sym = window.keyFor(i);
        // Any key but F10 is counted as a start, so keyFor() must return F9 or F10 for the counter
        // below to be the right one.
        const auto action =
            sym == StampBench::XKeys::F10 ? Timing::StampAction::End : Timing::StampAction::Start;
        const int seenBefore = keys.pressCount(action);
        // markState() rather than lastMark(), since an end mark need not change the last start.
        const QString before = window.markState();
        // Kept from before the tap, so that a lost press can be reported with the state it met as
        // well as the one it left.
        const QString state = window.describe();
        const double sent = bench.keys().tap(sym);
        ++run.sent;
        if (pumpUntil([&] { return window.markState() != before; }, 800)) {
            ++run.marked;
            continue;
        }
        // Reached only without a mark. If the counter grew, the press got as far as the key state
        // and was lost in the window; if not, it was lost earlier.
        const bool seen = keys.pressCount(action) > seenBefore;
        if (!seen) ++run.unseen;
        // The last arg() fills %6 and %7 in one pass, so a percent sign with a digit in the first
        // description is not taken for a place marker.
        run.lost << QStringLiteral("press %1 (%2) at %3 s, media %4: %5; before: %6; after: %7")
                        .arg(i + 1)
                        .arg(sym == StampBench::XKeys::F10 ? "F10" : "F9")
                        .arg(sent, 0, 'f', 3)
                        .arg(truth.mediaAt(sent), 0, 'f', 3)
                        .arg(seen ? QStringLiteral("the key state saw it, the window took no mark")
                                  : QStringLiteral("the key state never saw it"))
                        .arg(state, window.describe());
    }
    window.close();
    pump(200);
    return run;
}

namespace {

QStringList numberedLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines;
}

// A window that deletes itself on close, held until the driver closes it.
template <typename W>
class Held {
  public:
    // A window held before is not deleted here, so close() must come first when a driver is opened
    // again.
    void set(W* w) { m_window = w; }
    W* operator->() const { return m_window.data(); }
    W* get() const { return m_window.data(); }
    // The QPointer turns null once the window is destroyed, so a second close(), or one after the
    // window deleted itself, does nothing. The attribute goes off first to leave this delete as
    // the only one, and the window is gone on return.
    void close() {
        if (!m_window) return;
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        delete m_window.data();
    }

  private:
    QPointer<W> m_window;
};

// A name that is not found is passed over silently, and click() does nothing on a disabled button;
// a caller that depends on the click must check its effect.
void clickIn(QWidget* w, const char* name) {
    if (auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name))) b->click();
}

// A timing step opened as a user opens it: Step 1's lines handed over, the media chosen, 开始.
template <typename W>
bool openStep2(TimingBench& bench, Held<W>& w, MakeWizard wizard, const QString& media, int lines) {
    w.set(new W(bench.services(), MakeJournal::open(wizard, bench.fixture().folder), numberedLines(lines)));
    w->show();
    // The answer has to be in place before the click, which is what brings up the file dialog.
    bench.fixture().dialogs.answerOpenFile(media);
    clickIn(w.get(), "CmdOpenMedia");
    // The media loads through the player's events: 开始 is there once it has loaded.
    auto* start = w->template findChild<QAbstractButton*>(QStringLiteral("CmdStart"));
    if (!start || !pumpUntil([&] { return start->isEnabled(); }, 5000)) return false;
    start->click();
    return true;
}

// LRC Step 2: F9 stamps the next line.
class LrcTapDriver : public TimingWindowDriver {
  public:
    const char* name() const override { return "FrmLrc_2"; }
    bool open(TimingBench& bench, const QString& media, QString*) override {
        return openStep2(bench, m_w, MakeWizard::LrcTyping, media, m_lines);
    }
    double lastMark() const override {
        // Stamps count in hundredths: 1234 becomes 12.34 s. The newest is the last in the list,
        // and an empty list gives NaN.
        const auto& stamps = m_w->session().stamps();
        return stamps.isEmpty() ? qQNaN() : stamps.constLast().totalCs() / 100.0;
    }
    void close() override { m_w.close(); }

  private:
    Held<FrmLrc_2> m_w;
};

// SRT Step 2: F9 marks the start of the current line; F10 then ends it, and the window goes 2 s back.
class SrtTimingDriver : public TimingWindowDriver {
  public:
    const char* name() const override { return "FrmSrt_2"; }
    bool wantsVideo() const override { return true; }
    bool open(TimingBench& bench, const QString& media, QString*) override {
        return openStep2(bench, m_w, MakeWizard::SrtTyping, media, m_lines);
    }
    double lastMark() const override {
        const auto& s = m_w->session();
        // While the line awaits its end, its start is the latest mark, in ms: 4200 becomes 4.2 s.
        // After F10 the current line may be another one, so the start saved by afterMark() stands
        // in, and the next press is compared with that.
        return s.awaitingEnd() ? s.marks(s.currentLine()).start.totalMs() / 1000.0 : m_lastStart;
    }
    StampBench::XKeys::Sym keyFor(int i) const override {
        // Press 0 is F9, press 1 is F10, press 2 is F9 again: each start is followed by its end.
        return i % 2 ? StampBench::XKeys::F10 : StampBench::XKeys::F9;
    }
    QString markState() const override {
        const auto& s = m_w->session();
        // The flag after the slash goes from 0 to 1 when F9 is taken and back when F10 is. Times
        // are left out, so two marks of equal value still differ.
        return QStringLiteral("%1/%2").arg(s.stampedCount()).arg(s.awaitingEnd());
    }
    QString describe() const override {
        const auto& s = m_w->session();
        const int k = s.currentLine();
        return QStringLiteral("line %1, %2, start %3, end %4, phase %5")
            .arg(k)
            .arg(s.awaitingEnd() ? "awaiting its end" : "awaiting its start")
            .arg(s.marks(k).start.totalMs() / 1000.0, 0, 'f', 3)
            .arg(s.marks(k).end.totalMs() / 1000.0, 0, 'f', 3)
            .arg(int(s.phase()));
    }
    void afterMark(TimingBench& bench) override {
        // Saved before F10 goes out, while the session still shows this line's start. If F9 took
        // no mark, lastMark() returns the saved value and nothing changes.
        m_lastStart = lastMark();
        pump(150);
        bench.keys().tap(StampBench::XKeys::F10);
        // The next F9 would meet a line still awaiting its end if this did not wait; a lost F10
        // holds the run up for 800 ms at most.
        pumpUntil([&] { return !m_w->session().awaitingEnd(); }, 800);
    }
    void close() override { m_w.close(); }

  private:
    Held<FrmSrt_2> m_w;
    double m_lastStart = qQNaN();
};

// Listen-and-make, LRC and SRT: F9 marks the span's start, again and again.
template <typename W>
class ListenDriver : public TimingWindowDriver {
  public:
    // The name is kept as a pointer, not copied, so it must outlive the driver, as a string
    // literal does.
    ListenDriver(const char* name, bool video, MakeWizard wizard)
        : m_name(name), m_video(video), m_wizard(wizard) {}
    const char* name() const override { return m_name; }
    bool wantsVideo() const override { return m_video; }
    bool open(TimingBench& bench, const QString& media, QString*) override {
        m_w.set(new W(bench.services(), MakeJournal::open(m_wizard, bench.fixture().folder), media));
        m_w->show();
        bench.lastPlayer()->play();  // the user starts the song with the player's own button
        return true;
    }
    double lastMark() const override { return m_w->session().span().start; }
    void close() override { m_w.close(); }

  private:
    const char* m_name;
    bool m_video;
    MakeWizard m_wizard;
    Held<W> m_w;
};

// The adjustment window: F9 records the shown line's start, again and again (auto-repeat off).
class AdjustDriver : public TimingWindowDriver {
  public:
    const char* name() const override { return "FrmSrtSync"; }
    bool wantsVideo() const override { return true; }
    bool open(TimingBench& bench, const QString& media, QString* note) override {
        // A single line of 15 minutes, 0 to 900 s, leaves room for presses all through the media
        // without moving to another line.
        const QString srt = bench.fixture().write(QStringLiteral("adjust.srt"),
                                                  "1\r\n00:00:00,000 --> 00:15:00,000\r\nline\r\n\r\n");
        Adjust::AdjustSession session;
        QString error;
        if (!session.open(srt, &error)) {
            *note = error;
            return false;
        }
        // The session is moved into the window, so from here on it is read through m_w->session()
        // and not through the local variable.
        m_w.set(new FrmSrtSync(bench.services(), media, bench.fixture().path(QStringLiteral("out.srt")),
                               std::move(session)));
        m_w->show();
        // A click toggles the box, so this relies on it being on when the window opens.
        clickIn(m_w.get(), "ChkAuto");  // off: the line is not looped, and F9 records
        return true;
    }
    double lastMark() const override { return m_w->session().workStart(); }
    void close() override { m_w.close(); }

  private:
    Held<FrmSrtSync> m_w;
};

// Word-timed lyrics over the 150 s song: a line every 2.5 s, each of its four words stamped.
QString writeWordTimedLrc(TimingBench& bench) {
    // Turns hundredths into mm:ss.cc: 14350 gives 14350 / 6000 = 2 minutes, 143 % 60 = 23 seconds
    // and 50 hundredths, "02:23.50".
    const auto stamp = [](int cs) {
        return QStringLiteral("%1:%2.%3")
            .arg(cs / 6000, 2, 10, QLatin1Char('0'))
            .arg(cs / 100 % 60, 2, 10, QLatin1Char('0'))
            .arg(cs % 100, 2, 10, QLatin1Char('0'));
    };
    QStringList lrc;
    for (int line = 0; line < 58; ++line) {
        // The first line starts at 1 s and the last, number 57, at 14350, or 143.5 s. Its words
        // start at 0, 55, 110 and 165 after that and its closing stamp comes at 220, so the lyrics
        // end at 145.7 s, inside the song, and each line closes 0.3 s before the next begins.
        const int start = 100 + line * 250;
        QString text = QLatin1Char('[') + stamp(start) + QLatin1Char(']');
        for (int word = 0; word < 4; ++word)
            text += QLatin1Char('<') + stamp(start + word * 55) + QLatin1Char('>') +
                    QStringLiteral("词%1 ").arg(word + 1);
        lrc << text + QLatin1Char('<') + stamp(start + 220) + QLatin1Char('>');
    }
    const QString path = bench.fixture().path(QStringLiteral("words.lrc"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(lrc.join(QStringLiteral("\r\n")).toUtf8());
    return path;
}

// The timing editor over word-timed lyrics, its song playing: measured for its CPU only.
class EditorDriver : public TimingWindowDriver {
  public:
    const char* name() const override { return "FrmEditor"; }
    bool open(TimingBench& bench, const QString& media, QString* note) override {
        QString refusal;
        auto journal = Editor::EditorJournal::open(bench.fixture().folder, &refusal);
        if (!journal) {
            *note = refusal;
            return false;
        }
        m_w.set(new FrmEditor(bench.services(), std::move(journal)));
        m_w->show();
        // The lyrics come first, and the song is not opened when they are refused.
        if (!m_w->openLyric(writeWordTimedLrc(bench)) || !m_w->openMedia(media)) {
            *note = QStringLiteral("the editor did not open its lyrics or song");
            return false;
        }
        bench.lastPlayer()->play();
        return true;
    }
    // NaN every time, which sameMark() takes as unchanged: runWindow() would count every press
    // here as unmarked.
    double lastMark() const override { return qQNaN(); }
    void close() override { m_w.close(); }

  private:
    Held<FrmEditor> m_w;
};

// The display over the same lyrics, started with no delay: measured for its CPU only.
class DisplayDriver : public TimingWindowDriver {
  public:
    const char* name() const override { return "FrmLrcShow"; }
    bool open(TimingBench& bench, const QString& media, QString*) override {
        m_w.set(new FrmLrcShow(bench.services()));
        m_w->show();
        // The dialogs are answered one by one, each just before the click that asks for it: the
        // media, the lyrics, then the input at the start.
        auto& dialogs = bench.fixture().dialogs;
        dialogs.answerOpenFile(media);
        clickIn(m_w.get(), "CmdOpenMedia");
        dialogs.answerOpenFile(writeWordTimedLrc(bench));
        clickIn(m_w.get(), "CmdOpenLrc");
        dialogs.answerInput(QString());
        clickIn(m_w.get(), "CmdStart");
        return true;
    }
    double lastMark() const override { return qQNaN(); }
    void close() override { m_w.close(); }

  private:
    Held<FrmLrcShow> m_w;
};

}  // namespace

std::vector<std::unique_ptr<TimingWindowDriver>> cpuOnlyWindows() {
    std::vector<std::unique_ptr<TimingWindowDriver>> windows;
    windows.push_back(std::make_unique<EditorDriver>());
    windows.push_back(std::make_unique<DisplayDriver>());
    return windows;
}

// Builds new drivers on each call, with no window behind them until open(). The caller chooses the
// media by wantsVideo(): false for the two LRC windows, true for the three others.
std::vector<std::unique_ptr<TimingWindowDriver>> timingWindows() {
    std::vector<std::unique_ptr<TimingWindowDriver>> windows;
    windows.push_back(std::make_unique<LrcTapDriver>());
    windows.push_back(
        std::make_unique<ListenDriver<FrmLrcMake_2>>("FrmLrcMake_2", false, MakeWizard::LrcListen));
    windows.push_back(std::make_unique<SrtTimingDriver>());
    windows.push_back(
        std::make_unique<ListenDriver<FrmSrtMake_2>>("FrmSrtMake_2", true, MakeWizard::SrtListen));
    windows.push_back(std::make_unique<AdjustDriver>());
    return windows;
}
