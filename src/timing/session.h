#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "timing/journalsink.h"
#include "timing/marks.h"
#include "timing/step.h"

namespace Timing {

inline const QString kLoadingMedia = QStringLiteral("正在载入…");

// The protocol every timing window's session follows (LRC and SRT typing and listen-and-make,
// the adjustment, the display, the timing editor, syllable tapping). The session holds the phase,
// the lines and their marks, undo and redo, and its journal; the window turns presses, clicks
// and drags into an Input, does what the returned Step says, and refreshes from the session.
//
// Times in and out are seconds of media time; marks are rounded with roundMark() at
// precision() inside the session, never in the window.
class Session {
  public:
    explicit Session(Precision precision, JournalSink journal = JournalSink())
        : m_precision(precision), m_journal(std::move(journal)) {}
    virtual ~Session() = default;
    // Sessions move (a test builds one and hands it on) but are never copied: undo keeps change
    // records, not copies.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    Session(Session&&) = default;
    Session& operator=(Session&&) = default;

    // Every input of the window. An input that is not enabled() is refused (Step::refused) and
    // changes nothing.
    virtual Step handle(const Input& input) = 0;
    // The window's frame timer, with the media time shown: what follows from the media having
    // moved (a repeated span seeks back, a line is passed). Changes nothing by itself.
    virtual Step tick(double seconds) {
        Q_UNUSED(seconds);
        return answer(false);
    }

    virtual Phase phase() const = 0;
    // What can be done now (buttons, keys, menu items).
    virtual Actions enabled() const = 0;
    virtual int lineCount() const = 0;
    // The line the next mark goes to (1 … lineCount; 0 with no lines).
    virtual int currentLine() const = 0;

    // The media: until mediaReady() the session takes no mark. A window loads its media through
    // the player's events: mediaLoading() when it starts, mediaReady() once the media plays (and
    // its length, 0 while unknown), mediaFailed() when it cannot.
    virtual Step mediaLoading() {
        m_media = Media::Loading;
        return answer(true);
    }
    virtual Step mediaReady(double duration) {
        m_media = Media::Ready;
        m_duration = duration;
        return answer(true);
    }
    virtual Step mediaFailed(const QString& message) {
        m_media = Media::None;
        Step s = answer(true);
        if (!message.isEmpty()) s.message = {Message::Kind::Warning, message};
        return s;
    }
    bool isMediaReady() const { return m_media == Media::Ready; }
    bool isMediaLoading() const { return m_media == Media::Loading; }
    double duration() const { return m_duration; }

    // Undo and redo: every mark, nudge, drag, split or edit is one step, listed oldest first;
    // the first historyDone() of them are done.
    virtual QStringList historyCaptions() const = 0;
    virtual qsizetype historyDone() const = 0;

    Precision precision() const { return m_precision; }
    const JournalSink& journal() const { return m_journal; }
    // The notice a status line carries after the keys: "N 个标记尚未写入磁盘" while the journal
    // is behind, "正在载入…" while the media loads; empty otherwise.
    QString notice() const {
        if (m_journal.pending() > 0) return m_journal.pendingText();
        if (phase() == Phase::Loading) return kLoadingMedia;
        return {};
    }

  protected:
    // A Step with enabled() filled in.
    Step answer(bool changed) const {
        Step s;
        s.enabled = enabled();
        s.changed = changed;
        return s;
    }
    Step refuse(const QString& why = {}) const {
        Step s = answer(false);
        s.refused = true;
        if (!why.isEmpty()) s.message = {Message::Kind::Warning, why};
        return s;
    }
    qint64 mark(double seconds) const { return roundMark(seconds, m_precision); }
    // SeekBack / SeekForward: amount from where the media is (seconds), never before the start.
    static double seekTarget(const Input& in) {
        const double by = in.action == Action::SeekBack ? -in.amount : in.amount;
        return std::max(0.0, in.seconds + by);
    }
    Step seekTo(double seconds, bool changed) const {
        Step s = answer(changed);
        s.seek = std::max(0.0, seconds);
        return s;
    }
    // The inputs every marking session answers alike, once handle() has checked they are
    // enabled: Undo and Redo (the media stays where it is), SeekBack (the marks from the target on
    // are dropped, then the seek; the target rather than a read-back, because right after a seek a
    // player may still report the old place) and SeekForward. Nothing for any other input.
    std::optional<Step> commonInput(const Input& in) {
        switch (in.action) {
            case Action::Undo:
                return answer(takeBack());
            case Action::Redo:
                return answer(doAgain());
            case Action::SeekBack: {
                const double target = seekTarget(in);
                rewindTo(target);
                return seekTo(target, true);
            }
            case Action::SeekForward:
                return seekTo(seekTarget(in), false);
            default:
                return std::nullopt;
        }
    }
    // What commonInput() calls: take back the last change, do the last undone one again, drop
    // the marks at and after seconds.
    virtual bool takeBack() { return false; }
    virtual bool doAgain() { return false; }
    virtual void rewindTo(double seconds) { Q_UNUSED(seconds); }
    JournalSink& sink() { return m_journal; }

  private:
    Precision m_precision;
    JournalSink m_journal;
    enum class Media { None, Loading, Ready };
    Media m_media = Media::None;
    double m_duration = 0;
};

}  // namespace Timing
