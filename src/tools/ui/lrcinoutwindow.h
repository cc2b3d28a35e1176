#pragma once

#include "tools/lrctooloutcome.h"
#include "tools/ui/lrctoolwindow.h"

// The two one-file LRC tools ("LRC双行合一", "LRC一行分二"): an input and an output path with
// their browse buttons, a tip label, start and return. A run that succeeds shows its message in
// the tip and stays; one that fails is reported and closes the window.
class LrcInOutWindow : public LrcToolWindow {
    Q_OBJECT
  public:
    // Where the shared controls go, in twips.
    struct Layout {
        QRect title;
        double titlePoints;
        QPoint lblIn;
        QRect text1;
        QRect cmdFile1;
        QPoint lblOut;
        QRect text2;
        QRect cmdFile2;
        QRect lblOptionTip;
        QRect lblTip;
        QPoint cmdStart;
        QPoint cmdExit;
        QString startCaption;
    };

    LrcInOutWindow(Services& services, const QString& name, const QString& caption, const QString& titleText,
                   QSize client, const Layout& layout, QWidget* parent = nullptr);

  protected:
    // The run's checks: the warning to show, or "" when the run may start.
    virtual QString check(const QString& input, const QString& output) = 0;
    // Reads and writes; the window shows what came of it.
    virtual LrcToolOutcome run(const QString& input, const QString& output) = 0;
    // The tip shown once the checks passed, before the work starts ("" for none).
    virtual QString workingTip() const { return {}; }

  private:
    void inputChanged(const QString& text);
    void browseInput();
    void browseOutput();
    void start();

    QLineEdit* m_text1;
    QLineEdit* m_text2;
    QLabel* m_lblTip;
};
