#include "adjust/adjustsession.h"

#include <QLocale>
#include <cmath>

#include "adjust/adjustmessages.h"

namespace Adjust {

namespace {

std::optional<double> seekAt(double seconds) {
    return seconds > 0 ? seconds : 0.0;
}

float fromPosition(double position) {
    return position > 0 ? float(position) : 0.0f;
}

// A line's text keeps a break as the two characters "\n"; the box has real ones.
QString storedText(QString typed) {
    return typed.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(u'\r', u'\n')
        .replace(u'\n', QStringLiteral("\\n"));
}

}  // namespace

bool AdjustSession::open(const QString& subtitlePath, QString* error) {
    m_doc.clear();
    m_current = m_previous = 0;
    m_finished = false;
    m_told.clear();
    m_readTexts.clear();
    QString message;
    if (!readSubtitle(m_doc, subtitlePath, &message) || m_doc.lineCount() == 0) {
        // Every line before 0:00: say so rather than call the file empty.
        if (message.isEmpty() && m_doc.droppedBeforeZero > 0)
            message = Text::kEmptySubtitle + u'\n' + settledNotice();
        m_doc.clear();
        if (error) *error = message.isEmpty() ? Text::kEmptySubtitle : message;
        return false;
    }
    m_readTexts.reserve(m_doc.lineCount());
    for (int i = 1; i <= m_doc.lineCount(); ++i)
        m_readTexts.append(m_doc.line(i).text);
    return true;
}

Step AdjustSession::start(int line) {
    if (m_doc.lineCount() == 0) return {};
    m_current = line >= 1 && line <= m_doc.lineCount() ? line : 1;
    m_previous = 0;
    Step step = showLine();
    step.seek = seekAt(m_workStart);
    return step;
}

QString AdjustSession::lyricText() const {
    if (m_current < 1) return QString();
    QString text = m_workText;
    return text.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
}

bool AdjustSession::setText(const QString& typed) {
    const QString text = storedText(typed);
    if (m_current < 1 || text == m_workText) return false;
    if (!m_typing) {
        remember();
        m_typing = true;
    }
    m_workText = text;
    tellWork();
    return true;
}

LineTimes AdjustSession::timesOf(int line, const TimeCode& start, const TimeCode& end,
                                 const QString& text) const {
    LineTimes t{line, start, end, std::nullopt};
    if (text != m_readTexts.value(line - 1)) t.text = text;
    return t;
}

LineTimes AdjustSession::storedTimes(int line) const {
    const TimedLine& l = m_doc.line(line);
    return timesOf(line, l.start, l.end, l.text);
}

void AdjustSession::storeText(int line, const QString& text) {
    TimedLine& l = m_doc.line(line);
    if (l.text == text) return;
    l.text = text;
    // The pieces of a karaoke line no longer make up the text typed in their place: it is timed
    // as a whole.
    l.syllables.clear();
}

QString AdjustSession::counterText() const {
    return QStringLiteral("第 ") + QString::number(m_current) + QStringLiteral(" 条 / 共 ") +
           QString::number(m_doc.lineCount()) + QStringLiteral(" 条");
}

bool AdjustSession::replay(const LineTimes& times) {
    if (times.line < 1 || times.line > m_doc.lineCount() || !times.start.normalised() ||
        times.start.min < 0 || !times.end.normalised() || times.end.min < 0)
        return false;
    TimedLine& line = m_doc.line(times.line);
    line.start = times.start;
    line.end = times.end;
    storeText(times.line, times.text.value_or(m_readTexts.value(times.line - 1)));
    return true;
}

void AdjustSession::tell(const LineTimes& now) {
    const auto told = m_told.constFind(now.line);
    const LineTimes before = told != m_told.cend() ? *told : storedTimes(now.line);
    if (before == now) return;
    m_told.insert(now.line, now);
    if (m_timesTold) m_timesTold(now);
}

void AdjustSession::tellWork() {
    if (m_current >= 1)
        tell(timesOf(m_current, storeSeconds(m_workStart), storeSeconds(m_workEnd), m_workText));
}

Step AdjustSession::showLine() {
    if (m_previous != 0) {
        const LineTimes left =
            timesOf(m_previous, storeSeconds(m_workStart), storeSeconds(m_workEnd), m_workText);
        tell(left);  // before storing: a line never told is compared with its stored times
        m_doc.line(m_previous).start = left.start;
        m_doc.line(m_previous).end = left.end;
        storeText(m_previous, m_workText);
    }
    const TimedLine& shown = m_doc.line(m_current);
    m_lineStart = storedSeconds(shown.start);
    m_lineEnd = storedSeconds(shown.end);
    // An end stored before its start cannot be played to: work with a second-long line.
    if (m_lineStart > m_lineEnd) m_lineEnd = m_lineStart + 1.0f;
    m_startText = m_startBox = formatStored(shown.start);
    m_endText = m_endBox = formatStored(shown.end);
    m_workStart = m_lineStart;
    m_workEnd = m_lineEnd;
    m_workText = shown.text;
    m_undo.clear();
    m_typing = false;
    if (m_autoRepeat) return {seekAt(m_workStart), Focus::None};
    return {seekAt(double(m_workStart) - 2), Focus::RecordStart};
}

Step AdjustSession::changeLine(int line) {
    if (line < 1 || line > m_doc.lineCount() || line == m_current) return {};
    m_previous = m_current;
    m_current = line;
    return showLine();
}

Step AdjustSession::goUp() {
    return changeLine(m_current - 1);
}

Step AdjustSession::goDown() {
    return changeLine(m_current + 1);
}

Step AdjustSession::goTo(int line) {
    return changeLine(line);
}

JumpRequest AdjustSession::parseJump(const QString& answer) const {
    const QString text = answer.trimmed();
    if (text.isEmpty()) return {JumpRequest::Stay, 0};
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) return {JumpRequest::AskAgain, 0};
    const double whole = std::trunc(value);
    if (whole == m_current) return {JumpRequest::Stay, 0};
    if (whole < 1 || whole > m_doc.lineCount()) return {JumpRequest::AskAgain, 0};
    return {JumpRequest::Go, int(whole)};
}

