#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class MediaPlayer;

// Where the media really was at a monotonic instant, for judging marks: a least-squares line
// through mpv's own position reports around that instant (each report is the position mpv gave
// and the CLOCK_MONOTONIC instant it gave it). One report is up to a step (40-50 ms) old and
// jitters; a line through a couple of dozen of them is good to well under a millisecond, and
// unlike a position read at the press it is never stale. Reports are cut into runs at every
// seek, speed change, pause and jump; a line never spans two runs.
class MediaTruth : public QObject {
    Q_OBJECT
  public:
    explicit MediaTruth(MediaPlayer& player, QObject* parent = nullptr);

    // The media time at instant at, from the run that holds it; NaN when no run holds it well
    // (fewer than 8 reports within a second either side, or at outside a run by more than 0.2 s).
    double mediaAt(double at) const;
    // The instant the current run reaches media time m (extrapolated); NaN without a run yet.
    double instantOf(double m) const;
    // Reports in the current run.
    int runLength() const;
    // Media seconds per monotonic second over the current run (the real speed).
    double runSpeed() const;
    // Starts a new run now (after a change the player does not signal).
    void cut() { ++m_run; }

  private:
    struct Report {
        double at;
        double pos;
        int run;
    };
    struct Line {
        double at0 = 0, pos0 = 0, slope = 0;
        int n = 0;
    };
    Line fit(int run, double around, double halfWidth) const;
    void onReport(double pos, double at);

    QPointer<MediaPlayer> m_player;
    QList<Report> m_reports;
    int m_run = 0;
};
