#include "make/srttiming.h"

#include "make/makefiles.h"

#include <algorithm>

QStringList srtBlock(qint64 number, const SrtStamp& start, const SrtStamp& end, const QString& text) {
    QStringList out{QString::number(number), srtTimeText(start) + QStringLiteral(" --> ") + srtTimeText(end)};
    // An empty line inside the text would end the block for every SRT reader, so only the lines
    // with text are kept; a text with none is one empty line.
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList parts = t.split(u'\n', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        out << QString();
    else
        out << parts;
    out << QString();
    return out;
}

void SrtTimingSession::load(const QStringList& step1Lines) {
    m_table.setLines(foldBlankLines(step1Lines));
    m_marks.clear();
    m_traceLines.clear();
    m_traceStale = false;
    m_currentLine = 1;
    m_stampedCount = 0;
    m_awaitingEnd = false;
    m_completed = false;
    m_displayed = {};
    m_history.clear();
    sink().startAfresh();
}

bool SrtTimingSession::restore(const QStringList& lines, const QStringList& traceFileLines) {
    if (traceFileLines.size() % 9 != 0) return false;
    QList<SrtMarks> marks;
    for (qsizetype at = 0; at < traceFileLines.size(); at += 9) {
        qint64 f[8];
        for (int k = 0; k < 8; ++k) {
            bool ok = false;
            f[k] = traceFileLines[at + k].trimmed().toLongLong(&ok);
            if (!ok || f[k] < 0) return false;
        }
        marks.append(
            SrtMarks{{f[0], int(f[1]), int(f[2]), int(f[3])}, {f[4], int(f[5]), int(f[6]), int(f[7])}});
    }
    // The line journal gone while the trace is left: each record ends with its line's text, so at
    // least the marked lines come back.
    QStringList texts = lines;
    if (texts.isEmpty())
        for (qsizetype at = 8; at < traceFileLines.size(); at += 9)
            texts.append(traceFileLines[at]);
    load(texts);
    marks.resize(std::min<qsizetype>(marks.size(), lineTotal()));
    m_marks = marks;
    const int done = int(marks.size());
    if (done >= lineTotal() && lineTotal() > 0) {
        // Every line was marked: only the save is left.
        m_currentLine = lineTotal();
        m_stampedCount = lineTotal() - 1;
        m_completed = true;
    } else {
        m_currentLine = done + 1;
        m_stampedCount = done;
    }
    m_traceLines = traceFileLines.mid(0, qsizetype(done) * 9);
    for (int place = 1; place <= done; ++place) {
        const Mark start{false, m_marks[place - 1].start}, end{true, m_marks[place - 1].end};
        m_history.push(caption(start, place), start);
        m_history.push(caption(end, place), end);
    }
    sink().adopt();
    if (m_traceLines.size() != traceFileLines.size()) sink().replace(m_traceLines, 0);
    return true;
}

bool SrtTimingSession::rewriteTrace(QString* error) {
    m_traceLines = traceLines();
    m_traceStale = false;
    return sink().replace(m_traceLines, 0, error);
}

SrtMarks SrtTimingSession::marks(int place) const {
    return place >= 1 && place <= m_marks.size() ? m_marks[place - 1] : SrtMarks{};
}

SrtMarks& SrtTimingSession::marksAt(int place) {
    if (m_marks.size() < place) m_marks.resize(place);
    return m_marks[place - 1];
}

LineView SrtTimingSession::view() const {
    return {m_table.text(m_currentLine - 1), m_table.text(m_currentLine), m_table.text(m_currentLine + 1)};
}

QString SrtTimingSession::clock(double position) {
    m_displayed = SrtStamp::fromSeconds(roundedToUnit(position, 1000));
    return srtClockText(m_displayed);
}

QString SrtTimingSession::caption(const Mark& m, int line) {
    return QStringLiteral("第 %1 句%2 %3")
        .arg(line)
        .arg(m.end ? QStringLiteral("结束") : QStringLiteral("开始"), srtClockText(m.time));
}

void SrtTimingSession::markStart(double seconds) {
    const Mark m{false, SrtStamp::fromSeconds(mark(seconds) / 1000.0)};
    m_history.push(caption(m, m_currentLine), m);
    applyStart(m.time);
}

void SrtTimingSession::applyStart(const SrtStamp& time) {
    touch(m_currentLine);
    marksAt(m_currentLine).start = time;
    m_awaitingEnd = true;
}

SrtTimingSession::EndResult SrtTimingSession::markEnd(double seconds) {
    const Mark m{true, SrtStamp::fromSeconds(mark(seconds) / 1000.0)};
    m_history.push(caption(m, m_currentLine), m);
    return applyEnd(m.time);
}

SrtTimingSession::EndResult SrtTimingSession::applyEnd(const SrtStamp& time) {
    EndResult r;
    touch(m_currentLine);
    marksAt(m_currentLine).end = time;
    m_awaitingEnd = false;
    // Only the place behind the last line ends the work: a line that happens to read "(结束)"
    // is marked like any other. The view stays on the last line.
    if (m_currentLine + 1 > lineTotal() || lineTotal() == m_stampedCount) {
        m_completed = true;
        r.completed = true;
        // The last line's marks go into the trace too: the work is whole on disk until saved.
        r.written = rewriteTrace();
        return r;
    }
    ++m_currentLine;
    ++m_stampedCount;
    if (m_traceStale || m_traceLines.size() != qsizetype(m_stampedCount - 1) * 9) {
        m_traceLines = traceLines();
        m_traceStale = false;
        r.written = sink().replace(m_traceLines, 2);
    } else {
        QStringList record;
        appendTraceRecord(record, m_stampedCount);
        m_traceLines += record;
        r.written = sink().append(record, 2);
    }
    return r;
}

bool SrtTimingSession::undo() {
    if (m_completed) return false;
    if (m_awaitingEnd) {
        touch(m_currentLine);
        marksAt(m_currentLine).start = {};
        m_awaitingEnd = false;
        m_history.takeUndo();
        return true;
    }
    if (m_stampedCount == 0) return false;
    --m_stampedCount;
    --m_currentLine;
    marksAt(m_currentLine).end = {};
    m_awaitingEnd = true;
    m_history.takeUndo();
    // The trace held that line as finished: after a crash it must not come back. A failed write
    // leaves the trace behind, and the next end mark writes it whole.
    rewriteTrace();
    return true;
}

bool SrtTimingSession::redo() {
    if (m_completed || !m_history.canRedo()) return false;
    const Mark m = *m_history.takeRedo();
    if (m.end)
        applyEnd(m.time);
    else
        applyStart(m.time);
    return true;
}

Timing::Phase SrtTimingSession::phase() const {
    if (!isMediaReady()) return isMediaLoading() ? Timing::Phase::Loading : Timing::Phase::Empty;
    if (m_completed) return Timing::Phase::Complete;
    return m_awaitingEnd ? Timing::Phase::Marked : Timing::Phase::Ready;
}

Timing::Actions SrtTimingSession::enabled() const {
    using Timing::Action;
    Timing::Actions a = Action::Insert | Action::DeleteNext;
    if (m_completed) a |= Action::Finish;
    const Timing::Phase p = phase();
    if (p != Timing::Phase::Ready && p != Timing::Phase::Marked) return a;
    a |= Action::SeekBack | Action::SeekForward;
    a |= m_awaitingEnd ? Action::MarkEnd : Action::MarkStart;
    if (m_awaitingEnd || m_stampedCount > 0) a |= Action::Undo;
    if (m_history.canRedo()) a |= Action::Redo;
    return a;
}

Timing::Step SrtTimingSession::endStep(double seconds, double position) {
    const EndResult r = markEnd(seconds);
    Timing::Step s = answer(true);
    if (r.completed) {
        s.playback = Timing::Step::Playback::Stop;
        s.message = {Timing::Message::Kind::Information, kSrtTimingDone};
        return s;
    }
    // A trace the disk refused is written whole at the next end mark; the status line counts
    // the marks meanwhile.
    s.seek = twoSecondsBack(position);
    s.focus = Timing::Focus::Start;
    return s;
}

Timing::Step SrtTimingSession::handle(const Timing::Input& in) {
    using Timing::Action;
    if (in.action == Action::None || !enabled().testFlag(in.action)) return refuse();
    if (std::optional<Timing::Step> common = commonInput(in)) return *common;
    switch (in.action) {
        case Action::MarkStart: {
            markStart(in.seconds);
            Timing::Step s = answer(true);
            s.focus = Timing::Focus::End;
            return s;
        }
        case Action::MarkEnd:
            return endStep(in.seconds, in.position);
        default:
            return refuse();
    }
}

void SrtTimingSession::rewind(double position) {
    // The rule of the LRC window: a line that starts before the new position keeps its marks.
    // (Going by the last such line instead would make a line current that started long before,
    // and the next marks would overwrite good ones.)
    const SrtStamp now = SrtStamp::fromSeconds(position);
    int k = 0;
    while (k < m_stampedCount && marks(k + 1).start < now)
        ++k;
    for (int place = k + 1; place <= m_stampedCount + 1 && place <= m_marks.size(); ++place)
        m_marks[place - 1] = {};
    m_stampedCount = k;
    m_currentLine = k + 1;
    m_awaitingEnd = false;
    m_completed = false;
    m_history.keepDone(qsizetype(k) * 2);
    rewriteTrace();  // as after 撤销
}

bool SrtTimingSession::insertAfterCurrent(const QString& answer) {
    QString line;
    if (!insertedLineText(answer, &line)) return false;
    touch(m_currentLine + 1);
    m_table.insertAt(m_currentLine + 1, line);
    m_history.keepDone(m_history.done());  // a redo would mark another line than it was taken on
    return true;
}

bool SrtTimingSession::canDeleteNext() const {
    return !(m_currentLine > lineTotal() - 3 || lineTotal() == 1);
}

QString SrtTimingSession::deleteQuestion() const {
    return QStringLiteral("确定要删除下一行字幕？\n") + m_table.text(m_currentLine + 1);
}

void SrtTimingSession::deleteNext() {
    if (!canDeleteNext()) return;
    touch(m_currentLine + 1);
    m_table.removeAt(m_currentLine + 1);
    m_history.keepDone(m_history.done());
}

QStringList SrtTimingSession::srtLines() const {
    QStringList out;
    out.reserve(lineTotal() * 4);
    for (int i = 1; i <= lineTotal(); ++i) {
        const SrtMarks m = marks(i);
        out << srtBlock(i, m.start, m.end, m_table.text(i));
    }
    return out;
}

void SrtTimingSession::appendTraceRecord(QStringList& out, int place) const {
    const SrtMarks m = marks(place);
    for (const SrtStamp& t : {m.start, m.end})
        out << QString::number(t.hour) << QString::number(t.min) << QString::number(t.sec)
            << QString::number(t.ms);
    out << m_table.text(place);
}

QStringList SrtTimingSession::traceLines() const {
    QStringList out;
    const int finished = m_completed ? lineTotal() : m_stampedCount;
    for (int i = 1; i <= finished; ++i)
        appendTraceRecord(out, i);
    return out;
}