// A working time is held at the whole millisecond that leaving the line stores (rounded, as
// storing rounds), and its box shows that millisecond: a float such as 5.23 - 0.01 = 5.2199998
// would otherwise show as 05.219 (display cuts off) while 05.220 is stored.
void AdjustSession::setWork(float& work, QString& box, const TimeCode& time) {
    work = storedSeconds(time);
    box = formatStored(time);
}

void AdjustSession::remember() {
    m_undo.append({m_workStart, m_workEnd, m_startBox, m_endBox, m_workText});
    m_typing = false;
}

bool AdjustSession::undo() {
    if (m_undo.isEmpty()) return false;
    const Work w = m_undo.takeLast();
    m_workStart = w.start;
    m_workEnd = w.end;
    m_startBox = w.startBox;
    m_endBox = w.endBox;
    m_workText = w.text;
    m_typing = false;
    tellWork();
    return true;
}

std::pair<double, double> AdjustSession::storedSpan(int line) const {
    const TimedLine& l = m_doc.line(line);
    return {storedSeconds(l.start), storedSeconds(l.end)};
}

Step AdjustSession::recordStart(double position) {
    remember();
    setWork(m_workStart, m_startBox, storeSeconds(fromPosition(position)));
    tellWork();
    return {std::nullopt, Focus::RecordEnd};
}

Step AdjustSession::recordEnd(double position) {
    remember();
    setWork(m_workEnd, m_endBox, storeSeconds(fromPosition(position)));
    tellWork();
    return {std::nullopt, canGoDown() ? Focus::NextLine : Focus::None};
}

Step AdjustSession::hotkeyTick(bool f9Down, bool f10Down, double position) {
    Step step;
    if (!m_recordEnabled || m_current < 1) return step;
    if (f9Down) step = recordStart(position);
    if (f10Down) step = recordEnd(position);
    return step;
}

// A nudge and a drag move a time alike: with auto-repeat on, the player goes to hear the moved
// start, or the last two seconds before the moved end.
Step AdjustSession::setStart(float seconds) {
    remember();
    setWork(m_workStart, m_startBox, storeSeconds(seconds));
    tellWork();
    if (!m_autoRepeat) return {};
    return {seekAt(m_workStart), Focus::None};
}

Step AdjustSession::setEnd(float seconds) {
    remember();
    setWork(m_workEnd, m_endBox, storeSeconds(seconds));
    tellWork();
    if (!m_autoRepeat || !(m_workEnd - m_workStart > 2)) return {};
    return {seekAt(double(m_workEnd) - 2), Focus::None};
}

Step AdjustSession::nudgeStart(double step) {
    return setStart(nudged(m_workStart, step));
}

Step AdjustSession::nudgeEnd(double step) {
    return setEnd(nudged(m_workEnd, step));
}

Step AdjustSession::moveStart(double seconds) {
    return setStart(fromPosition(seconds));
}

Step AdjustSession::moveEnd(double seconds) {
    return setEnd(fromPosition(seconds));
}

Step AdjustSession::restore() {
    remember();
    m_startBox = m_startText;
    m_endBox = m_endText;
    m_workStart = m_lineStart;
    m_workEnd = m_lineEnd;
    m_workText = m_doc.line(m_current).text;
    tellWork();
    return {seekAt(m_lineStart), Focus::None};
}

void AdjustSession::setAutoRepeat(bool on) {
    m_autoRepeat = on;
    m_recordEnabled = !on;
}

Step AdjustSession::autoRepeatTick(double position) const {
    if (!m_autoRepeat || m_current < 1 || !(float(position) > m_workEnd)) return {};
    return {seekAt(m_workStart), Focus::None};
}

bool AdjustSession::save(const QString& target, TextFile::OutputEncoding encoding,
                         const std::function<OverlapChoice()>& ask, QString* error, QList<int>* clamped) {
    if (m_current >= 1) {
        m_previous = m_current;
        showLine();
    }
    // The overlap pass moves stored times of lines anywhere in the file: each moved line is told.
    std::vector<LineTimes> before;
    before.reserve(m_doc.lineCount());
    for (int i = 1; i <= m_doc.lineCount(); ++i)
        before.push_back(storedTimes(i));
    resolveOverlaps(m_doc, ask, clamped);
    for (const LineTimes& was : before) {
        const LineTimes now = storedTimes(was.line);
        if (now == was) continue;
        m_told.insert(was.line, m_told.value(was.line, was));  // compared with the time before the pass
        tell(now);
    }
    if (writeSubtitle(m_doc, target, encoding, error)) {
        m_finished = true;
        return true;
    }
    // The overlap pass may have moved the shown line: work on from what is stored now.
    if (m_current >= 1) {
        m_previous = 0;
        showLine();
    }
    return false;
}

}  // namespace Adjust
