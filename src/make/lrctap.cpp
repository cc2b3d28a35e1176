#include "make/lrctap.h"

#include "common/numbers.h"
#include "make/makefiles.h"

#include <algorithm>

namespace {

void appendStampLines(QStringList& out, const StampedLine& l) {
    out << QString::number(l.time.min) << QString::number(l.time.sec) << QString::number(l.time.cs) << l.text;
}

}  // namespace

LrcStampFile readLrcStampFile(const QString& path) {
    MakeFiles::Lines file = MakeFiles::readOwnFile(path);
    if (!file.ok) {
        LrcStampFile r;
        r.error = file.error;
        return r;
    }
    return parseLrcStampLines(file.lines);
}

LrcStampFile parseLrcStampLines(const QStringList& lines) {
    LrcStampFile r;
    if (lines.size() % 4 != 0) {
        r.error = QStringLiteral("a record is cut short");
        return r;
    }
    r.lines.reserve(lines.size() / 4);
    for (qsizetype i = 0; i < lines.size(); i += 4) {
        int fields[3];
        for (int k = 0; k < 3; ++k) {
            bool ok = false;
            const qint64 v = Numbers::leadingInteger(lines[i + k], &ok);
            if (!ok || v < 0 || v > INT_MAX) {
                r.error = QStringLiteral("line %1 is not a time field").arg(i + k + 1);
                return r;
            }
            fields[k] = int(v);
        }
        r.lines.append({{fields[0], fields[1], fields[2]}, lines[i + 3]});
    }
    r.ok = true;
    return r;
}

void LrcTapSession::load(const QStringList& step1Lines) {
    m_table.setLines(foldBlankLines(step1Lines));
    m_stamps.clear();
    m_stampFileLines.clear();
    m_currentLine = 0;
    m_displayed = {};
    m_history.clear();
    m_completed = false;
    m_finishOpen = false;
    sink().startAfresh();
}

bool LrcTapSession::restore(const QStringList& lines, const QStringList& stampFileLines) {
    const LrcStampFile stamps = parseLrcStampLines(stampFileLines);
    if (!stamps.ok) return false;
    // The line journal gone (a disk error, deleted by hand) while the stamps are left: each stamp
    // record carries its line's text, so at least the stamped lines come back.
    QStringList texts = lines;
    if (texts.isEmpty())
        for (const StampedLine& l : stamps.lines)
            texts.append(l.text);
    load(texts);
    for (const StampedLine& l : stamps.lines)
        m_stamps.append(l.time);
    // More stamps than lines cannot come from one session; keep what the lines can carry.
    m_stamps.resize(std::min<qsizetype>(m_stamps.size(), lineTotal()));
    m_stampFileLines = stampFileLines.mid(0, m_stamps.size() * 4);
    sink().adopt();
    m_currentLine = int(m_stamps.size());
    for (qsizetype i = 0; i < m_stamps.size(); ++i)
        m_history.push(QStringLiteral("第 %1 句 %2").arg(i + 1).arg(lrcClockText(m_stamps[i])), m_stamps[i]);
    if (m_stampFileLines.size() != stampFileLines.size()) cutJournal();
    m_finishOpen = !m_stamps.isEmpty() && m_stamps.size() == lineTotal();
    return true;
}

QList<StampedLine> LrcTapSession::stampedLines() const {
    QList<StampedLine> out;
    out.reserve(m_stamps.size());
    for (qsizetype i = 0; i < m_stamps.size(); ++i)
        out.append({m_stamps[i], m_table.text(i + 1)});
    return out;
}

LineView LrcTapSession::view() const {
    if (m_currentLine == 0) return {QString(), QString(), m_table.text(1)};
    return {m_table.text(m_currentLine - 1), m_table.text(m_currentLine), m_table.text(m_currentLine + 1)};
}

QString LrcTapSession::clock(double position) {
    m_displayed = LrcStamp::fromSeconds(roundedToUnit(std::max(0.0, position), 100));
    return lrcClockText(m_displayed);
}

