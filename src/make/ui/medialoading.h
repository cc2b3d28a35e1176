#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "timing/step.h"

class MakeJournal;
class MediaPlayer;
class WaveformPanel;
namespace Timing {
class Session;
}

// How a making window loads its song or video: through the player's events, never waiting for
// them. The session hears of each stage (loading, ready, failed); only a file that plays goes
// into the wizard's media journal and the waveform.
class MediaLoading : public QObject {
    Q_OBJECT
  public:
    MediaLoading(MediaPlayer& player, Timing::Session& session, MakeJournal& journal, WaveformPanel& wave,
                 QObject* parent);

    // Starts loading path: onLoading gets the session's answer first (the window shows
    // "正在载入…"), and the player's answer may follow before start returns. The window then
    // asks for the state it wants (stop, pause, a seek); the player keeps it for the loaded file.
    void start(const QString& path);
    // The file that loaded last; empty before.
    const QString& loaded() const { return m_loaded; }
    // The file asked for last.
    const QString& asked() const { return m_asked; }

    // The session's answers as the load starts, once the file plays, and after it failed (the
    // session then has no media). Set by the window.
    std::function<void(const Timing::Step&)> onLoading;
    std::function<void(const Timing::Step&)> onLoaded;
    std::function<void(const Timing::Step&)> onFailed;

  private:
    MediaPlayer& m_player;
    Timing::Session& m_session;
    MakeJournal& m_journal;
    WaveformPanel& m_wave;
    QString m_asked;
    QString m_loaded;
};
