/*
 * Carries one load from request to answer: start tells the session and the window, then opens the
 * file, and the player's signals report the result to both.
 */
#include "make/ui/medialoading.h"

#include "make/makejournal.h"
#include "timing/session.h"
#include "uikit/services/mediaplayer.h"
#include "uikit/timing/waveformpanel.h"

MediaLoading::MediaLoading(MediaPlayer& player, Timing::Session& session, MakeJournal& journal,
                           WaveformPanel& wave, QObject* parent)
    : QObject(parent), m_player(player), m_session(session), m_journal(journal), m_wave(wave) {
    connect(&m_player, &MediaPlayer::mediaLoaded, this, [this](double duration) {
        m_loaded = m_asked;
        m_wave.open(m_loaded);
        m_journal.setMedia(m_loaded);
        const Timing::Step step = m_session.mediaReady(duration);
        if (onLoaded) onLoaded(step);
    });
    connect(&m_player, &MediaPlayer::loadFailed, this, [this] {
        const Timing::Step step = m_session.mediaFailed({});
        if (onFailed) onFailed(step);
    });
}

void MediaLoading::start(const QString& path) {
    // Must be set before open, because mediaLoaded may fire inside that call and its handler
    // copies m_asked into m_loaded.
    m_asked = path;
    const Timing::Step step = m_session.mediaLoading();
    if (onLoading) onLoading(step);
    m_player.open(path);
}
