#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "convert/syllablesplit.h"
#include "editor/editlines.h"
#include "timing/history.h"
#include "timing/session.h"

namespace Editor {

// What the window does after a session call: seek the player (seconds), show a message, and
// which rows to repaint (from firstRow on, count rows; count -1: every row after it too).
struct Step {
    std::optional<double> seek;
    QString message;
    bool refused = false;
    int firstRow = -1;
    int rowCount = 0;
    bool rowsMoved = false;  // lines were inserted or removed: the table reloads

    // A call that changes nothing, with why when the user should hear it.
    static Step refusal(const QString& why = {}) {
        Step s;
        s.refused = true;
        s.message = why;
        return s;
    }
};

// One change as the history and the journal keep it: rows [at, at + removed.size()) replaced by
// inserted, and where the selection and the syllable cursor were before and after.
struct Change {
    int at = 0;
    QList<Line> removed;
    QList<Line> inserted;
    int selectedBefore = 0, selectedAfter = 0;
    int cursorBefore = 0, cursorAfter = 0;
};

// The timing editor without a window: every line, the line selected, the syllable cursor of
// per-syllable tapping, undo and redo of every change with its caption. Each change goes to the
// journal as it is made (an undo as the change that takes it back), so that the journal replayed
// over its snapshot gives back the lines as they stand (editorjournal.h).
//
// The protocol's inputs (handle()) cover what every timing window has; the editor's own edits
// (split, join, syllables) are calls of their own that answer with the rows to repaint.
class EditorSession : public Timing::Session {
  public:
    explicit EditorSession(Timing::JournalSink journal = Timing::JournalSink());

    // Playback starts this long before the line (or syllable) chosen.
    static constexpr double kPrerollSeconds = 1.0;
    // The nudge steps of the adjustment, in milliseconds.
    static constexpr qint64 kNudgeSteps[] = {10, 50, 100, 500};

    void setLines(QList<Line> lines);
    const QList<Line>& lines() const { return m_lines; }
    // The journal starts over: its head names source, the snapshot holds the lines as they are.
    bool beginJournal(const QString& source, int changesBefore = 0, QString* error = nullptr);
    // write puts the user's file on the disk; only when it succeeded is the journal deleted.
    bool saveThenDiscard(const std::function<bool(QString* error)>& write, QString* error = nullptr) {
        return sink().saveThenDiscard(write, error);
    }
    // Nothing unsaved is left (or the user gave it up): the journal goes.
    void discardJournal() { sink().discard(); }

    // Timing::Session
    Timing::Step handle(const Timing::Input& input) override;
    Timing::Step tick(double seconds) override;
    Timing::Phase phase() const override;
    Timing::Actions enabled() const override;
    int lineCount() const override { return int(m_lines.size()); }
    int currentLine() const override { return m_lines.isEmpty() ? 0 : m_selected + 1; }
    QStringList historyCaptions() const override { return m_history.captions(); }
    qsizetype historyDone() const override { return m_history.done(); }

    // 0-based; 0 with no lines.
    int selected() const { return m_selected; }
    // Whether a saved state differs from the lines now.
    bool modified() const { return m_savedAt != m_history.done(); }
    void markSaved() { m_savedAt = m_history.done(); }
    // The lines are in no file as they stand (taken back from a journal, handed over in memory).
    void markUnsaved() { m_savedAt = -1; }

    using ChangeTold = std::function<void(const Change&)>;
    void setChangeTold(ChangeTold told) { m_told = std::move(told); }
    // Makes a change read back from a journal, without telling it again; false when it does not
    // fit the lines.
    bool replay(const Change& change);

