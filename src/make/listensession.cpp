/*
 * Runs the shared part of a listen-and-make session: repeating the marked span and stepping
 * through the history of changes. Each change stores the boxes on both sides of it, so undo and
 * redo restore m_now whole, while dropLines() and addLines() of the subclass alter the work's
 * lines.
 */
#include "make/listensession.h"

Timing::Step ListenSession::tick(double seconds) {
    Timing::Step s = answer(false);
    // For a span from 10 to 12, a tick at 12.1 seeks back to 10, while one at exactly 12 does not.
    if (m_now.endMarked) s.seek = m_now.span.repeatTarget(seconds);
    return s;
}

Timing::Phase ListenSession::phase() const {
    if (!isMediaReady()) return isMediaLoading() ? Timing::Phase::Loading : Timing::Phase::Empty;
    return m_now.endMarked ? Timing::Phase::Marked : Timing::Phase::Ready;
}

void ListenSession::record(QString caption, const Boxes& before, QStringList lines, QStringList texts) {
    m_history.push(std::move(caption), Change{before, m_now, std::move(lines), std::move(texts)});
}

void ListenSession::recordResumed(const QList<QStringList>& pieces,
                                  const std::function<Boxes(qsizetype)>& before,
                                  const std::function<Boxes(qsizetype)>& after) {
    m_history.clear();
    const Boxes now = m_now;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // What the piece looks like in the history: its first line (a stamped LRC line, an SRT
        // block's number and time).
        const QStringList& piece = pieces[i];
        QString caption = piece.value(0);
        if (piece.size() > 1 && piece[1].contains(QStringLiteral("-->"))) caption += u' ' + piece[1];
        // record() takes the state after the change from m_now, so m_now is set for each piece in
        // turn and put back after the loop.
        m_now = i + 1 < pieces.size() ? after(i) : now;
        record(QStringLiteral("完成 ") + caption, before(i), piece);
    }
    m_now = now;
}

Timing::Step ListenSession::undoRedo(const Timing::Input& in) {
    const bool undo = in.action == Timing::Action::Undo;
    // This moves the history before the work is touched, which is why a refusal below has to take
    // the opposite step.
    const std::optional<Change> c = undo ? m_history.takeUndo() : m_history.takeRedo();
    if (!c) return refuse();
    QString why;
    if (!c->lines.isEmpty() && !(undo ? dropLines(*c, &why) : addLines(*c, &why))) {
        // The work and its file are as they were: so is the history.
        undo ? m_history.takeRedo() : m_history.takeUndo();
        return refuse(why);
    }
    m_now = undo ? c->before : c->after;
    return answer(true);
}
