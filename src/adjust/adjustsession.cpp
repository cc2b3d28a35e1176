#include "adjust/adjustsession.h"

#include <QLocale>
#include <cmath>

#include "adjust/adjustjournal.h"
#include "adjust/adjustmessages.h"

namespace Adjust {

using Timing::Action;
using Timing::Focus;
using Timing::Step;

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

QString caption(const char* what, int line) {
    return QString::fromUtf8(what).arg(line);
}

}  // namespace

bool AdjustSession::open(const QString& subtitlePath, QString* error) {
    m_doc.clear();
    m_current = m_previous = 0;
    m_finished = false;
    m_told.clear();
    m_readTexts.clear();
    m_history.clear();
    m_typing = false;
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
    if (m_doc.lineCount() == 0) return refuse();
    m_current = line >= 1 && line <= m_doc.lineCount() ? line : 1;
    m_previous = 0;
    Step step = showLine();
    step.seek = seekAt(m_workStart);
    return step;
}

void AdjustSession::setJournal(std::shared_ptr<AdjustJournal> journal) {
    m_journal = std::move(journal);
    if (!m_journal) {
        sink() = Timing::JournalSink();
        return;
    }
    AdjustJournal* j = m_journal.get();
    sink() = Timing::JournalSink(j->file(), [j] { j->discard(); });
    sink().adopt();  // the head is there already: changes go behind it
}

Timing::Phase AdjustSession::phase() const {
    if (m_current < 1) return Timing::Phase::Empty;
    if (m_finished) return Timing::Phase::Saved;
    if (isMediaLoading()) return Timing::Phase::Loading;
    return Timing::Phase::Ready;
}

Timing::Actions AdjustSession::enabled() const {
    if (m_current < 1) return {};
    Timing::Actions a = Action::NudgeStart | Action::NudgeEnd | Action::DragStart | Action::DragEnd |
                        Action::EditText | Action::Restore | Action::Finish;
    // A press while the video loads has no media time to take; after a failed load the text
    // can still be worked on, and records are taken as the player reports.
    if (m_recordEnabled && !isMediaLoading()) a |= Action::MarkStart | Action::MarkEnd;
    if (m_doc.lineCount() > 1) a |= Action::GoTo;
    if (m_history.canUndo()) a |= Action::Undo;
    if (m_history.canRedo()) a |= Action::Redo;
    return a;
}

Step AdjustSession::handle(const Timing::Input& in) {
    if (in.action == Action::None || !enabled().testFlag(in.action)) return refuse();
    switch (in.action) {
        case Action::MarkStart:
            return recordStart(in.seconds);
        case Action::MarkEnd:
            return recordEnd(in.seconds);
        case Action::NudgeStart:
            return nudgeStart(in.amount);
        case Action::NudgeEnd:
            return nudgeEnd(in.amount);
        case Action::DragStart:
            return moveStart(in.seconds);
        case Action::DragEnd:
            return moveEnd(in.seconds);
        case Action::EditText:
            return setText(in.text);
        case Action::GoTo:
            return goTo(in.line);
        case Action::Restore:
            return restore();
        case Action::Undo:
            return undo();
        case Action::Redo:
            return redo();
        default:
            return refuse();
    }
}

Step AdjustSession::tick(double seconds) {
    if (!m_autoRepeat || m_current < 1 || !(float(seconds) > m_workEnd)) return answer(false);
    return stepped(false, seekAt(m_workStart));
}

Step AdjustSession::stepped(bool changed, std::optional<double> seek, Focus focus) const {
    Step s = answer(changed);
    s.seek = seek;
    s.focus = focus;
    return s;
}

QString AdjustSession::lyricText() const {
    if (m_current < 1) return QString();
    QString text = m_workText;
    return text.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
}

QString AdjustSession::shownText(int line) const {
    if (line < 1 || line > m_doc.lineCount()) return {};
    QString text = line == m_current ? m_workText : m_doc.line(line).text;
    return text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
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
    // A record the disk refused stays with the journal, which writes it ahead of the next one;
    // notice() says how many wait.
    if (m_journal) m_journal->record(now, sink());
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
    m_typing = false;
    return playLine();
}

Step AdjustSession::playLine() const {
    if (m_autoRepeat) return stepped(true, seekAt(m_workStart));
    return stepped(true, seekAt(double(m_workStart) - 2), Focus::Start);
}

