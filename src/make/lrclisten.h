#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "common/textfile.h"
#include "timing/session.h"

inline const QString kMusicText = QStringLiteral("( Music )");
inline const QString kLrcListenDoneQuestion = QStringLiteral("您确定全部歌词已同步完成了吗？");
inline const QString kLrcListenQuitQuestion = QStringLiteral("您确认要放弃同步歌词么？");

// The span a listen-and-make window repeats while the user types.
struct ListenSpan {
    double start = 0;  // 0 when Step 2 opens
    double end = 0;

    // Repeat timer: where to seek; nothing while the position is not past the end of the span.
    std::optional<double> repeatTarget(double position) const {
        if (position > end) return start;
        return std::nullopt;
    }
};

// The session of FrmLrcMake_2: the marked span, the start and end boxes, the finished LRC lines
// and the texts offered by the picker. The clock text is lrcClockText(position).
//
// Inputs: MarkStart / MarkEnd (seconds: the mark) while waiting for a span; Next (text: the words)
// finishes the line with the start box's text, whether or not its end is marked (Enter in the
// words box does that); Undo takes back a marked end, else the last finished line. Marked while
// both ends are marked: the span repeats (tick) until the line is finished.
class LrcListenSession : public Timing::Session {
  public:
    // lines: the journal "makelrc.tmp" of finished lines (one a record), which must outlive the
    // session; nullptr keeps none.
    explicit LrcListenSession(Journal* lines = nullptr)
        : Timing::Session(Timing::Precision::Centisecond, Timing::JournalSink(lines)) {}

    Timing::Step handle(const Timing::Input& input) override;
    // The marked span repeats: past its end, back to its start.
    Timing::Step tick(double seconds) override;
    Timing::Phase phase() const override;
    Timing::Actions enabled() const override;
    int lineCount() const override { return 0; }  // lines are made as the song goes
    int currentLine() const override { return 0; }
    // The finished lines, oldest first; undo takes them back one by one.
    QStringList historyCaptions() const override { return m_output; }
    qsizetype historyDone() const override { return m_output.size(); }

    // TxtStart and TxtEnd as the user sees them. The start box may be edited by hand: the line
    // is finished with what it says.
    const QString& startBox() const { return m_startBox; }
    const QString& endBox() const { return m_endBox; }
    void setStartBox(const QString& text) { m_startBox = text; }
    bool endMarked() const { return m_endMarked; }
    // Whether the journal holds every finished line; rewriteJournal() tries again after a
    // refusal (下一步 does not go on without).
    bool journalInStep() const { return journal().pending() == 0; }
    bool rewriteJournal(QString* error = nullptr) { return sink().replace(m_output, 0, error); }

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

  protected:
    bool takeBack() override;

  private:
    // The finished lines into the journal; the box about a refusal comes once.
    void tellJournal(Timing::Step& step, bool appended);

    ListenSpan m_span;
    QString m_startBox = lrcZero();
    QString m_endBox = lrcZero();
    bool m_endMarked = false;
    bool m_warnedJournal = false;
    static QString lrcZero() { return QStringLiteral("00:00.00"); }
    QStringList m_output;
    QStringList m_texts;
};
