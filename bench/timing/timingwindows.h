#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "makewindows/stamptruth.h"
#include "timingbench.h"

// One timing window as the benchmark drives it: opened on the media and playing, F9 pressed,
// the mark it took read back.
class TimingWindowDriver {
  public:
    virtual ~TimingWindowDriver() = default;
    virtual const char* name() const = 0;
    // Subtitles are timed against a video, lyrics against a song.
    virtual bool wantsVideo() const { return false; }
    // Opens the window on media (with whatever it needs first) and starts playback; false with a
    // note when it could not.
    virtual bool open(TimingBench& bench, const QString& media, QString* note) = 0;
    // The latest mark in media seconds (NaN before the first); a new press changes it.
    virtual double lastMark() const = 0;
    // What the window needs after a mark before the next one (an end mark, a finished line).
    virtual void afterMark(TimingBench&) {}
    virtual void close() = 0;

    // For the lost-press run, which only presses. The key of its i-th press (F9 unless the
    // window takes its marks in pairs).
    virtual StampBench::XKeys::Sym keyFor(int) const { return StampBench::XKeys::F9; }
    // What changes whenever the window takes a mark, whatever its value.
    virtual QString markState() const { return QString::number(lastMark(), 'g', 17); }
    // The window's state as far as it explains a press it did not take.
    virtual QString describe() const { return markState(); }
    // How many lines the window is given (the run needs one per mark, or one per pair).
    void setLines(int lines) { m_lines = lines; }

  protected:
    int m_lines = 400;
};

std::vector<std::unique_ptr<TimingWindowDriver>> timingWindows();
// The windows that take no F9 marks but animate with their media (the editor, the display):
// driven for the CPU they cost.
std::vector<std::unique_ptr<TimingWindowDriver>> cpuOnlyWindows();

struct WindowRun {
    PressErrors errors;
    QString note;
};
// presses F9 presses at random moments while the media plays at speed; each press goes out
// lateBy seconds after the moment it is meant for (a user who is that late).
WindowRun runWindow(TimingBench& bench, TimingWindowDriver& window, const QString& media, double speed,
                    int presses, double lateBy);

// Presses through XTest, one after another as fast as a quick user (100-250 ms apart, once the
// window has taken the one before or 800 ms have passed), at speed; each press either took its
// mark, or was lost: then whether the key state saw it tells where (the X poller or the window),
// and lost lists each with the window's state.
struct LossRun {
    int sent = 0;
    int marked = 0;
    int unseen = 0;  // lost before the key state had it
    QStringList lost;
    QString note;
};
LossRun lossRun(TimingBench& bench, TimingWindowDriver& window, const QString& media, double speed,
                int presses);
