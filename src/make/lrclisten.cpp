#include "make/lrclisten.h"

#include "make/lrcoutput.h"
#include "make/makefiles.h"
#include "make/maketime.h"

bool LrcListenSession::markStart(double position) {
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
    m_texts << lyric;
    return m_span.end;
}

void LrcListenSession::restore(const QStringList& output) {
    m_output = output;
    m_texts.clear();
    m_span = {};
    for (const QString& line : output) {
        const qsizetype close = line.indexOf(u']');
        m_texts << (close < 0 ? line : line.mid(close + 1));
        // "[mm:ss.cc]": the stamp of the line.
        const QString stamp = close < 0 ? QString() : line.mid(1, close - 1);
        const qsizetype colon = stamp.indexOf(u':');
        bool minOk = false, secOk = false;
        const int min = stamp.left(colon).toInt(&minOk);
        const double sec = stamp.mid(colon + 1).toDouble(&secOk);
        if (colon > 0 && minOk && secOk) m_span.start = min * 60 + sec;
    }
}
