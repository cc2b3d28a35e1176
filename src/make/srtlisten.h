#pragma once

#include <QString>
#include <QStringList>

#include "common/textfile.h"
#include "make/listensession.h"
#include "make/srttiming.h"
#include "timing/session.h"

class SrtWorkFile;

inline const QString kProgressFormatError = QStringLiteral("进度文件格式错误！");
inline const QString kProgressSaved = QStringLiteral("进度文件保存成功！");
inline const QString kSrtWorkFileMissing = QStringLiteral("找不到字幕工作文件（srt.tmp），无法保存！");
inline const QString kSubtitleInfo = QStringLiteral("# Subtitle Info");

// The session of FrmSrtMake_2: the marked span, the start and end boxes, the number of blocks
// finished and the blocks themselves, as the work file "srt.tmp" holds them. Marks and nudges
// never go below 0. The clock text is formatSeconds(position).
//
// Inputs: MarkStart / MarkEnd (seconds: the mark) while waiting for a span; Next (text: the
// subtitle) once both ends are marked; Restore (取消本句) starts the span again; NudgeStart /
// NudgeEnd (amount: signed seconds); Undo and Redo go change by change (a mark, a nudge, a cancel,
// a block). Marked while the span repeats (tick). A block is in the work file before it counts:
// when the disk refuses it (finishing it, or taking it back, or giving it again), everything stays
// as it was for another try.
class SrtListenSession : public ListenSession {
  public:
    // work: the work file the blocks go into (must outlive the session); nullptr keeps none.
    explicit SrtListenSession(SrtWorkFile* work = nullptr)
        : ListenSession(Timing::Precision::Millisecond, QStringLiteral("00:00:00.000")), m_work(work) {}

    Timing::Step handle(const Timing::Input& input) override;
    Timing::Actions enabled() const override;

    // The blocks finished, as the work file holds them.
    const QStringList& blocks() const { return m_blocks; }
    // Resuming from the work file or a progress file: the blocks it held, the number they reach
    // and where the next span starts. Undo takes the blocks back one by one.
    void resume(const QStringList& blocks, qint64 blockNumber, double position);

    qint64 blockNumber() const { return m_now.number; }
    // Resuming: the saved block number, and the span starting at the saved position.
    void resumeAt(qint64 blockNumber, double position);

    // F9 / 本句开始 F9.
    void markStart(double position) { m_now.span.start = std::max(0.0, position); }
    // F10 / 本句结束F10. A position of exactly 0 means the media played to its end: the span
    // ends at duration. Returns TxtEnd's text when it must show the span's end (that case),
    // else a null string (TxtEnd shows the clock's text).
    QString markEnd(double position, double duration);

    // 本句完成: the next block (blockNumber() goes up by one). Returns its lines; the window
    // appends them to the work file, then seeks to span().end and calls restartAt.
    QStringList finishBlock(const QString& text);
    // After 本句完成 or 取消本句: the next span starts at the position read again.
    void restartAt(double position) { m_now.span.start = std::max(0.0, position); }

    // The eight nudges (delta in seconds, −1, −0.1, +0.1, +1). Each returns where to seek:
    // the new start, or twoSecondsBack(new end).
    double nudgeStart(double delta);
    double nudgeEnd(double delta);

  protected:
    bool dropLines(const Change& change, QString* why) override;
    bool addLines(const Change& change, QString* why) override;

  private:
    Timing::Step finish(const QString& text);
    // Marking again, the next span beginning at at (where the player is sent).
    void restart(double at);

    SrtWorkFile* m_work;
    QStringList m_blocks;
};

// The work file "srt.tmp", a crash journal: the finished blocks, UTF-8, CR LF. Every block is on
// the disk (synced) as soon as it is finished; a block cut short by a crash is left out when the
// file is read back.
class SrtWorkFile {
  public:
    explicit SrtWorkFile(QString path);
    const QString& path() const { return m_journal.path(); }

    // Creates the file with these lines (replacing an older one).
    TextFile::WriteResult create(const QStringList& lines = {}) const;
    // Appends lines and flushes them; false (with error) when the disk refused.
    bool append(const QStringList& lines, QString* error = nullptr) const;
    // Missing file: ok = false.
    struct Read {
        bool ok = false;
        QString error;
        QStringList lines;
    };
    Read read() const;
    // Step 3's 完成: the blocks into the chosen SRT file in the output encoding, synced (file and
    // folder); only then is the work file deleted. Empty on success, else the message to show:
    // kSrtWorkFileMissing or kSrtWriteError; nothing is lost either way.
    QString saveAs(const QString& target, TextFile::OutputEncoding encoding) const;

  private:
    mutable Journal m_journal;
};

// Where the last of these SRT blocks ends, in seconds ("HH:MM:SS,mmm" after "-->" in its time
// line); 0 when there is none. Work resumed from the journal goes on from there.
double lastBlockEnd(const QStringList& blocks);
// The start and end of the last of these blocks; 0 and 0 when there is none.
ListenSpan lastBlockSpan(const QStringList& blocks);

// The progress file (.hb) of the SRT listen-and-make wizard.
struct SrtProgress {
    int kind = 2;
    QString mediaPath;
    qint64 blockNumber = 0;
    double position = 0;
    QStringList workLines;  // the work file, unchanged
};

// " 2", media path, 0, block number, position, "", "# Subtitle Info", then the work lines.
QStringList progressFileLines(const SrtProgress& progress);
// In the chosen output encoding, CR LF, replaced atomically.
TextFile::WriteResult writeProgressFile(const QString& path, const SrtProgress& progress,
                                        TextFile::OutputEncoding encoding);

struct ProgressRead {
    enum Status { Resume, KindOne, FormatError };
    Status status = FormatError;
    SrtProgress progress;
    QString lastSubtitleLine;  // the last work line that is not empty
    QString message;           // kProgressFormatError with FormatError
};
// Items 1 and 3–7 are comma-or-line-end fields with blanks dropped; item 2 is the whole line,
// so a path with a comma in it survives. Kind 1 loads nothing and says nothing; any other kind,
// a wrong item 7, a file cut short or one that cannot be read is a format error.
ProgressRead readProgressFile(const QString& path);

// "进度读取完成！", a line break (LF: what a Qt message box breaks at), "读入的最后一行字幕是：" + the
// remembered line.
QString progressLoadedMessage(const ProgressRead& read);
