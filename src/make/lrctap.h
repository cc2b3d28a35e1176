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

// One stamped line: its start and its text.
struct StampedLine {
    LrcStamp time;
    QString text;
    bool operator==(const StampedLine& o) const { return time == o.time && text == o.text; }
};

// The stamp hand-over file "makelrc2.tmp": four lines per stamped line (minutes, seconds,
// centiseconds, text). LrcTapSession keeps it up to date.
struct LrcStampFile {
    bool ok = false;
    QString error;
    QList<StampedLine> lines;
};
// Numbers may have blanks around them; a number line without a number, or a record cut short,
// makes the file unreadable.
LrcStampFile readLrcStampFile(const QString& path);
// The same from the file's lines.
LrcStampFile parseLrcStampLines(const QStringList& lines);

inline const QString kLrcTapDone = QStringLiteral("LRC歌词文件同步制作完成，请进入下一步");
inline const QString kLrcNothingStamped = QStringLiteral("您还未同步任何歌词！");
inline const QString kLrcCannotDelete = QStringLiteral("无法删除下一行歌词");
inline const QString kLrcInsertPrompt =
    QStringLiteral("请输入要在当前行后添加的歌词\n如需添加空行请输入“<BR>”");
inline const QString kLrcInsertTitle = QStringLiteral("请输入歌词");

// The LRC tap-timing window's session (FrmLrc_2): lines, stamps, the current line and the
// displayed time. Each stamp goes into the stamp journal at once; undo and redo go stamp by stamp.
//
// Inputs: Next (stamp at seconds), Undo, Redo, SeekBack / SeekForward (seconds: where the media
// stands, amount: how far). Ready while a song is loaded and the end marker is not reached; a
// stamp on the end marker completes the work (the song stops, 下一步 opens).
class LrcTapSession : public LineTimingSession<LrcStamp> {
  public:
    // stamps: the wizard's stamp journal "makelrc2.tmp", which must outlive the session.
    explicit LrcTapSession(Journal* stamps) : LineTimingSession(Timing::Precision::Centisecond, stamps, 0) {}
    // A session with a stamp journal of its own at stampFilePath.
    explicit LrcTapSession(QString stampFilePath)
        : LineTimingSession(Timing::Precision::Centisecond,
                            std::make_unique<Journal>(std::move(stampFilePath), Journal::fixedRecords(4)),
                            0) {}

    Timing::Step handle(const Timing::Input& input) override;
    Timing::Phase phase() const override;
    Timing::Actions enabled() const override;

    // Loading: Step 1's lines, blank runs folded (foldBlankLines).
    void load(const QStringList& step1Lines);
    // Resuming after a crash: the lines and the stamp journal's records as recovered. Stamping
    // goes on after the last stamp; false (nothing loaded) when the stamps do not parse. Without
    // lines, the stamps' own texts are the lines.
    bool restore(const QStringList& lines, const QStringList& stampFileLines);
    // Whether the stamp journal holds every stamp; when it does not (a write failed),
    // rewriteJournal() tries again. 下一步 does not go on with a stale journal.
    bool journalInStep() const { return journal().pending() == 0; }
    bool rewriteJournal(QString* error = nullptr) { return sink().replace(m_stampFileLines, 0, error); }

    int stampedCount() const { return int(m_stamps.size()); }
    const QList<LrcStamp>& stamps() const { return m_stamps; }
    // Lines 1 … stampedCount() with their stamps and current texts.
    QList<StampedLine> stampedLines() const;

    // Labels 1–3: lines currentLine − 1, currentLine, currentLine + 1.
    LineView view() const;

    // LblNow's text for the media time, rounded to the centisecond; a time before the start
    // reads as the start.
    QString clock(double position);
    const LrcStamp& displayedTime() const { return m_displayed; }

    // 下一句 with the mark's time (the media time at the press, Timing::markTime), rounded to the
    // centisecond. Completed: the press was on the end marker, nothing was stamped. Otherwise
    // the next line got the time and the stamp file was rewritten (written tells whether that
    // worked; the stamp counts either way).
    struct StampResult {
        bool completed = false;
        bool written = true;
    };
    StampResult stamp(double seconds);
    // The end marker was stamped: the work is complete until a line is inserted.
    bool completed() const { return m_completed; }
    // 撤销上一句: the last stamped line loses its stamp and is the next to stamp again; the
    // song is not moved. false when nothing is stamped. Redo gives it back.
    bool undo();
    bool redo();

    // 快退5s, given the position read back after the seek: stamps not strictly earlier are
    // dropped and stamping goes on after the last one kept.
    void rewind(double position);

    // 在当前行后添加歌词 with the insert box's answer; false when nothing was inserted.
    bool insertAfterCurrent(const QString& answer);
    // 删除下一行歌词: refused when there is no next line or only one line.
    bool canDeleteNext() const;
    QString deleteQuestion() const;  // "确定要删除下一行歌词？" LF next line
    void deleteNext();

  protected:
    bool takeBack() override { return undo(); }
    bool doAgain() override { return redo(); }
    void rewindTo(double seconds) override { rewind(seconds); }

  private:
    Timing::Step stampStep(double seconds);
    void stampLine(const LrcStamp& time);
    // The journal after stamps were taken away: written whole.
    void cutJournal();

    // m_history: one entry per stamp, its time, so that redo gives the same stamp back.
    bool m_completed = false;
    // Resumed with every line stamped: 下一步 is open at once.
    bool m_finishOpen = false;
    bool m_warnedJournal = false;
    // The stamp file's lines, kept in step with the stamps: a stamped line's text never changes
    // (lines are only inserted or deleted after the current one), so stamping appends and
    // rewinding truncates.
    QStringList m_stampFileLines;
    QList<LrcStamp> m_stamps;
    LrcStamp m_displayed;
};
