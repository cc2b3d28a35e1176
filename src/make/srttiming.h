#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "common/textfile.h"
#include "make/linelist.h"
#include "make/linetiming.h"
#include "make/makefiles.h"
#include "make/maketime.h"

// One SRT block: number, "start --> end", the text (one line per line of a multi-line text)
// and an empty line.
QStringList srtBlock(qint64 number, const SrtStamp& start, const SrtStamp& end, const QString& text);

struct SrtMarks {
    SrtStamp start;
    SrtStamp end;
};

// One mark as SrtTimingSession's history keeps it: a start or an end, and its time.
struct SrtMark {
    bool end = false;
    SrtStamp time;
};

inline const QString kSrtTimingDone = QStringLiteral("SRT字幕文件制作完成，请单击“完成”按钮以保存");
inline const QString kSrtCannotDelete = QStringLiteral("无法删除下一行字幕");
inline const QString kSrtInsertPrompt =
    QStringLiteral("请输入要在当前行后添加的字幕\n如需添加空行请输入“<BR>”");
inline const QString kSrtInsertTitle = QStringLiteral("请输入字幕");
inline const QString kSrtWriteError = QStringLiteral("SRT文件写入错误！");

// The SRT timing window's session (FrmSrt_2): lines, start and end marks, the line to be marked
// next and the displayed time. Marks belong to places, not to lines: inserting or deleting a line
// does not move them. Undo and redo go mark by mark.
//
// Inputs: MarkStart / MarkEnd (seconds: the mark; position: the media now), Undo, Redo,
// SeekBack / SeekForward (seconds: the media now, amount: how far). Ready while media is loaded;
// Marked between a start and its end; Complete after the last line's end.
class SrtTimingSession : public LineTimingSession<SrtMark> {
  public:
    // trace: the wizard's progress trace "makesrt2.tmp", which must outlive the session.
    explicit SrtTimingSession(Journal* trace) : LineTimingSession(Timing::Precision::Millisecond, trace, 1) {}
    // A session with a trace of its own at traceFilePath.
    explicit SrtTimingSession(QString traceFilePath)
        : LineTimingSession(Timing::Precision::Millisecond,
                            std::make_unique<Journal>(std::move(traceFilePath), Journal::fixedRecords(9)),
                            1) {}

    Timing::Step handle(const Timing::Input& input) override;
    Timing::Phase phase() const override;
    Timing::Actions enabled() const override;

    // Loading: Step 1's lines with blank runs folded; line 1 is to be marked.
    void load(const QStringList& step1Lines);
    // Resuming after a crash: the lines and the trace's records as recovered; marking goes on
    // after the last line in the trace. false (nothing loaded) when the trace does not parse.
    bool restore(const QStringList& lines, const QStringList& traceFileLines);

    // Lines counted as finished (both marks taken).
    int stampedCount() const { return m_stampedCount; }
    SrtMarks marks(int place) const;
    // Label2 is black between a start mark and its end mark.
    bool awaitingEnd() const { return m_awaitingEnd; }
    bool completed() const { return m_completed; }

    LineView view() const;

    // LblNow's text for the media time, rounded to the millisecond.
    QString clock(double position);
    const SrtStamp& displayedTime() const { return m_displayed; }

    // F9 / 本句开始F9, with the mark's time (Timing::markTime), rounded to the millisecond.
    void markStart(double seconds);
    // F10 / 本句结束F10, the same. Completed: that was the last line; the window saves next. Otherwise the
    // trace was rewritten (written tells whether that worked) and the window seeks to
    // twoSecondsBack(position).
    struct EndResult {
        bool completed = false;
        bool written = true;
    };
    EndResult markEnd(double seconds);
    // 撤销: takes the last mark away without moving the media. A start waiting for its end goes;
    // otherwise the last finished line is current again, its end gone and its start kept.
    // false when there is nothing to take back (no mark, or the work is complete). Redo gives
    // the mark back, at the same time.
    bool undo();
    bool redo();

    // 快退5s, given the position after the seek: every line that starts before it keeps its
    // marks, as many lines as lead without a break (k); the rest lose theirs, and marking goes
    // on with line k + 1.
    void rewind(double position);

    bool insertAfterCurrent(const QString& answer);
    // Refused when the next line is missing or one of the last two lines, or there is one line.
    bool canDeleteNext() const;
    QString deleteQuestion() const;  // "确定要删除下一行字幕？" LF next line
    void deleteNext();

    // 完成: one block per line 1 … lineTotal, marked or not (unmarked lines get 00:00:00,000).
    QStringList srtLines() const;
    // The trace's lines: nine per finished line (every line once the work is complete).
    QStringList traceLines() const;
    // Whether the trace holds every finished line; rewriteTrace() tries again after a failure.
    bool traceInStep() const { return journal().pending() == 0 && !m_traceStale; }
    bool rewriteTrace(QString* error = nullptr);

  protected:
    bool takeBack() override { return undo(); }
    bool doAgain() override { return redo(); }
    void rewindTo(double seconds) override { rewind(seconds); }

  private:
    using Mark = SrtMark;
    void applyStart(const SrtStamp& time);
    EndResult applyEnd(const SrtStamp& time);
    static QString caption(const Mark& m, int line);
    Timing::Step endStep(double seconds, double position);

    SrtMarks& marksAt(int place);
    // A change at place: the trace's copy of that place is stale when the trace holds it.
    void touch(int place) {
        if (place <= m_stampedCount) m_traceStale = true;
    }
    void appendTraceRecord(QStringList& out, int place) const;

    // The trace's lines as last written; extended by one record per end mark unless a change
    // touched a line it already holds.
    QStringList m_traceLines;
    bool m_traceStale = false;
    QList<SrtMarks> m_marks;  // place p at index p − 1, grown on demand
    int m_stampedCount = 0;
    bool m_awaitingEnd = false;
    bool m_completed = false;
    SrtStamp m_displayed;
};
