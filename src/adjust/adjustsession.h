#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "adjust/adjustfiles.h"
#include "adjust/adjusttime.h"
#include "common/textfile.h"
#include "timing/history.h"
#include "timing/session.h"

namespace Adjust {

class AdjustJournal;

// A line's times as they stand now: for the line shown its working times, for any other line
// what is stored. Whole milliseconds. text: the line's text when it is no longer the one read
// (breaks inside it as the two characters "\n"); unset while it is.
struct LineTimes {
    int line = 0;
    TimeCode start, end;
    std::optional<QString> text = std::nullopt;
    bool operator==(const LineTimes&) const = default;
};

// An answer typed into the jump box.
struct JumpRequest {
    enum Kind { Stay, Go, AskAgain } kind = Stay;
    int line = 0;
};

// The adjustment of one subtitle, without a window: the document, the line shown, its working
// and stored times, the texts of the start and end boxes, auto-repeat, undo and redo, the crash
// journal and the save pass.
//
// Inputs (handle()): MarkStart / MarkEnd (seconds: the mark, already where the window snapped
// it), NudgeStart / NudgeEnd (amount: signed seconds), DragStart / DragEnd (seconds: where the
// edge was dropped), EditText (text: the box's text, LF or CR LF between its lines), GoTo (line),
// Restore (还原本句), Undo, Redo. tick() is the auto-repeat. Every change of a line is one step
// of the history, whichever line it was made on; undoing or redoing one on another line shows
// that line first.
class AdjustSession : public Timing::Session {
  public:
    // The six playback rates (0.5x … 4x) and the four nudge steps in seconds: a "-" button
    // passes -step, a "+" button +step.
    static constexpr std::array<double, 6> kRates = {0.5, 0.6, 0.8, 1, 2, 4};
    static constexpr std::array<double, 4> kNudgeSteps = {0.01, 0.05, 0.1, 0.5};

    AdjustSession() : Timing::Session(Timing::Precision::Millisecond) {}

    // Reads the subtitle (SSA by its last three letters, else SRT). False with the reader's
    // message, or Text::kEmptySubtitle for a subtitle without a line; the session is then empty.
    bool open(const QString& subtitlePath, QString* error);
    // What the user is told about lines before 0:00 that open() moved to 0:00 or dropped; empty
    // when there were none.
    QString settledNotice() const { return negativeTimesNotice(m_doc.movedToZero, m_doc.droppedBeforeZero); }
    // Shows line (1 … lineCount; line 1 when out of range) and returns where to seek before
    // playing.
    Timing::Step start(int line = 1);

    // Where every change of a line's times or text goes as it is made (records, nudges, drags,
    // typing, 还原本句, undo and redo, the times a line keeps when it is left, the overlap pass): one
    // record per change, synced; a change that brings a line back to what was last written is
    // written too, one that changes nothing is not. The journal must hold its head already
    // (begin() or adopt()); it is deleted only once save() has written the subtitle.
    void setJournal(std::shared_ptr<AdjustJournal> journal);
    // Before start(): stores times written by an earlier session. False, with nothing changed,
    // for a line the subtitle does not have or a time that is not one.
    bool replay(const LineTimes& times);

    Timing::Step handle(const Timing::Input& input) override;
    // The auto-repeat: past the working end, back to the working start.
    Timing::Step tick(double seconds) override;
    Timing::Phase phase() const override;
    Timing::Actions enabled() const override;
    int lineCount() const override { return m_doc.lineCount(); }
    int currentLine() const override { return m_current; }
    QStringList historyCaptions() const override { return m_history.captions(); }
    qsizetype historyDone() const override { return m_history.done(); }

    // The shown line's working text with CR LF between its lines (for TxtLyric).
    QString lyricText() const;
    // "第 <current> 条 / 共 <count> 条"
    QString counterText() const;
    bool canGoUp() const { return m_current > 1; }
    bool canGoDown() const { return m_current < m_doc.lineCount(); }
    // The texts of TxtStart and TxtEnd.
    const QString& startBox() const { return m_startBox; }
    const QString& endBox() const { return m_endBox; }
    float workStart() const { return m_workStart; }
    float workEnd() const { return m_workEnd; }
    float lineStart() const { return m_lineStart; }
    float lineEnd() const { return m_lineEnd; }
    bool autoRepeat() const { return m_autoRepeat; }
    // CmdStart / CmdEnd (and F9 / F10) allowed by auto-repeat (the media may still hold them).
    bool recordEnabled() const { return m_recordEnabled; }
    // Saved: closing asks nothing.
    bool finished() const { return m_finished; }
    const AdjustDocument& document() const { return m_doc; }
    // The text of line (1 … lineCount) as the picture shows it: the shown line's working text,
    // any other line's stored one, with real line breaks.
    QString shownText(int line) const;

