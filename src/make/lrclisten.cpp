#include "make/lrclisten.h"

#include "make/linelist.h"
#include "make/lrcoutput.h"
#include "make/makefiles.h"
#include "make/maketime.h"

#include <optional>

void LrcListenSession::appendLine(const QString& line, const QString& text) {
    m_output << line;
    m_texts << text;
}

bool LrcListenSession::markStart(double position) {
    const bool music = position - m_now.span.start > 10;
    if (music) appendLine(u'[' + lrcClockText(position) + u']' + kMusicText, kMusicText);
    m_now.span.start = position;
    return music;
}

double LrcListenSession::finishLine(const QString& startText, const QString& lyric) {
    appendLine(u'[' + startText + u']' + lrcSafeText(lyric), lyric);
    return m_now.span.end;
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

void LrcListenSession::restore(const QStringList& output) {
    sink().adopt();
    m_output = output;
    m_texts.clear();
    QList<QStringList> pieces;
    QList<double> stamps;  // where the span starts after each line
    double at = 0;
    for (const QString& line : output) {
        const qsizetype close = line.indexOf(u']');
        m_texts << (close < 0 ? line : line.mid(close + 1));
        if (const std::optional<double> stamp = lineStamp(line)) at = *stamp;
        pieces << QStringList{line};
        stamps << at;
    }
    m_now = {};
    m_now.span.start = at;
    m_now.startBox = lrcClockText(at);
    m_now.endBox = zeroBox();
    // Around a resumed line the span starts at its stamp: taken back, the line is marked again
    // from there.
    const auto around = [&](qsizetype i) {
        Boxes b;
        b.span.start = stamps[i];
        b.startBox = lrcClockText(stamps[i]);
        b.endBox = zeroBox();
        return b;
    };
    recordResumed(pieces, around, around);
}

Timing::Actions LrcListenSession::enabled() const {
    using Timing::Action;
    Timing::Actions a = Action::Finish;
    if (!isMediaReady()) return a;
    a |= Action::Next;
    if (!endMarked()) a |= Action::MarkStart | Action::MarkEnd;
    if (hasUndo()) a |= Action::Undo;
    if (hasRedo()) a |= Action::Redo;
    return a;
}

void LrcListenSession::tellJournal(Timing::Step& step, bool appended) {
    if (appended || m_warnedJournal) return;
    m_warnedJournal = true;
    step.message = {Timing::Message::Kind::Warning, kDiskWriteError};
}

bool LrcListenSession::dropLines(const Change& change, QString*) {
    m_output.resize(m_output.size() - change.lines.size());
    m_texts.resize(m_texts.size() - change.lines.size());
    // The journal loses the lines at once: after a crash they must not come back. A refusal
    // leaves them pending, said in the status line; the work itself goes on.
    sink().replace(m_output, 0);
    return true;
}

bool LrcListenSession::addLines(const Change& change, QString*) {
    for (qsizetype i = 0; i < change.lines.size(); ++i)
        appendLine(change.lines[i], change.texts.value(i, change.lines[i]));
    sink().append(change.lines, int(change.lines.size()));
    return true;
}

Timing::Step LrcListenSession::handle(const Timing::Input& in) {
    using Timing::Action;
    if (in.action == Action::None || !enabled().testFlag(in.action)) return refuse();
    if (in.action == Action::Undo || in.action == Action::Redo) return undoRedo(in);
    // The media time of a press as it is written: to the centisecond, rounded.
    const double at = mark(in.seconds) / 1000.0;
    const Boxes before = m_now;
    const qsizetype lines = m_output.size();
    Timing::Step s = answer(true);
    QString caption;
    switch (in.action) {
        case Action::MarkStart:
            m_now.startBox = lrcClockText(at);
            if (markStart(at)) tellJournal(s, sink().append({m_output.constLast()}, 1));
            caption = QStringLiteral("本句开始 ") + m_now.startBox;
            s.focus = Timing::Focus::End;
            break;
        case Action::MarkEnd:
            m_now.endBox = lrcClockText(at);
            markEnd(at);
            m_now.endMarked = true;
            caption = QStringLiteral("本句结束 ") + m_now.endBox;
            s.focus = Timing::Focus::Text;
            break;
        case Action::Next: {
            const double restart = finishLine(m_now.startBox, in.text);
            tellJournal(s, sink().append({m_output.constLast()}, 1));
            caption = QStringLiteral("完成 ") + m_output.constLast();
            // The next line starts where this one ended, as the clock shows it after the seek.
            m_now.endMarked = false;
            restartAt(restart);
            m_now.startBox = lrcClockText(roundedToUnit(restart, 100));
            m_now.endBox = zeroBox();
            s.seek = restart;
            s.focus = Timing::Focus::End;
            break;
        }
        default:
            return refuse();
    }
    record(caption, before, m_output.mid(lines), m_texts.mid(lines));
    s.enabled = enabled();  // as the input left things
    return s;
}
