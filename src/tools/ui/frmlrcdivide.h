#pragma once

#include <functional>

#include "tools/ui/lrctoolwindow.h"

// "LRC歌词分割": cuts one LRC file into files of a fixed duration each. After a run, whether it
// succeeded or failed, the window closes and the program ends.
class FrmLrcDivide : public LrcToolWindow {
    Q_OBJECT
  public:
    // endProgram: ends the program the way closing the main window does (settings stored,
    // music stopped, every window closed).
    FrmLrcDivide(Services& services, std::function<void()> endProgram, QWidget* parent = nullptr);

  protected:
    void saveSettings() override;

  private:
    void inputChanged(const QString& text);
    void browseInput();
    void browseFolder();
    void start();
    void closeAndEnd();

    std::function<void()> m_endProgram;
    QLineEdit* m_text1;
    QLineEdit* m_savePath;
    QLineEdit* m_prefix;
    QLineEdit* m_hour;
    QLineEdit* m_min;
    QLineEdit* m_sec;
};
