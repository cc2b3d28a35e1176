/*
 * Translates the state of the make sessions into segments, in seconds, for the waveform panel.
 * add() builds the panel with a time formatter to match the window; each show function works its
 * segments out afresh and hands them to showLines(). Nothing is kept here between calls, so the
 * band follows a session only when the matching function is called again after a change.
 */
#include "make/ui/makewave.h"

#include "make/lrclisten.h"
#include "make/lrctap.h"
#include "make/maketime.h"
#include "make/srttiming.h"
#include "uikit/services/services.h"
#include "uikit/timing/waveformpanel.h"

namespace MakeWave {

namespace {

using Segment = WaveformStrip::Segment;

double seconds(const LrcStamp& t) {
    // Dividing by 100.0 keeps the fraction: 1234 becomes 12.34, where integer division would give
    // 12.
    return t.totalCs() / 100.0;
}

double seconds(const SrtStamp& t) {
    return t.totalMs() / 1000.0;
}

}  // namespace

WaveformPanel* add(QWidget* window, Services& services, MediaPlayer& player, const MediaClock& clock,
                   Format format) {
    std::function<QString(double)> text;
    if (format == Format::Lrc)
        text = [](double s) { return lrcClockText(roundedToUnit(s, 100)); };
    else
        text = [](double s) { return formatSeconds(roundedToUnit(s, 1000)); };
    return new WaveformPanel(window, services.peaks, services.settings, player, clock, std::move(text));
}

void showTap(WaveformPanel& wave, const LrcTapSession& session) {
    const QList<LrcStamp>& stamps = session.stamps();
    const qsizetype k = stamps.size();
    Segment before, current;
    if (k > 0) current = {seconds(stamps[k - 1]), -1, session.table().text(int(k))};
    if (k > 1) before = {seconds(stamps[k - 2]), seconds(stamps[k - 1]), {}};
    wave.showLines(before, current, {});
}

void showTiming(WaveformPanel& wave, const SrtTimingSession& session) {
    Segment before, current;
    const int done = session.stampedCount();
    // Lines count from 1 here, so the number of finished lines is also the number of the last one.
    if (done > 0) before = {seconds(session.marks(done).start), seconds(session.marks(done).end), {}};
    if (session.awaitingEnd()) {
        const int k = session.currentLine();
        current = {seconds(session.marks(k).start), -1, session.table().text(k)};
    }
    wave.showLines(before, current, {});
}

void showSpan(WaveformPanel& wave, const ListenSpan& span, bool endMarked, const QString& text) {
    wave.showLines({}, {span.start, endMarked ? span.end : -1, text}, {});
}

}  // namespace MakeWave
