#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "timingbench.h"

// 按键延迟校准 in the options window with every F9 press lateBy seconds after its beat (as mpv
// plays it).
struct CalibrationRun {
    int latencyMs = 0;          // what the window measured
    QString label;              // and showed
    QStringList warnings;       // refusals
    QList<double> pressLateMs;  // how late each press went out, by the running estimate
    QList<double> trueLateMs;   // and by the line through all of mpv's reports
    QList<double> sent, beats;
};
CalibrationRun calibrateLate(TimingBench& bench, double lateBy);

// The LRC display window playing song, with lines tags 0.537 s apart: media time at each line
// change minus its tag.
struct DisplayRun {
    QList<double> signedMs;
    QList<double> absoluteMs;
    int unplaced = 0;
};
DisplayRun displayLineChanges(TimingBench& bench, const QString& song, int lines);
