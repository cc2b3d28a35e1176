#pragma once

#include <QString>
#include <QStringList>

#include "common/textfile.h"
#include "make/listensession.h"

inline const QString kMusicText = QStringLiteral("( Music )");
inline const QString kLrcListenDoneQuestion = QStringLiteral("您确定全部歌词已同步完成了吗？");
inline const QString kLrcListenQuitQuestion = QStringLiteral("您确认要放弃同步歌词么？");

// The session of FrmLrcMake_2: the marked span, the start and end boxes, the finished LRC lines
// and the texts offered by the picker. The clock text is lrcClockText(position).
//
// Inputs: MarkStart / MarkEnd (seconds: the mark) while waiting for a span; Next (text: the words)
// finishes the line with the start box's text, whether or not its end is marked (Enter in the
// words box does that); Undo and Redo go change by change (a mark, a finished line). Marked while
// the end is marked: the span repeats (tick) until the line is finished.
class LrcListenSession : public ListenSession {
  public:
    // lines: the journal "makelrc.tmp" of finished lines (one a record), which must outlive the
    // session; nullptr keeps none.
    explicit LrcListenSession(Journal* lines = nullptr)
        : ListenSession(Timing::Precision::Centisecond, QStringLiteral("00:00.00"),
                        Timing::JournalSink(lines)) {}

    Timing::Step handle(const Timing::Input& input) override;
    Timing::Actions enabled() const override;

    // The start box may be edited by hand: the line is finished with what it says.
    void setStartBox(const QString& text) { m_now.startBox = text; }
    // Whether the journal holds every finished line; rewriteJournal() tries again after a
    // refusal (下一步 does not go on without).
    bool journalInStep() const { return journal().pending() == 0; }
    bool rewriteJournal(QString* error = nullptr) { return sink().replace(m_output, 0, error); }

    // Finished lines "[time]text", "( Music )" lines included, in the order they were made.
    const QStringList& output() const { return m_output; }
    int outputCount() const { return int(m_output.size()); }
    // Every finished text, for the picker FrmLrcMake_2_Lyric.
    const QStringList& finishedTexts() const { return m_texts; }

    // 本句开始 at position. More than 10 s after the span's start, a "( Music )" line stamped
    // at position goes first (returns true). The span then starts at position.
    bool markStart(double position);
    // 本句结束.
    void markEnd(double position) { m_now.span.end = position; }
    // 本句完成 with TxtStart's text (the stamp as shown, maybe edited) and the words. Returns
    // where to seek: the end of the span, where the next line starts (restartAt).
    double finishLine(const QString& startText, const QString& lyric);
    // After the seek: the next span starts at the position read again.
    void restartAt(double position) { m_now.span.start = position; }

    // Resuming after a crash: the finished lines as the journal "makelrc.tmp" kept them. The
    // next span starts at the last line's stamp, so that no "( Music )" line is made for the
    // time before it; undo takes them back one by one, each time starting the span at the stamp
    // of the line taken back.
    void restore(const QStringList& output);

  protected:
    bool dropLines(const Change& change, QString* why) override;
    bool addLines(const Change& change, QString* why) override;

  private:
    // The finished lines into the journal; the box about a refusal comes once.
    void tellJournal(Timing::Step& step, bool appended);
    void appendLine(const QString& line, const QString& text);

    bool m_warnedJournal = false;
    QStringList m_output;
    QStringList m_texts;
};
