/*
 * Turns marked playback positions and typed words into stamped lyric lines. A line goes through
 * markStart, markEnd and finishLine; the caller then seeks to the returned time and reports the
 * position reached through restartAt. m_output and m_texts grow and shrink together, one entry
 * each per line.
 */
#include "make/lrclisten.h"

#include "make/lrcoutput.h"
#include "make/makefiles.h"
#include "make/maketime.h"

#include <optional>

bool LrcListenSession::markStart(double position) {
    // Strictly more than 10: from a start of 5, position 15 adds nothing and 15.5 does.
    const bool music = position - m_span.start > 10;
    if (music) {
        m_output << u'[' + lrcClockText(position) + u']' + kMusicText;
        m_texts << kMusicText;
    }
    m_span.start = position;
    return music;
}

double LrcListenSession::finishLine(const QString& startText, const QString& lyric) {
    m_output << u'[' + startText + u']' + lrcSafeText(lyric);
    // The picker's text keeps its brackets; only the output line is made safe.
    m_texts << lyric;
    return m_span.end;
}

namespace {

// The stamp of a finished line "[mm:ss.cc]text", in seconds; none when the tag does not read.
std::optional<double> lineStamp(const QString& line) {
    const qsizetype close = line.indexOf(u']');
    const QString stamp = close < 0 ? QString() : line.mid(1, close - 1);
    const qsizetype colon = stamp.indexOf(u':');
    bool minOk = false, secOk = false;
    const int min = stamp.left(colon).toInt(&minOk);
    const double sec = stamp.mid(colon + 1).toDouble(&secOk);
    // "[01:02.50]la" gives 1 * 60 + 2.5 = 62.5; a missing bracket leaves colon at -1 and fails
    // here.
    if (colon > 0 && minOk && secOk) return min * 60 + sec;
    return std::nullopt;
}

}  // namespace

bool LrcListenSession::undoLine() {
    if (m_output.isEmpty()) return false;
    if (const std::optional<double> at = lineStamp(m_output.constLast())) m_span.start = *at;
    m_output.removeLast();
    m_texts.removeLast();
    return true;
}

void LrcListenSession::restore(const QStringList& output) {
    m_output = output;
    m_texts.clear();
    m_span = {};
    for (const QString& line : output) {
        const qsizetype close = line.indexOf(u']');
        m_texts << (close < 0 ? line : line.mid(close + 1));
        // Each readable stamp overwrites the one before, so the last readable one wins.
        if (const std::optional<double> at = lineStamp(line)) m_span.start = *at;
    }
}
