#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "adjust/adjustfiles.h"
#include "adjust/adjusttime.h"
#include "common/textfile.h"

namespace Adjust {

// Where the window moves the keyboard focus after a step.
enum class Focus { None, RecordStart, RecordEnd, NextLine };

// What the window does after a session call: seek the player (seconds, never below 0) and
// move the focus. Everything else it shows is read back from the session.
struct Step {
    std::optional<double> seek;
    Focus focus = Focus::None;
};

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
// and stored times, the texts of the start and end boxes, auto-repeat and the save pass.
class AdjustSession {
  public:
    // The six playback rates (0.5x … 4x) and the four nudge steps in seconds: a "-" button
    // passes -step, a "+" button +step.
    static constexpr std::array<double, 6> kRates = {0.5, 0.6, 0.8, 1, 2, 4};
    static constexpr std::array<double, 4> kNudgeSteps = {0.01, 0.05, 0.1, 0.5};

    // Reads the subtitle (SSA by its last three letters, else SRT). False with the reader's
    // message, or Text::kEmptySubtitle for a subtitle without a line; the session is then empty.
    bool open(const QString& subtitlePath, QString* error);
    // What the user is told about lines before 0:00 that open() moved to 0:00 or dropped; empty
    // when there were none.
    QString settledNotice() const { return negativeTimesNotice(m_doc.movedToZero, m_doc.droppedBeforeZero); }
    // Shows line (1 … lineCount; line 1 when out of range) and returns where to seek before
    // playing.
    Step start(int line = 1);

    // Told each time a line's times or text change, whatever changed them (records, nudges, drags,
    // typing, 还原本句, undo, the times a line keeps when it is left, the overlap pass); a change that
    // brings a line back to what was last told is told too, one that changes nothing is not.
    // Setting these times on the freshly read subtitle (replay) gives back every line's times.
    using TimesTold = std::function<void(const LineTimes&)>;
    void setTimesTold(TimesTold told) { m_timesTold = std::move(told); }
    // Before start(): stores times told by an earlier session. False, with nothing changed, for
    // a line the subtitle does not have or a time that is not one.
    bool replay(const LineTimes& times);

    int lineCount() const { return m_doc.lineCount(); }
    int currentLine() const { return m_current; }
    // The shown line's working text with CR LF between its lines (for TxtLyric).
    QString lyricText() const;
    // Text typed into TxtLyric (LF or CR LF between its lines): the shown line's working text,
    // kept as its times are. A run of typing is one step for undo. False when nothing changed.
    bool setText(const QString& typed);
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
    // CmdStart / CmdEnd (and F9 / F10) enabled.
    bool recordEnabled() const { return m_recordEnabled; }
    // Saved: closing asks nothing.
    bool finished() const { return m_finished; }
    const AdjustDocument& document() const { return m_doc; }

    // Line changes store the working times of the line left, then show the new line.
    Step goUp();
    Step goDown();
    Step goTo(int line);
    // Empty (or cancelled): Stay; a number whose whole part is a line other than the one
    // shown: Go; the line shown: Stay; anything else: AskAgain.
    JumpRequest parseJump(const QString& answer) const;

    // position: the player's position in seconds (below 0 records 0), rounded to the millisecond
    // as storing rounds. Working times stay at whole milliseconds: the boxes show exactly what
    // leaving the line stores.
    Step recordStart(double position);
    Step recordEnd(double position);
    // Timer_Hotkey: F9 then F10, each only while the record buttons are enabled.
    Step hotkeyTick(bool f9Down, bool f10Down, double position);
    // step in seconds, signed, rounded to the millisecond. Results below 0 are held at 0.
    Step nudgeStart(double step);
    Step nudgeEnd(double step);
    // A dragged edge on the waveform: the working start (end) set to seconds, rounded to the
    // millisecond, held at 0; it seeks as the nudges do.
    Step moveStart(double seconds);
    Step moveEnd(double seconds);
    // 还原本句: the working times and text of the shown line back to what was stored.
    Step restore();
    // Takes back the last change of the shown line's working times or text (a record, a nudge, a
    // drag, a run of typing, 还原本句); repeatable back to the times the line was shown with. Nothing plays
    // elsewhere for it. False when there is nothing to take back; a line change forgets the changes.
    bool undo();
    bool canUndo() const { return !m_undo.isEmpty(); }
    // The stored times of line (1 … lineCount) in seconds: lines other than the shown one, as the
    // waveform shades them.
    std::pair<double, double> storedSpan(int line) const;

    // ChkAuto: turning it on disables recording, off enables it (both are enabled at start).
    void setAutoRepeat(bool on);
    // Timer2: past the working end, back to the working start.
    Step autoRepeatTick(double position) const;

    // 全部调校完成: stores the shown line, resolves overlaps (ask is called at most once, with
    // Text::kOverlapQuestion), writes target in the given encoding. On failure returns false
    // with the writer's message and keeps every adjustment; the shown line is refreshed from
    // what was stored. clamped: the lines the overlap pass had to end at their start.
    bool save(const QString& target, TextFile::OutputEncoding encoding,
              const std::function<OverlapChoice()>& ask, QString* error, QList<int>* clamped = nullptr);

  private:
    // The working times and their boxes, as undo brings them back.
    struct Work {
        float start, end;
        QString startBox, endBox;
        QString text;
    };
    Step changeLine(int line);
    Step setStart(float seconds);
    Step setEnd(float seconds);
    void remember();
    Step showLine();
    // Tells the working times of the line shown, or now, when they differ from what was told
    // last (or, for a line never told, from what is stored).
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
    bool m_typing = false;  // the last undo step is a run of typing still going on
    QList<Work> m_undo;
    TimesTold m_timesTold;
    QHash<int, LineTimes> m_told;
};

}  // namespace Adjust
