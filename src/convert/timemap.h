#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

#include "convert/framerate.h"

// Where a time of the source (fromMs) should be (toMs).
struct SyncPoint {
    double fromMs = 0;
    double toMs = 0;
    bool operator==(const SyncPoint&) const = default;
};

// A re-timing of a whole file: an increasing piecewise-linear map from the times a file has to the
// times it should have. Every time is mapped from its original value in double precision, so a
// chain of operations rounds once, when the result is stored.
class TimeMap {
  public:
    // The identity.
    TimeMap() = default;

    static TimeMap shift(double ms);
    // A subtitle timed against a video at `from` frames a second, for the same film at `to`: the same
    // frame comes later on a slower video, t × from / to.
    static TimeMap frameRates(const FrameRate& from, const FrameRate& to);
    // One point moves everything by the same amount; two fix a straight line through both; more
    // make a line through each pair of neighbours, the first and last lines going on beyond them.
    // The points need not come sorted. Nothing when two points share a source time or the map would
    // not keep the order of times (a later source time mapped to an earlier or equal one).
    static std::optional<TimeMap> through(QList<SyncPoint> points);

    double operator()(double ms) const;
    // This map followed by `after`: (after ∘ this)(t). Only linear maps may follow a piecewise one.
    TimeMap then(double scale, double offsetMs) const;

    bool isIdentity() const;
    const QList<SyncPoint>& knots() const { return m_knots; }

  private:
    // Sorted by fromMs, never empty. Before the first knot the map runs on at m_slopeBefore, after the
    // last at m_slopeAfter.
    QList<SyncPoint> m_knots{SyncPoint{0, 0}};
    double m_slopeBefore = 1;
    double m_slopeAfter = 1;
};

namespace RetimeText {

// A time as the user types it: seconds ("12.5", "-2"), or "mm:ss.mmm" / "hh:mm:ss.mmm" with "."
// or "," before the fraction, with an optional sign in front. Nothing for anything else.
std::optional<double> parseTimeMs(QStringView text);

// "OLD=NEW[,OLD=NEW...]" (the command line's --sync); times as parseTimeMs takes them, with "."
// before fractions since "," separates the points. On failure, nothing and *error says why.
std::optional<QList<SyncPoint>> parseSyncPoints(QStringView text, QString* error);

// "FROM:TO" (the command line's --frame-rates).
std::optional<std::pair<FrameRate, FrameRate>> parseFrameRates(QStringView text);

// The re-timing the command line asks for. Each text may be empty (not given). --frame-rates and
// --shift combine (the rate first, then the shift in the new times); --sync stands alone, since its
// points already say where every time goes. Nothing with *error set when a text is wrong or the
// options clash; the identity when none is given.
std::optional<TimeMap> mapFromOptions(const QString& shift, const QString& frameRates, const QString& sync,
                                      QString* error);

}  // namespace RetimeText
