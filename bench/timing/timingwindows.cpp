#include "timingwindows.h"

#include <QAbstractButton>
#include <QPointer>
#include <QRandomGenerator>
#include <QtNumeric>
#include <cmath>

#include "adjust/adjustsession.h"
#include "adjust/ui/frmsrtsync.h"
#include "make/makejournal.h"
#include "make/ui/frmlrc_2.h"
#include "make/ui/frmlrcmake_2.h"
#include "make/ui/frmsrt_2.h"
#include "make/ui/frmsrtmake_2.h"
#include "mediatruth.h"
#include "uikit/services/mediaplayer.h"

namespace {
bool sameMark(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
}  // namespace

WindowRun runWindow(TimingBench& bench, TimingWindowDriver& window, const QString& media, double speed,
                    int presses, double lateBy) {
    WindowRun run;
    if (!window.open(bench, media, &run.note)) return run;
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
        pump(150 + int(random->bounded(250)));
        // After a seek (SRT Step 2 goes 2 s back after every end mark) the truth needs a run.
        pumpUntil([&] { return truth.runLength() >= 12; }, 3000);
        const double meant = steadySeconds() + 0.02;
        pumpUntilInstant(meant + lateBy);
        const double before = window.lastMark();
        const double sent = bench.keys().tap(StampBench::XKeys::F9);
        const bool marked = pumpUntil([&] { return !sameMark(window.lastMark(), before); }, 800);
        if (marked)
            judged.append({sent, sent - lateBy, window.lastMark()});
        else
            ++unmarked;
        window.afterMark(bench);
    }
    // Judged at the end, with the reports after each press in hand too.
    run.errors = judge(truth, judged);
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
    void set(W* w) { m_window = w; }
    W* operator->() const { return m_window.data(); }
    W* get() const { return m_window.data(); }
    void close() {
        if (!m_window) return;
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        delete m_window.data();
    }

  private:
    QPointer<W> m_window;
};

void clickIn(QWidget* w, const char* name) {
    if (auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name))) b->click();
}

// A timing step opened as a user opens it: Step 1's lines handed over, the media chosen, 开始.
template <typename W>
bool openStep2(TimingBench& bench, Held<W>& w, MakeWizard wizard, const QString& media) {
    w.set(new W(bench.services(), MakeJournal::open(wizard, bench.fixture().folder), numberedLines(400)));
    w->show();
    bench.fixture().dialogs.answerOpenFile(media);
    clickIn(w.get(), "CmdOpenMedia");
    // The window loads the media without waiting for it; 开始 opens once the player has it.
    auto* start = w->template findChild<QAbstractButton*>(QStringLiteral("CmdStart"));
    pumpUntil([&] { return start && start->isEnabled(); }, 5000);
    clickIn(w.get(), "CmdStart");
    return true;
}

// LRC Step 2: F9 stamps the next line.
class LrcTapDriver : public TimingWindowDriver {
  public:
    const char* name() const override { return "FrmLrc_2"; }
    bool open(TimingBench& bench, const QString& media, QString*) override {
        return openStep2(bench, m_w, MakeWizard::LrcTyping, media);
    }
    double lastMark() const override {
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
        return openStep2(bench, m_w, MakeWizard::SrtTyping, media);
    }
    double lastMark() const override {
        const auto& s = m_w->session();
        return s.awaitingEnd() ? s.marks(s.currentLine()).start.totalMs() / 1000.0 : m_lastStart;
    }
    void afterMark(TimingBench& bench) override {
        m_lastStart = lastMark();
        pump(150);
        bench.keys().tap(StampBench::XKeys::F10);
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
        const QString srt = bench.fixture().write(QStringLiteral("adjust.srt"),
                                                  "1\r\n00:00:00,000 --> 00:02:30,000\r\nline\r\n\r\n");
        Adjust::AdjustSession session;
        QString error;
        if (!session.open(srt, &error)) {
            *note = error;
            return false;
        }
        m_w.set(new FrmSrtSync(bench.services(), media, bench.fixture().path(QStringLiteral("out.srt")),
                               std::move(session)));
        m_w->show();
        clickIn(m_w.get(), "ChkAuto");  // off: the line is not looped, and F9 records
        return true;
    }
    double lastMark() const override { return m_w->session().workStart(); }
    void close() override { m_w.close(); }

  private:
    Held<FrmSrtSync> m_w;
};

}  // namespace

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
