/*
 * Keeps the start, pause and stop buttons in step with the player. Start and pause take turns
 * being visible, and the start button's caption doubles as the state that decides between playing
 * from the top and resuming.
 */
#include "make/ui/playbuttons.h"

#include <QPushButton>

#include "uikit/services/dialogservice.h"
#include "uikit/services/mediaplayer.h"

namespace {

const QString kStartCaption = QStringLiteral("开始");
const QString kResumeCaption = QStringLiteral("继续");

}  // namespace

PlayButtons::PlayButtons(QPushButton* start, QPushButton* pause, QPushButton* stop, MediaPlayer& player)
    : m_start(start), m_pause(pause), m_stop(stop), m_player(player) {}

bool PlayButtons::start() {
    // 开始 plays from the top (停止 went back there), 继续 goes on where the pause was; the media
    // stays loaded either way.
    if (m_start->text() == kStartCaption) m_player.setCurrentPosition(0);
    // When play is refused the buttons and caption stay as they were, so a fresh start is still
    // one on the next try.
    if (!m_player.play()) return false;
    m_start->hide();
    m_pause->show();
    m_pause->setEnabled(true);
    m_stop->setEnabled(true);
    m_start->setText(kResumeCaption);
    return true;
}

bool PlayButtons::pause() {
    if (!m_player.pause()) return false;
    showStart();
    return true;
}

void PlayButtons::stop() {
    m_stop->setEnabled(false);
    showStart();
    resetCaption();
    m_player.stop();
}

void PlayButtons::showStart() {
    m_pause->hide();
    m_start->show();
}

// isHidden tells only whether the button itself was hidden, so the answer holds even while the
// window is not on screen.
bool PlayButtons::canPause() const {
    return !m_pause->isHidden() && m_pause->isEnabled();
}

void PlayButtons::resetCaption() {
    m_start->setText(kStartCaption);
}

void PlayButtons::allTimed(DialogService& dialogs, const QString& message,
                           std::initializer_list<QPushButton*> others, QPushButton* next) {
    // Stopped first, since the message box holds this method until the user answers it.
    m_player.stop();
    dialogs.messageBox(m_start->window(), message, DialogService::Icon::Information,
                       DialogService::Buttons::Ok);
    for (QPushButton* b : others)
        b->setEnabled(false);
    for (QPushButton* b : {m_start, m_pause, m_stop})
        b->setEnabled(false);
    next->setEnabled(true);
}
