#pragma once

#include <QFlags>
#include <QString>
#include <optional>

// What every timing session answers: the window does what a Step says, then refreshes every
// control from the session. Nothing about the work is ever read back from a widget.
namespace Timing {

// Where a session's work stands. A window shows it (captions, colours, which buttons) but never
// keeps it.
enum class Phase {
    Empty,     // nothing to time (no lines, no media yet)
    Loading,   // the media is loading; marks wait for it ("正在载入…")
    Ready,     // waiting for the next mark (a start, or a stamp in a one-mark window)
    Marked,    // a start is taken, its end is awaited
    Complete,  // every line is timed; the window saves or goes on
    Saved,     // the user's file is written and synced; closing asks nothing
};

// Where the window moves the keyboard focus after a step.
enum class Focus { None, Start, End, Text, NextLine, Finish };

// The inputs a timing window has. Hot keys, buttons, menu items and the strip's drags all become
// one of these; a window that lacks one simply never sends it.
enum class Action : quint32 {
    None = 0,
    MarkStart = 1u << 0,    // F9, 本句开始
    MarkEnd = 1u << 1,      // F10, 本句结束
    Next = 1u << 2,         // 下一句 / Space / Enter: the one-mark windows' stamp, or 本句完成
    Undo = 1u << 3,         // 撤销 / Backspace
    Redo = 1u << 4,         // 重做
    SeekBack = 1u << 5,     // 快退 (amount: seconds)
    SeekForward = 1u << 6,  // 快进 (amount: seconds)
    SpeedDown = 1u << 7,
    SpeedUp = 1u << 8,
    NudgeStart = 1u << 9,  // amount: signed seconds
    NudgeEnd = 1u << 10,   // amount: signed seconds
    DragStart = 1u << 11,  // the strip's start edge dropped at seconds
    DragEnd = 1u << 12,    // the strip's end edge dropped at seconds
    EditText = 1u << 13,   // text: the line's new text
    Insert = 1u << 14,     // text: the line to insert after the current one
    DeleteNext = 1u << 15,
    GoTo = 1u << 16,     // line: 1 … lineCount
    Restore = 1u << 17,  // 还原本句
    Finish = 1u << 18,   // 完成 / 下一步 / 全部调校完成
};
Q_DECLARE_FLAGS(Actions, Action)
Q_DECLARE_OPERATORS_FOR_FLAGS(Actions)

// One input, as the window collected it.
struct Input {
    Action action = Action::None;
    // The media time the input refers to, in seconds (for a mark: markTime() at the press; for
    // a drag: where the edge was dropped). Ignored by inputs that need none.
    double seconds = 0;
    // Nudge and seek steps in signed seconds.
    double amount = 0;
    // Where the media stands as the input is handled (the clock now), for inputs that seek
    // relative to it (SRT's end mark goes 2 s back from there).
    double position = 0;
    int line = 0;
    QString text = {};
};

// A message to show, and how.
struct Message {
    enum class Kind {
        None,
        Status,       // the status line only (no dialog)
        Information,  // a message box with 确定
        Warning,      // a warning box with 确定
    };
    Kind kind = Kind::None;
    QString text;
    bool isEmpty() const { return kind == Kind::None || text.isEmpty(); }
};

// The answer to every input.
struct Step {
    // Seek the player there (seconds, never below 0); nothing when the media stays.
    std::optional<double> seek;
    // What the player does after the seek.
    enum class Playback { Keep, Play, Pause, Stop };
    Playback playback = Playback::Keep;
    Focus focus = Focus::None;
    // What the window enables after this step (every button, key and menu item that sends the
    // action). The same as Session::enabled() at that moment.
    Actions enabled;
    Message message;
    // False when the input changed nothing (refused, or a mark that repeats what is there): the
    // window need not refresh anything.
    bool changed = false;
    // The input was refused (not enabled, out of range, not a time): message says why if the
    // user should hear of it.
    bool refused = false;
};

}  // namespace Timing
