#pragma once

#include <QString>
#include <QStringList>

#include "common/textfile.h"

inline const QString kMusicText = QStringLiteral("( Music )");
inline const QString kLrcListenDoneQuestion = QStringLiteral("您确定全部歌词已同步完成了吗？");
inline const QString kLrcListenQuitQuestion = QStringLiteral("您确认要放弃同步歌词么？");

// The span a listen-and-make window repeats while the user types.
struct ListenSpan {
    double start = 0;  // 0 when Step 2 opens
    double end = 0;

    // Repeat timer: where to seek, or −1 to leave the position alone (the position is not past
    // the end of the span).
    double repeatTarget(double position) const { return position > end ? start : -1; }
};

// The tables of FrmLrcMake_2: the marked span, the finished LRC lines and the texts offered by
// the picker. The clock text is lrcClockText(position).
class LrcListenSession {
  public:
    const ListenSpan& span() const { return m_span; }
    // Finished lines "[time]text", "( Music )" lines included, in the order they were made.
    const QStringList& output() const { return m_output; }
    int outputCount() const { return int(m_output.size()); }
    // Every finished text, for the picker FrmLrcMake_2_Lyric.
    const QStringList& finishedTexts() const { return m_texts; }

    // 本句开始 at position. More than 10 s after the span's start, a "( Music )" line stamped
    // at position goes first (returns true). The span then starts at position.
    bool markStart(double position);
    // 本句结束.
    void markEnd(double position) { m_span.end = position; }
    // 本句完成 with TxtStart's text (the stamp as shown, maybe edited) and the words. Returns
    // where to seek: the end of the span, where the next line starts (restartAt).
    double finishLine(const QString& startText, const QString& lyric);
    // After the seek: the next span starts at the position read again.
    void restartAt(double position) { m_span.start = position; }
    // 撤销: the last finished line ("( Music )" lines too) is taken back, and the span starts
    // at its stamp again. false when no line is finished.
    bool undoLine();

    // Resuming after a crash: the finished lines as the journal "makelrc.tmp" kept them. The
    // next span starts at the last line's stamp, so that no "( Music )" line is made for the
    // time before it.
    void restore(const QStringList& output);

  private:
    ListenSpan m_span;
    QStringList m_output;
    QStringList m_texts;
};
