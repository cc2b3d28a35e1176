#pragma once

#include <QPointer>
#include <memory>
#include <optional>

#include "make/srtlisten.h"
#include "make/ui/wizardwindow.h"

class FrameTicker;
class WaveformPanel;
class MediaClock;
class MediaLoading;
class MediaPlayer;
class QPlainTextEdit;
namespace Timing {
class HotKeyPoller;
}

// Step 2 of SRT listen-and-make: mark a span, let it repeat while the subtitle is typed, and
// append each finished subtitle to the work file "srt.tmp" at once. Resumable from a progress
// file (resume()).
class FrmSrtMake_2 : public WizardWindow {
    Q_OBJECT
  public:
    // New work on Step 1's media path: the work file starts empty.
    FrmSrtMake_2(Services& services, std::shared_ptr<MakeJournal> journal, const QString& mediaPath,
                 StepOpener opener = {}, QWidget* parent = nullptr);
    // After a crash: the blocks the work file kept, over the media file (the user is asked for
    // another when it no longer plays; nullptr when none is chosen).
    static FrmSrtMake_2* resumed(Services& services, std::shared_ptr<MakeJournal> journal,
                                 const QStringList& blocks, const QString& media, QWidget* owner,
                                 StepOpener opener = {});
    ~FrmSrtMake_2() override;

    // 读取制作进度 with the chosen progress file: Step 2 ready to go on, paused at the saved
    // position, or nullptr when there is nothing to open (a kind-1 file; a file that is not a
    // progress file, which was reported; a moved media file the user did not find again).
    // message: what to show once the window is up.
    static FrmSrtMake_2* resume(Services& services, const QString& progressPath, QString* message,
                                QWidget* owner = nullptr, StepOpener opener = {});

    const SrtListenSession& session() const { return m_session; }

  public Q_SLOTS:
    // One frame at the media clock's time now (the clock, the strip, the repeat of a marked
    // span), as the frame driver gives them while playing.
    void frameTick();
    void timerHotkeyTick();

  protected:
    QString quitQuestion() const override;
    void closed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Resuming {};
    FrmSrtMake_2(Services& services, Resuming, std::shared_ptr<MakeJournal> journal, StepOpener opener);
    // Starts loading the media; marks wait for the player's answer ("正在载入…").
    void loadMedia(const QString& path);
    // Resumed work: the media paused at at, another file asked for over owner while it does not
    // play; false when the user gave up at once.
    bool resumeMedia(const QString& media, double at, QWidget* owner);
    void build();

    // The media clock's time now.
    double position() const;
    // At the instant of the press (button, F9, F10).
    double markAt(double pressAt) const;
    void markStart(double pressAt);
    void markEnd(double pressAt);
    void finishSubtitle();
    void cancelSubtitle();
    // 撤销 / Backspace outside the subtitle box: a marked end goes back; without one, the last
    // finished block goes back (out of the work file at once) and its start is current again.
    // The media is not moved.
    void undo();
    void showStatus();
    void showFrame(double seconds);
    // The marked span and its typed text on the strip.
    void showSpan();
    // Shows the session: the boxes, what is enabled, whether the span repeats.
    void refresh();
    void showOverlay();
    void apply(const Timing::Step& step);
    void saveProgress();
    void goToStep3();

    std::unique_ptr<MediaPlayer> m_player;
    MediaClock* m_clock = nullptr;
    WaveformPanel* m_wave = nullptr;
    std::unique_ptr<Timing::HotKeyPoller> m_hotKeys;
    SrtListenSession m_session;
    SrtWorkFile m_work;
    MediaLoading* m_load = nullptr;
    std::optional<double> m_resumeAt;
    QPointer<QWidget> m_mediaOwner;

    QLabel* m_lblTime = nullptr;
    QLineEdit* m_txtStart = nullptr;
    QLineEdit* m_txtEnd = nullptr;
    QPushButton* m_cmdStart = nullptr;
    QPushButton* m_cmdEnd = nullptr;
    QPushButton* m_cmdLyricOK = nullptr;
    QPushButton* m_cmdUndo = nullptr;
    QLabel* m_lblStatus = nullptr;
    QPlainTextEdit* m_txtLyric = nullptr;
    FrameTicker* m_ticker = nullptr;
    QTimer* m_timerHotkey = nullptr;
};
