#include "make/lrclisten.h"

#include "make/linelist.h"
#include "make/lrcoutput.h"
#include "make/makefiles.h"
#include "make/maketime.h"

#include <optional>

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

namespace {

// The stamp of a finished line "[mm:ss.cc]text", in seconds; none when the tag does not read.
std::optional<double> lineStamp(const QString& line) {
    const qsizetype close = line.indexOf(u']');
    const QString stamp = close < 0 ? QString() : line.mid(1, close - 1);
    const qsizetype colon = stamp.indexOf(u':');
    bool minOk = false, secOk = false;
    const int min = stamp.left(colon).toInt(&minOk);
    const double sec = stamp.mid(colon + 1).toDouble(&secOk);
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
    sink().adopt();
    m_output = output;
    m_texts.clear();
    m_span = {};
    for (const QString& line : output) {
        const qsizetype close = line.indexOf(u']');
        m_texts << (close < 0 ? line : line.mid(close + 1));
        if (const std::optional<double> at = lineStamp(line)) m_span.start = *at;
    }
    m_startBox = lrcClockText(m_span.start);
}

Timing::Phase LrcListenSession::phase() const {
    if (!isMediaReady()) return isMediaLoading() ? Timing::Phase::Loading : Timing::Phase::Empty;
    return m_endMarked ? Timing::Phase::Marked : Timing::Phase::Ready;
}

Timing::Actions LrcListenSession::enabled() const {
    using Timing::Action;
    Timing::Actions a = Action::Finish;
    if (!isMediaReady()) return a;
    a |= Action::Next;
    if (!m_endMarked) a |= Action::MarkStart | Action::MarkEnd;
    if (m_endMarked || !m_output.isEmpty()) a |= Action::Undo;
    return a;
}

void LrcListenSession::tellJournal(Timing::Step& step, bool appended) {
    if (appended || m_warnedJournal) return;
    m_warnedJournal = true;
    step.message = {Timing::Message::Kind::Warning, kDiskWriteError};
}

bool LrcListenSession::takeBack() {
    if (m_endMarked) {
        // The span stops repeating and waits for another end.
        m_endMarked = false;
        m_endBox = lrcZero();
        return true;
    }
    if (!undoLine()) return false;
    m_startBox = lrcClockText(m_span.start);
    // The journal loses the line at once: after a crash it must not come back.
    sink().replace(m_output, 0);
    return true;
}

Timing::Step LrcListenSession::tick(double seconds) {
    Timing::Step s = answer(false);
    if (m_endMarked) {
        s.seek = m_span.repeatTarget(seconds);
    }
    return s;
}

Timing::Step LrcListenSession::handle(const Timing::Input& in) {
    using Timing::Action;
    if (in.action == Action::None || !enabled().testFlag(in.action)) return refuse();
    if (in.action == Action::Undo) return answer(takeBack());
    // The media time of a press as it is written: to the centisecond, rounded.
    const double at = mark(in.seconds) / 1000.0;
    Timing::Step s = answer(true);
    switch (in.action) {
        case Action::MarkStart:
            m_startBox = lrcClockText(at);
            if (markStart(at)) tellJournal(s, sink().append({m_output.constLast()}, 1));
            s.focus = Timing::Focus::End;
            break;
        case Action::MarkEnd:
            m_endBox = lrcClockText(at);
            markEnd(at);
            m_endMarked = true;
            s.focus = Timing::Focus::Text;
            break;
        case Action::Next: {
            const double restart = finishLine(m_startBox, in.text);
            tellJournal(s, sink().append({m_output.constLast()}, 1));
            // The next line starts where this one ended, as the clock shows it after the seek.
            m_endMarked = false;
            restartAt(restart);
            m_startBox = lrcClockText(roundedToUnit(restart, 100));
            m_endBox = lrcZero();
            s.seek = restart;
            s.focus = Timing::Focus::End;
            break;
        }
        default:
            return refuse();
    }
    s.enabled = enabled();  // as the input left things
    return s;
}