    // Line timing.
    Step select(int row);
    Step markStart(double seconds);  // F9: the selected line starts now
    Step markEnd(double seconds);    // F10: it ends now; the next line is selected
    Step nudgeStart(qint64 ms);
    Step nudgeEnd(qint64 ms);
    // The whole selected line earlier (negative) or later, its syllables with it; held at 0.
    Step nudgeLine(qint64 ms);
    Step moveLine(int row, qint64 deltaMs);
    // A new edge of the line; its first or last syllable follows it (withEdges).
    Step setStart(int row, qint64 ms);
    Step setEnd(int row, qint64 ms);
    Step setText(int row, const QString& text);
    Step setTranslation(int row, const QString& text);
    Step insertAfter(int row, const QString& text = {});
    Step removeRows(int row, int count);
    Step splitAt(int row, qsizetype pos);
    Step joinWithNext(int row);

    Step undo();
    Step redo();
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }

    // Per-syllable tapping (逐字打轴) of the selected line.
    void setLatinSplit(LatinSplit split) { m_latin = split; }
    LatinSplit latinSplit() const { return m_latin; }
    // The next syllable a tap starts (0 … syllable count; the count once every one is started).
    int cursor() const { return m_cursor; }
    // Cuts the selected line into syllables when it has none (no undo step of its own: the
    // first tap carries it), puts the cursor on its first syllable and plays from before it.
    Step beginLine();
    // "This syllable starts now": the syllable at the cursor starts (the one before ends there
    // unless a gap already ended it), the cursor moves on. The first starts the line. Past the
    // last syllable a tap ends the line.
    Step tapSyllable(double seconds);
    // The syllable being sung ends now (a gap until the next tap).
    Step endSyllable(double seconds);
    // The line ends now: the syllable being sung and the line end, the next line is begun.
    Step endLine(double seconds);
    // The syllable at the cursor and the one after it become one; split cuts the syllable at the
    // cursor after its first character (its time shared in proportion).
    Step mergeAtCursor();
    Step splitAtCursor();
    // A boundary dragged on the waveform: syllable k of row starts at ms and the one before it
    // ends there (they share it), held between their other edges.
    Step moveBoundary(int row, int k, qint64 ms);
    // Where playing syllable k of the selected line starts and stops, in seconds.
    std::pair<double, double> syllableSpan(int k) const;
    // The selected line's syllables: its own, or the pieces its text is cut into (untimed).
    QList<Syllable> syllablesOf(int row) const;

    // 逐字打轴: the stamp keys time the selected line's syllables instead of the whole line.
    void setKaraoke(bool on) { m_karaoke = on; }
    bool karaoke() const { return m_karaoke; }
    // A stamp key at seconds. Line timing: MarkStart / MarkEnd re-mark the selected line's start
    // / end (the end moves on to the next line), Next is not used. 逐字打轴: MarkStart = this
    // syllable starts now, MarkEnd = the syllable being sung ends (a gap), Next = the line ends
    // and the next one begins (played from before it when repeating).
    Step stamp(Timing::Action action, double seconds);
    // Moves the syllable cursor by delta syllables (held to 0 … syllable count): to tap a
    // syllable again, or to merge or split another.
    Step moveCursor(int delta);

    // Whether the frame timer sends playback back to the selected line's start (repeat).
    void setRepeat(bool on) { m_repeat = on; }
    bool repeat() const { return m_repeat; }
    // The frame timer, with the media time: a repeated line seeks back once it has been passed.
    Step repeatTick(double seconds) const;

    unsigned problems(int row) const { return problemsOf(m_lines, row); }

  private:
    Step apply(Change change, const QString& caption);
    void tell(const Change& c);
    Step refuseMark() const;
    Step replaceLine(int row, const Line& line, const QString& caption, int selectAfter = -1,
                     int cursorAfter = -1);
    void doChange(const Change& c, bool forward);
    static Step seekTo(double seconds);

    QList<Line> m_lines;
    int m_selected = 0;
    int m_cursor = 0;
    bool m_repeat = false;
    bool m_karaoke = false;
    LatinSplit m_latin = LatinSplit::PerWord;
    Timing::History<Change> m_history;
    qsizetype m_savedAt = 0;
    ChangeTold m_told;
};

// The change that takes c back.
Change inverse(const Change& c);
// Makes c on lines; false, with lines untouched, when the rows it replaces are not there as it
// says.
bool applyChange(QList<Line>& lines, const Change& c);

}  // namespace Editor
