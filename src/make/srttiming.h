#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "common/textfile.h"
#include "make/linelist.h"
#include "make/makefiles.h"
#include "make/maketime.h"

// One SRT block: number, "start --> end", the text (one line per line of a multi-line text)
// and an empty line.
QStringList srtBlock(qint64 number, const SrtStamp& start, const SrtStamp& end, const QString& text);

struct SrtMarks {
    SrtStamp start;
    SrtStamp end;
};

inline const QString kSrtTimingDone = QStringLiteral("SRT字幕文件制作完成，请单击“完成”按钮以保存");
inline const QString kSrtCannotDelete = QStringLiteral("无法删除下一行字幕");
inline const QString kSrtInsertPrompt =
    QStringLiteral("请输入要在当前行后添加的字幕\n如需添加空行请输入“<BR>”");
inline const QString kSrtInsertTitle = QStringLiteral("请输入字幕");
inline const QString kSrtWriteError = QStringLiteral("SRT文件写入错误！");

// The tables of the SRT timing window (FrmSrt_2): lines, start and end marks, the line to be
// marked next and the displayed time. Marks belong to places, not to lines: inserting or
// deleting a line does not move them.
class SrtTimingSession {
  public:
    // traceFilePath: the progress trace "makesrt2.tmp", rewritten after every end mark.
    explicit SrtTimingSession(QString traceFilePath)
        : m_trace(std::move(traceFilePath), Journal::fixedRecords(9)) {}

    // Loading: Step 1's lines with blank runs folded; line 1 is to be marked.
    void load(const QStringList& step1Lines);
    // Resuming after a crash: the lines and the trace's records as recovered; marking goes on
    // after the last line in the trace. false (nothing loaded) when the trace does not parse.
    bool restore(const QStringList& lines, const QStringList& traceFileLines);

    int lineTotal() const { return m_table.total(); }
    int currentLine() const { return m_currentLine; }
    // Lines counted as finished (both marks taken).
    int stampedCount() const { return m_stampedCount; }
    const LineTable& table() const { return m_table; }
    SrtMarks marks(int place) const;
    // Label2 is black between a start mark and its end mark.
    bool awaitingEnd() const { return m_awaitingEnd; }
    bool completed() const { return m_completed; }

    LineView view() const;

    // Position timer: LblNow's text; −1 shows "00:00:00.000" and keeps the displayed time.
    QString tick(double position);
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
    // false when there is nothing to take back (no mark, or the work is complete).
    bool undo();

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
    bool traceInStep() const { return m_trace.inStep() && !m_traceStale; }
    bool rewriteTrace(QString* error = nullptr);

  private:
    SrtMarks& marksAt(int place);
    // A change at place: the trace's copy of that place is stale when the trace holds it.
    void touch(int place) {
        if (place <= m_stampedCount) m_traceStale = true;
    }
    void appendTraceRecord(QStringList& out, int place) const;

    MakeFiles::GrowingFile m_trace;
    // The trace's lines as last written; extended by one record per end mark unless a change
    // touched a line it already holds.
    QStringList m_traceLines;
    bool m_traceStale = false;
    LineTable m_table;
    QList<SrtMarks> m_marks;  // place p at index p − 1, grown on demand
    int m_currentLine = 1;
    int m_stampedCount = 0;
    bool m_awaitingEnd = false;
    bool m_completed = false;
    SrtStamp m_displayed;
};
