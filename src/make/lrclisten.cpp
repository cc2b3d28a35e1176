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

TextFile::WriteResult LrcListenSession::writeHandOver(const QString& path) const {
    return MakeFiles::writeOwnFile(path, m_output);
}
