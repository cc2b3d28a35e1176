#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "editor/editlines.h"

class MakeJournal;
class MediaPlayer;
class QLabel;
class QLineEdit;
class QPushButton;
struct Services;

// Shows the next step of a wizard. The shell passes one that hands the window to the main window
// (so that it stays hidden while a wizard runs); an empty one just shows the window. Each step
// passes it on to the step it opens.
using StepOpener = std::function<void(QWidget*)>;
void openStep(const StepOpener& opener, QWidget* step);

// A media file the player cannot load.
inline const QString kBadMediaFile = QStringLiteral("非法视频/音频文件!");

// Asked before a last step that holds timings found nowhere else closes unsaved.
inline const QString kLoseTimingsQuestion =
    QStringLiteral("如果您此时退出，所有同步信息将会丢失！\n您确认要退出么？");

// What every window of the making wizards shares: a window on the sky background, deleted when
// it closes, opened centred and wholly inside the screen's available area, with controls placed
// in twips. A resizable window scales its controls with the proportional layout.
//
// Closing: a window that still holds unsaved work asks quitQuestion() (its player paused while
// the question is up); once the work was handed on, saved, or never there, closeQuietly() closes
// it without a word. closed() runs once the window really goes.
class WizardWindow : public QWidget {
    Q_OBJECT
  public:
    enum class Sizing { Fixed, Resizable };

    WizardWindow(Services& services, StepOpener opener, const QString& name, const QString& caption,
                 int clientWidth, int clientHeight, Sizing sizing = Sizing::Fixed, QWidget* parent = nullptr);
    ~WizardWindow() override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // Asked (warning, Yes/No) before the window closes while it holds work; empty: no question.
    virtual QString quitQuestion() const { return {}; }
    // Paused while the question is up, and playing on after a No.
    virtual MediaPlayer* playerToPause() const { return nullptr; }
    // The window closes for good: stop what runs.
    virtual void closed() {}

    // A white label in "宋体"; a caption wider than rect wraps, and the label grows tall enough
    // for every line it wraps into.
    QLabel* label(const char* name, const QString& text, QRect rect, double points = 10.5);
    // A button in "宋体" 10.5; one whose caption does not fit this platform's fonts is widened.
    QPushButton* button(const char* name, const QString& text, QRect rect);
    QLineEdit* lineEdit(const char* name, QRect rect);
    // "在编辑器中打开" (CmdEditor) at rect: the timing editor with the lines the step holds (lines()
    // at the click) over the wizard's media. Disabled, saying so, where no editor can be opened.
    QPushButton* editorButton(QRect rect, std::function<QList<Editor::Line>()> lines);

    // Held by a handler while it waits on a dialog. A dialog runs an event loop of its own, and in
    // it the window's other buttons can still be pressed (through the accessibility interface)
    // and its deferred deletion would run: handlers that see busy() do nothing, and a close asked
    // for meanwhile waits until the last guard goes, so the window is never deleted under a
    // handler still running.
    class DialogGuard {
      public:
        explicit DialogGuard(WizardWindow* window);
        ~DialogGuard();
        DialogGuard(const DialogGuard&) = delete;
        DialogGuard& operator=(const DialogGuard&) = delete;

      private:
        WizardWindow* m_window;
    };
    bool busy() const { return m_dialogDepth > 0; }

    // Closes without asking: the work was handed on or saved.
    void closeQuietly();
    bool closingQuietly() const { return m_quiet; }
    // For a window that cannot work (a constructor cannot close it at once): once the window is
    // up, shows message (when there is one) and closes it quietly.
    void leaveSoon(const QString& message = {});

    // A media file that did not play: the warning and the open dialog (filter, at preset) over
    // owner, or over the window once it is up. Empty when the user gives up; the window then
    // closes quietly, its journal keeping the work, and givenUpMedia() says so.
    QString askForOtherMedia(QWidget* owner, const QString& filter, const QString& preset = {});
    bool givenUpMedia() const { return m_mediaGivenUp; }

    Services& m_services;
    StepOpener m_opener;
    // The wizard's journals and lock, handed from step to step; the lock is free again once the
    // last step is gone.
    std::shared_ptr<MakeJournal> m_journal;

  private:
    bool m_quiet = false;
    int m_dialogDepth = 0;
    bool m_closeWhenIdle = false;
    bool m_placed = false;
    bool m_mediaGivenUp = false;
    Sizing m_sizing;
};

// Colours a label's or button's text.
void setTextColour(QWidget* widget, const QColor& colour);
