#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "common/textfile.h"
#include "make/linelist.h"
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

// The tables of the LRC tap-timing window (FrmLrc_2): lines, stamps, the current line and the
// displayed time. The window feeds it position ticks and button presses and shows view().
class LrcTapSession {
  public:
    // stampFilePath: where "makelrc2.tmp" is rewritten at every stamp.
    explicit LrcTapSession(QString stampFilePath)
        : m_stampFile(std::move(stampFilePath), Journal::fixedRecords(4)) {}

    // Loading: Step 1's lines, blank runs folded (foldBlankLines).
    void load(const QStringList& step1Lines);
    // Resuming after a crash: the lines and the stamp journal's records as recovered. Stamping
    // goes on after the last stamp; false (nothing loaded) when the stamps do not parse. Without
    // lines, the stamps' own texts are the lines.
    bool restore(const QStringList& lines, const QStringList& stampFileLines);
    // Whether the stamp journal holds every stamp; when it does not (a write failed), rewrite()
    // tries again. 下一步 does not go on with a stale journal.
    bool journalInStep() const { return m_stampFile.inStep(); }
    bool rewriteJournal(QString* error = nullptr) { return m_stampFile.update(m_stampFileLines, error); }

    int lineTotal() const { return m_table.total(); }
    int stampedCount() const { return int(m_stamps.size()); }
    int currentLine() const { return m_currentLine; }
    const LineTable& table() const { return m_table; }
    const QList<LrcStamp>& stamps() const { return m_stamps; }
    // Lines 1 … stampedCount() with their stamps and current texts.
    QList<StampedLine> stampedLines() const;

    // Labels 1–3: lines currentLine − 1, currentLine, currentLine + 1.
    LineView view() const;

    // Position timer: position in seconds, −1 when the player has none. Returns LblNow's text;
    // −1 shows "00:00.00" and keeps the displayed time.
    QString tick(double position);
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
    // 撤销上一句: the last stamped line loses its stamp and is the next to stamp again; the
    // song is not moved. false when nothing is stamped.
    bool undo();

    // 快退5s, given the position read back after the seek: stamps not strictly earlier are
    // dropped and stamping goes on after the last one kept.
    void rewind(double position);

    // 在当前行后添加歌词 with the insert box's answer; false when nothing was inserted.
    bool insertAfterCurrent(const QString& answer);
    // 删除下一行歌词: refused when there is no next line or only one line.
    bool canDeleteNext() const;
    QString deleteQuestion() const;  // "确定要删除下一行歌词？" LF next line
    void deleteNext();

  private:
    MakeFiles::GrowingFile m_stampFile;
    // The stamp file's lines, kept in step with the stamps: a stamped line's text never changes
    // (lines are only inserted or deleted after the current one), so stamping appends and
    // rewinding truncates.
    QStringList m_stampFileLines;
    LineTable m_table;
    QList<LrcStamp> m_stamps;
    int m_currentLine = 0;
    LrcStamp m_displayed;
};