LrcTapSession::StampResult LrcTapSession::stamp(double seconds) {
    StampResult r;
    // The press on the end marker stamps nothing and leaves the view where it was; the current
    // place stays on the last line, so that a line inserted afterwards goes in front of the
    // marker rather than behind it.
    if (lineTotal() <= stampedCount()) {
        m_completed = true;
        r.completed = true;
        return r;
    }
    const LrcStamp time = LrcStamp::fromSeconds(mark(seconds) / 1000.0);
    m_history.push(QStringLiteral("第 %1 句 %2").arg(m_currentLine + 1).arg(lrcClockText(time)), time);
    stampLine(time);
    r.written = journal().pending() == 0;
    return r;
}

void LrcTapSession::stampLine(const LrcStamp& time) {
    ++m_currentLine;
    m_stamps.append(time);
    QStringList record;
    appendStampLines(record, {time, m_table.text(m_currentLine)});
    m_stampFileLines += record;
    sink().append(record, 1);
}

void LrcTapSession::cutJournal() {
    // The journal drops them too: after a crash the dropped stamps must not come back. A failed
    // write leaves the journal behind, and the next stamp or 下一步 writes it whole.
    sink().replace(m_stampFileLines, 0);
}

void LrcTapSession::rewind(double position) {
    const LrcStamp now = LrcStamp::fromSeconds(position);
    qsizetype k = 0;
    while (k < m_stamps.size() && m_stamps[k] < now)
        ++k;
    m_stamps.resize(k);
    m_stampFileLines.resize(k * 4);
    m_currentLine = int(k);
    m_history.keepDone(k);
    cutJournal();
}

bool LrcTapSession::undo() {
    if (m_stamps.isEmpty()) return false;
    m_history.takeUndo();
    m_stamps.removeLast();
    m_stampFileLines.resize(m_stamps.size() * 4);
    m_currentLine = int(m_stamps.size());
    cutJournal();
    return true;
}

bool LrcTapSession::redo() {
    if (lineTotal() <= stampedCount() || !m_history.canRedo()) return false;
    stampLine(*m_history.takeRedo());
    return true;
}

Timing::Phase LrcTapSession::phase() const {
    if (!isMediaReady()) return isMediaLoading() ? Timing::Phase::Loading : Timing::Phase::Empty;
    return m_completed ? Timing::Phase::Complete : Timing::Phase::Ready;
}

Timing::Actions LrcTapSession::enabled() const {
    using Timing::Action;
    Timing::Actions a = Action::Insert | Action::DeleteNext;
    if (m_completed || m_finishOpen) a |= Action::Finish;
    if (phase() != Timing::Phase::Ready) return a;
    a |= Action::Next | Action::SeekBack | Action::SeekForward;
    if (stampedCount() > 0) a |= Action::Undo;
    if (m_history.canRedo() && stampedCount() < lineTotal()) a |= Action::Redo;
    return a;
}

Timing::Step LrcTapSession::stampStep(double seconds) {
    const StampResult r = stamp(seconds);
    Timing::Step s = answer(true);
    if (r.completed) {
        s.playback = Timing::Step::Playback::Stop;
        s.focus = Timing::Focus::Finish;
        s.message = {Timing::Message::Kind::Information, kLrcTapDone};
    } else if (!r.written && !m_warnedJournal) {
        // The stamps stay in memory, and the status line counts them; the box comes once.
        m_warnedJournal = true;
        s.message = {Timing::Message::Kind::Warning, kDiskWriteError};
    }
    return s;
}

Timing::Step LrcTapSession::handle(const Timing::Input& in) {
    using Timing::Action;
    if (in.action == Action::None || !enabled().testFlag(in.action)) return refuse();
    if (std::optional<Timing::Step> common = commonInput(in)) return *common;
    switch (in.action) {
        case Action::Next:
            return stampStep(in.seconds);
        default:
            return refuse();
    }
}

bool LrcTapSession::insertAfterCurrent(const QString& answer) {
    QString line;
    if (!insertedLineText(answer, &line)) return false;
    m_table.insertAt(m_currentLine + 1, line);
    // What redo would stamp next is no longer the line it was taken for.
    m_history.keepDone(m_history.done());
    return true;
}

bool LrcTapSession::canDeleteNext() const {
    return m_currentLine < lineTotal() && lineTotal() != 1;
}

QString LrcTapSession::deleteQuestion() const {
    return QStringLiteral("确定要删除下一行歌词？\n") + m_table.text(m_currentLine + 1);
}

void LrcTapSession::deleteNext() {
    if (!canDeleteNext()) return;
    m_table.removeAt(m_currentLine + 1);
    m_history.keepDone(m_history.done());
}
