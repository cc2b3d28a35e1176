/*
 * Turns a player's position reports into a clock that can be asked for the media time at a past
 * instant, or for the instant a media time is reached. Signals from the player feed it: reports
 * are stored with a run number, and seeks, rate changes and leaving the playing state raise that
 * number. The queries fit a line to the reports of one run and answer NaN when too few support it.
 */
#include "mediatruth.h"

#include <QtNumeric>
#include <cmath>

#include "uikit/services/mediaplayer.h"

MediaTruth::MediaTruth(MediaPlayer& player, QObject* parent) : QObject(parent), m_player(&player) {
    connect(&player, &MediaPlayer::positionReported, this, &MediaTruth::onReport);
    connect(&player, &MediaPlayer::seekStarted, this, [this] { cut(); });
    connect(&player, &MediaPlayer::rateChanged, this, [this] { cut(); });
    connect(&player, &MediaPlayer::stateChanged, this, [this] {
        if (m_player && m_player->state() != MediaPlayer::State::Playing) cut();
    });
}

void MediaTruth::onReport(double pos, double at) {
    // A jump the player did not announce (a loop, the end) starts a run too.
    if (!m_reports.isEmpty() && m_reports.constLast().run == m_run) {
        const Report& last = m_reports.constLast();
        const double speed = m_player ? m_player->rate() : 1.0;
        // At rate 1, a report 0.05 s after position 10.00 should read 10.05; 10.30 is 0.25 s off
        // and opens a new run.
        if (std::abs(pos - (last.pos + (at - last.at) * speed)) > 0.15) ++m_run;
    }
    m_reports.append({at, pos, m_run});
}

MediaTruth::Line MediaTruth::fit(int run, double around, double halfWidth) const {
    // Two passes: the second leaves out reports more than 8 ms off the first line (a report
    // stamped late because mpv's thread was held up).
    Line line;
    for (int pass = 0; pass < 2; ++pass) {
        double sa = 0, sp = 0, saa = 0, sap = 0;
        int n = 0;
        QList<std::pair<double, double>> used;
        for (const Report& r : m_reports) {
            if (r.run != run || std::abs(r.at - around) > halfWidth) continue;
            if (pass == 1 && line.n >= 2 &&
                std::abs(r.pos - (line.pos0 + (r.at - line.at0) * line.slope)) > 0.008)
                continue;
            used.append({r.at, r.pos});
        }
        // The empty Line has n = 0, which fails the minimum count in mediaAt, instantOf and
        // runSpeed.
        if (used.size() < 2) return {};
        // Measuring from the first report keeps the squared sums small, so large clock values
        // don't cost precision.
        const double at0 = used.first().first, pos0 = used.first().second;
        for (const auto& [at, pos] : used) {
            const double a = at - at0, p = pos - pos0;
            sa += a;
            sp += p;
            saa += a * a;
            sap += a * p;
            ++n;
        }
        const double den = n * saa - sa * sa;
        // The denominator is zero when all instants coincide; the negated test also rejects NaN.
        if (!(std::abs(den) > 1e-12)) return {};
        const double slope = (n * sap - sa * sp) / den;
        const double intercept = (sp - slope * sa) / n;
        line = {at0, pos0 + intercept, slope, n};
    }
    return line;
}

double MediaTruth::mediaAt(double at) const {
    // The run that holds at: the last run whose first report is at or before it (or just after).
    int run = -1;
    double first = 0, last = 0;
    for (const Report& r : m_reports) {
        if (r.run != run) {
            // Runs are stored in rising order, so the search can stop here. A run starting within
            // 0.2 s after the instant still wins over the one before it.
            if (r.at > at + 0.2) break;
            run = r.run;
            first = r.at;
        }
        last = r.at;
    }
    if (run < 0 || at > last + 0.2 || at < first - 0.2) return qQNaN();
    const Line line = fit(run, at, 1.0);
    if (line.n < 8) return qQNaN();
    return line.pos0 + (at - line.at0) * line.slope;
}

double MediaTruth::instantOf(double m) const {
    // After a cut, the newest report belongs to an older run until the next one arrives.
    if (m_reports.isEmpty() || m_reports.constLast().run != m_run) return qQNaN();
    const Line line = fit(m_run, m_reports.constLast().at, 1.5);
    if (line.n < 4 || !(line.slope > 0)) return qQNaN();
    return line.at0 + (m - line.pos0) / line.slope;
}

int MediaTruth::runLength() const {
    int n = 0;
    for (const Report& r : m_reports)
        n += r.run == m_run;
    return n;
}

double MediaTruth::runSpeed() const {
    if (m_reports.isEmpty()) return qQNaN();
    // The huge half-width takes in the whole run.
    const Line line = fit(m_run, m_reports.constLast().at, 1e9);
    return line.n >= 2 ? line.slope : qQNaN();
}
