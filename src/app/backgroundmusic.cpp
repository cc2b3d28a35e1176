/*
 * Plays music by creating one FrmMusic window on demand and deleting it to stop; the QPointer
 * turns null on deletion, so repeated unloads are harmless.
 */
#include "app/backgroundmusic.h"

#include "app/frmmusic.h"

BackgroundMusic::BackgroundMusic(MediaPlayerFactory& factory) : m_factory(factory) {}

BackgroundMusic::~BackgroundMusic() {
    unload();
}

void BackgroundMusic::restart(const QString& path) {
    if (path.isEmpty()) {
        unload();
        return;
    }
    if (!m_window) m_window = new FrmMusic(m_factory);
    if (!m_window->playFile(path)) unload();
}

void BackgroundMusic::unload() {
    delete m_window.data();
}