    // Line changes store the working times of the line left, then show the new line.
    Timing::Step goUp() { return goTo(m_current - 1); }
    Timing::Step goDown() { return goTo(m_current + 1); }
    Timing::Step goTo(int line);
    // Empty (or cancelled): Stay; a number whose whole part is a line other than the one
    // shown: Go; the line shown: Stay; anything else: AskAgain.
    JumpRequest parseJump(const QString& answer) const;

    // position: the player's position in seconds (below 0 records 0), rounded to the millisecond
    // as storing rounds. Working times stay at whole milliseconds: the boxes show exactly what
    // leaving the line stores.
    Timing::Step recordStart(double position);
    Timing::Step recordEnd(double position);
    // step in seconds, signed, rounded to the millisecond. Results below 0 are held at 0.
    Timing::Step nudgeStart(double step);
    Timing::Step nudgeEnd(double step);
    // A dragged edge on the waveform: the working start (end) set to seconds, rounded to the
    // millisecond, held at 0; it seeks as the nudges do.
    Timing::Step moveStart(double seconds);
    Timing::Step moveEnd(double seconds);
    // Text typed into TxtLyric (LF or CR LF between its lines): the shown line's working text,
    // kept as its times are. A run of typing is one step for undo.
    Timing::Step setText(const QString& typed);
    // 还原本句: the working times and text of the shown line back to what was stored.
    Timing::Step restore();
    // Takes back the last change done, or does the last one undone again. The media stays where
    // it is for a change of the shown line; one of another line shows that line first (and seeks
    // as a line change does).
    Timing::Step undo();
    Timing::Step redo();
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // The stored times of line (1 … lineCount) in seconds: lines other than the shown one, as the
    // waveform shades them.
    std::pair<double, double> storedSpan(int line) const;

    // ChkAuto: turning it on disables recording, off enables it (both are enabled at start).
    Timing::Step setAutoRepeat(bool on);

    // 全部调校完成: stores the shown line, resolves overlaps (ask is called at most once, with
    // Text::kOverlapQuestion), writes target in the given encoding and syncs it; only then is the
    // journal deleted. On failure returns false with the writer's message and keeps every
    // adjustment and the journal; the shown line is refreshed from what was stored. clamped: the
    // lines the overlap pass had to end at their start.
    bool save(const QString& target, TextFile::OutputEncoding encoding,
              const std::function<OverlapChoice()>& ask, QString* error, QList<int>* clamped = nullptr);

  private:
    // The working times, their boxes and the text of the shown line: what a change alters and
    // undo brings back.
    struct Work {
        float start = 0, end = 0;
        QString startBox, endBox;
        QString text;
        bool operator==(const Work&) const = default;
    };
    struct Change {
        int line = 0;
        Work before, after;
    };
    Work work() const;
    void setWorkState(const Work& w);
    // Makes change on the shown line as one step of the history (or, for typing, part of the
    // run of typing going on); false when it changed nothing.
    bool change(const QString& caption, const std::function<void()>& make, bool typing = false);
    Timing::Step changeLine(int line);
    Timing::Step travel(bool back);
    Timing::Step setStart(float seconds, const QString& caption);
    Timing::Step setEnd(float seconds, const QString& caption);
    Timing::Step showLine();
    // Where a line shown is played from: its start with auto-repeat, else two seconds before.
    Timing::Step playLine() const;
    Timing::Step stepped(bool changed, std::optional<double> seek = std::nullopt,
                         Timing::Focus focus = Timing::Focus::None) const;
    // Writes the working times of the line shown when they differ from what was written last
    // (or, for a line never written, from what is stored).
    void tellWork();
    void tell(const LineTimes& now);
    static void setWork(float& work, QString& box, const TimeCode& time);
    // What is told of line with these times and this text.
    LineTimes timesOf(int line, const TimeCode& start, const TimeCode& end, const QString& text) const;
    LineTimes storedTimes(int line) const;
    void storeText(int line, const QString& text);

    AdjustDocument m_doc;
    int m_current = 0;
    int m_previous = 0;
    float m_workStart = 0;
    float m_workEnd = 0;
    float m_lineStart = 0;
    float m_lineEnd = 0;
    QString m_startText = QStringLiteral("00:00:00.000");
    QString m_endText = m_startText;
    QString m_startBox = m_startText;
    QString m_endBox = m_startText;
    bool m_autoRepeat = true;
    bool m_recordEnabled = true;
    bool m_finished = false;
    QString m_workText;
    // The texts as read, to tell an edited line from one that was not (or was typed back).
    QStringList m_readTexts;
    Timing::History<Change> m_history;
    bool m_typing = false;  // the last step done is a run of typing the next keystroke extends
    std::shared_ptr<AdjustJournal> m_journal;
    QHash<int, LineTimes> m_told;
};

}  // namespace Adjust
