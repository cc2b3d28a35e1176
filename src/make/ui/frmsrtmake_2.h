#pragma once

#include <memory>

#include "make/srtlisten.h"
#include "make/ui/listenmarks.h"
#include "make/ui/wizardwindow.h"

class MediaClock;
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
    FrmSrtMake_2(Services& services, const QString& mediaPath, StepOpener opener = {},
                 QWidget* parent = nullptr);
    ~FrmSrtMake_2() override;

    // 读取制作进度 with the chosen progress file: Step 2 ready to go on, paused at the saved
    // position, or nullptr when there is nothing to open (a kind-1 file; a file that is not a
    // progress file, which was reported; a moved media file the user did not find again).
    // message: what to show once the window is up.
    static FrmSrtMake_2* resume(Services& services, const QString& progressPath, QString* message,
                                QWidget* owner = nullptr, StepOpener opener = {});

    const SrtListenSession& session() const { return m_session; }

  public Q_SLOTS:
    void timer1Tick();  // clock
    void timer2Tick();  // repeat
    void timerHotkeyTick();

  protected:
    QString quitQuestion() const override;
    void closed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Resuming {};
    FrmSrtMake_2(Services& services, Resuming, StepOpener opener);
    void build();

    // The media clock's time now.
    double position() const;
    void seek(double seconds);
    // At the instant of the press (button, F9, F10).
    void markStart(double pressAt);
    void markEnd(double pressAt);
    void finishSubtitle();
    void cancelSubtitle();
    // After 本句完成 / 取消本句: marking again, and the next span begins where the player now is.
    void restartSpan(double at, QPushButton* focus);
    void saveProgress();
    void goToStep3();

    std::unique_ptr<MediaPlayer> m_player;
    MediaClock* m_clock = nullptr;
    std::unique_ptr<Timing::HotKeyPoller> m_hotKeys;
    SrtListenSession m_session;
    SrtWorkFile m_work;

    QLabel* m_lblTime = nullptr;
    QLineEdit* m_txtStart = nullptr;
    QLineEdit* m_txtEnd = nullptr;
    QPushButton* m_cmdStart = nullptr;
    QPushButton* m_cmdEnd = nullptr;
    QPushButton* m_cmdLyricOK = nullptr;
    QPlainTextEdit* m_txtLyric = nullptr;
    QTimer* m_timer1 = nullptr;
    QTimer* m_timer2 = nullptr;
    QTimer* m_timerHotkey = nullptr;
    ListenMarks m_marks;
};