Step AdjustSession::changeLine(int line) {
    if (line < 1 || line > m_doc.lineCount() || line == m_current) return refuse();
    m_previous = m_current;
    m_current = line;
    return showLine();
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

AdjustSession::Work AdjustSession::work() const {
    return {m_workStart, m_workEnd, m_startBox, m_endBox, m_workText};
}

void AdjustSession::setWorkState(const Work& w) {
    m_workStart = w.start;
    m_workEnd = w.end;
    m_startBox = w.startBox;
    m_endBox = w.endBox;
    m_workText = w.text;
}

bool AdjustSession::change(const QString& caption, const std::function<void()>& make, bool typing) {
    if (m_current < 1) return false;
    const Work before = work();
    make();
    const Work after = work();
    if (after == before) return false;
    // A run of typing on one line is one step: each keystroke moves its end.
    Change* last = m_history.lastDone();
    if (typing && m_typing && last && last->line == m_current) {
        m_history.keepDone(m_history.done());
        last = m_history.lastDone();
        last->after = after;
    } else {
        m_history.push(caption, {m_current, before, after});
    }
    m_typing = typing;
    tellWork();
    return true;
}

Step AdjustSession::travel(bool back) {
    const std::optional<Change> c = back ? m_history.takeUndo() : m_history.takeRedo();
    if (!c) return refuse();
    m_typing = false;
    // A change of another line is made where it can be seen, and heard as it now stands.
    const bool elsewhere = c->line != m_current;
    if (elsewhere) changeLine(c->line);
    setWorkState(back ? c->before : c->after);
    tellWork();
    return elsewhere ? playLine() : answer(true);
}

Step AdjustSession::undo() {
    return travel(true);
}

Step AdjustSession::redo() {
    return travel(false);
}

Step AdjustSession::setText(const QString& typed) {
    const QString text = storedText(typed);
    const bool changed = change(
        caption("修改第 %1 条文字", m_current), [this, &text] { m_workText = text; }, true);
    return stepped(changed);
}

std::pair<double, double> AdjustSession::storedSpan(int line) const {
    const TimedLine& l = m_doc.line(line);
    return {storedSeconds(l.start), storedSeconds(l.end)};
}

Step AdjustSession::recordStart(double position) {
    const float at = fromPosition(double(mark(position)) / 1000);
    const bool changed = change(caption("记录第 %1 条起始", m_current),
                                [this, at] { setWork(m_workStart, m_startBox, storeSeconds(at)); });
    return stepped(changed, std::nullopt, Focus::End);
}

Step AdjustSession::recordEnd(double position) {
    const float at = fromPosition(double(mark(position)) / 1000);
    const bool changed = change(caption("记录第 %1 条终止", m_current),
                                [this, at] { setWork(m_workEnd, m_endBox, storeSeconds(at)); });
    return stepped(changed, std::nullopt, canGoDown() ? Focus::NextLine : Focus::None);
}

// A nudge and a drag move a time alike: with auto-repeat on, the player goes to hear the moved
// start, or the last two seconds before the moved end.
Step AdjustSession::setStart(float seconds, const QString& caption) {
    const bool changed =
        change(caption, [this, seconds] { setWork(m_workStart, m_startBox, storeSeconds(seconds)); });
    if (!m_autoRepeat) return stepped(changed);
    return stepped(changed, seekAt(m_workStart));
}

Step AdjustSession::setEnd(float seconds, const QString& caption) {
    const bool changed =
        change(caption, [this, seconds] { setWork(m_workEnd, m_endBox, storeSeconds(seconds)); });
    if (!m_autoRepeat || !(m_workEnd - m_workStart > 2)) return stepped(changed);
    return stepped(changed, seekAt(double(m_workEnd) - 2));
}

Step AdjustSession::nudgeStart(double step) {
    return setStart(nudged(m_workStart, step), caption("微调第 %1 条起始", m_current));
}

Step AdjustSession::nudgeEnd(double step) {
    return setEnd(nudged(m_workEnd, step), caption("微调第 %1 条终止", m_current));
}

Step AdjustSession::moveStart(double seconds) {
    return setStart(fromPosition(seconds), caption("拖动第 %1 条起始", m_current));
}

Step AdjustSession::moveEnd(double seconds) {
    return setEnd(fromPosition(seconds), caption("拖动第 %1 条终止", m_current));
}

Step AdjustSession::restore() {
    const bool changed = change(caption("还原第 %1 条", m_current), [this] {
        m_startBox = m_startText;
        m_endBox = m_endText;
        m_workStart = m_lineStart;
        m_workEnd = m_lineEnd;
        m_workText = m_doc.line(m_current).text;
    });
    return stepped(changed, seekAt(m_lineStart));
}

Step AdjustSession::setAutoRepeat(bool on) {
    m_autoRepeat = on;
    m_recordEnabled = !on;
    return answer(true);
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
    if (sink().saveThenDiscard([&](QString* why) { return writeSubtitle(m_doc, target, encoding, why); },
                               error)) {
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
