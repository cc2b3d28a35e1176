#include "make/lrctap.h"

#include "common/numbers.h"
#include "make/makefiles.h"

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
    m_currentLine = int(m_stamps.size());
    m_stampFile.adopt(stampFileLines);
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

QString LrcTapSession::tick(double position) {
    if (position == -1) return QStringLiteral("00:00.00");
    m_displayed = LrcStamp::fromSeconds(roundedToUnit(position, 100));
    return lrcClockText(m_displayed);
}

LrcTapSession::StampResult LrcTapSession::stamp(double seconds) {
    StampResult r;
    // The press on the end marker stamps nothing and leaves the view where it was; the current
    // place stays on the last line, so that a line inserted afterwards goes in front of the
    // marker rather than behind it.
    if (lineTotal() <= stampedCount()) {
        r.completed = true;
        return r;
    }
    ++m_currentLine;
    const LrcStamp time = LrcStamp::fromSeconds(roundedToUnit(seconds, 100));
    m_stamps.append(time);
    appendStampLines(m_stampFileLines, {time, m_table.text(m_currentLine)});
    r.written = m_stampFile.update(m_stampFileLines);
    return r;
}

void LrcTapSession::rewind(double position) {
    const LrcStamp now = LrcStamp::fromSeconds(position);
    qsizetype k = 0;
    while (k < m_stamps.size() && m_stamps[k] < now)
        ++k;
    m_stamps.resize(k);
    m_stampFileLines.resize(k * 4);
    m_currentLine = int(k);
    // The journal drops them too: after a crash the dropped stamps must not come back. A failed
    // write leaves the journal out of step, and the next stamp or 下一步 writes it whole.
    m_stampFile.update(m_stampFileLines);
}

bool LrcTapSession::undo() {
    if (m_stamps.isEmpty()) return false;
    m_stamps.removeLast();
    // Like a rewind.
    m_stampFileLines.resize(m_stamps.size() * 4);
    m_currentLine = int(m_stamps.size());
    m_stampFile.update(m_stampFileLines);
    return true;
}

bool LrcTapSession::insertAfterCurrent(const QString& answer) {
    QString line;
    if (!insertedLineText(answer, &line)) return false;
    m_table.insertAt(m_currentLine + 1, line);
    return true;
}

bool LrcTapSession::canDeleteNext() const {
    return m_currentLine < lineTotal() && lineTotal() != 1;
}

QString LrcTapSession::deleteQuestion() const {
    return QStringLiteral("确定要删除下一行歌词？\n") + m_table.text(m_currentLine + 1);
}

void LrcTapSession::deleteNext() {
    if (canDeleteNext()) m_table.removeAt(m_currentLine + 1);
}
