#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "timing/history.h"
#include "timing/session.h"

// The span a listen-and-make window repeats while the user types.
struct ListenSpan {
    double start = 0;  // 0 when Step 2 opens
    double end = 0;

    // Repeat timer: where to seek; nothing while the position is not past the end of the span.
    std::optional<double> repeatTarget(double position) const {
        if (position > end) return start;
        return std::nullopt;
    }
    bool operator==(const ListenSpan&) const = default;
};

// What both listen-and-make sessions (LRC and SRT) share: the marked span and its two boxes, the
// repeat of a span whose end is marked, and undo and redo of every mark, nudge, cancel and
// finished line. Each change is recorded as the boxes before and after it and the lines it added
// to the work (a finished line, a "( Music )" line, an SRT block); taking it back drops those
// lines from the work and its file, doing it again adds them back.
class ListenSession : public Timing::Session {
  public:
    Timing::Step tick(double seconds) override;
    Timing::Phase phase() const override;
    int lineCount() const override { return 0; }  // lines are made as the media goes
    int currentLine() const override { return 0; }
    QStringList historyCaptions() const override { return m_history.captions(); }
    qsizetype historyDone() const override { return m_history.done(); }

    // TxtStart and TxtEnd as the user sees them.
    const QString& startBox() const { return m_now.startBox; }
    const QString& endBox() const { return m_now.endBox; }
    bool endMarked() const { return m_now.endMarked; }
    const ListenSpan& span() const { return m_now.span; }

  protected:
    ListenSession(Timing::Precision precision, QString zeroBox,
                  Timing::JournalSink journal = Timing::JournalSink())
        : Timing::Session(precision, std::move(journal)), m_zero(std::move(zeroBox)) {
        m_now.startBox = m_now.endBox = m_zero;
    }

    // Everything a change can alter besides the work's lines.
    struct Boxes {
        ListenSpan span;
        QString startBox;
        QString endBox;
        bool endMarked = false;
        qint64 number = 0;  // SRT: the blocks numbered so far
    };
    struct Change {
        Boxes before;
        Boxes after;
        QStringList lines;  // added to the work
        QStringList texts;  // how the session lists them, when that differs (the words as typed)
    };

    // Undo and Redo (the media stays where it is); a refusal of the disk keeps everything as it
    // was and says why.
    Timing::Step undoRedo(const Timing::Input& in);
    // After a change: the boxes before it, and the lines it added. An input that changed nothing
    // is not recorded.
    void record(QString caption, const Boxes& before, QStringList lines = {}, QStringList texts = {});
    // Work resumed from a file: each of its pieces (lines, blocks) one change that added it, so
    // undo can take them back. before(i) and after(i): the boxes around piece i; after the last
    // piece they are as they stand now.
    void recordResumed(const QList<QStringList>& pieces, const std::function<Boxes(qsizetype)>& before,
                       const std::function<Boxes(qsizetype)>& after);
    void forgetHistory() { m_history.clear(); }

    // Takes the change's lines off the end of the work, or adds them again, with its file; false
    // (and why) when the disk refused and nothing changed.
    virtual bool dropLines(const Change& change, QString* why) = 0;
    virtual bool addLines(const Change& change, QString* why) = 0;

    const QString& zeroBox() const { return m_zero; }
    bool hasUndo() const { return m_history.canUndo(); }
    bool hasRedo() const { return m_history.canRedo(); }

    Boxes m_now;

  private:
    Timing::History<Change> m_history;
    QString m_zero;
};
