#pragma once

// What the stamp benchmarks measure against, and how they press keys.
//
// Truth: mpv's own clock. Every report of the player (mpv's time-pos as it moves, with the
// instant it was true) is kept; the media time at an instant is interpolated between the report
// before it and the report after it. That uses a report that comes after the press, which the
// window cannot know when it marks, so the window's extrapolation is checked against it.
//
// Keys: real X events through XTest (another client's connection, as a keyboard would), on a
// window that has the focus; the instant of the press is taken right before the event is sent.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QThread>
#include <QtGlobal>
#include <cmath>
#include <optional>

#include "uikit/services/clock.h"
#include "uikit/services/mediaplayer.h"

namespace StampBench {

class MpvTruth {
  public:
    explicit MpvTruth(MediaPlayer& player) {
        QObject::connect(&player, &MediaPlayer::positionReported, &player, [this](double seconds, double at) {
            m_reports.append({seconds, at});
        });
        QObject::connect(&player, &MediaPlayer::seekStarted, &player,
                         [this](double) { m_breaks.append(steadySeconds()); });
    }
    // The media time at instant at, or nothing when no two reports of one run bracket it.
    std::optional<double> at(double instant) const {
        for (qsizetype i = 1; i < m_reports.size(); ++i) {
            const Report& a = m_reports[i - 1];
            const Report& b = m_reports[i];
            if (!(a.at <= instant && instant < b.at)) continue;
            // A seek between them: not one run.
            for (double cut : m_breaks)
                if (cut >= a.at && cut <= b.at) return std::nullopt;
            if (b.at - a.at > 0.2 || b.seconds <= a.seconds) return std::nullopt;
            return a.seconds + (instant - a.at) * (b.seconds - a.seconds) / (b.at - a.at);
        }
        return std::nullopt;
    }
    // Mean spacing of the reports (how often mpv's position moves).
    double meanStepMs() const {
        if (m_reports.size() < 2) return 0;
        return (m_reports.constLast().at - m_reports.constFirst().at) / double(m_reports.size() - 1) * 1000;
    }

  private:
    struct Report {
        double seconds;
        double at;
    };
    QList<Report> m_reports;
    QList<double> m_breaks;
};

// Runs the event loop for ms milliseconds.
inline void pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
}

// X key events sent through XTest (stamptruth.cpp: Xlib's macros stay out of Qt's way).
class XKeys {
  public:
    // X key symbols of the keys the benchmarks press.
    enum Sym : unsigned long { Space = 0x20, F9 = 0xffc6, F10 = 0xffc7 };
    XKeys();
    ~XKeys();
    bool ok() const;
    // Presses key, holds it holdMs (the event loop running), releases it; returns the instant of
    // the press on the program's clock.
    double tap(Sym sym, int holdMs = 60);

  private:
    void* m_display;
};

}  // namespace StampBench
