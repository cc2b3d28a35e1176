#pragma once

#include "tools/ui/lrctoolwindow.h"

class QListWidget;
class QProgressBar;

// "多个LRC合并为TXT": merges a list of LRC files into one text file for printing. The run lets
// the window repaint between files; a second run cannot start while one is going, and the
// window stays open until the run is over.
class FrmMultiLrc : public LrcToolWindow {
    Q_OBJECT
  public:
    explicit FrmMultiLrc(Services& services, QWidget* parent = nullptr);

    bool running() const { return m_running; }

  protected:
    void saveSettings() override;
    bool mayClose() const override { return !m_running; }

  private:
    void addFiles();
    void removeFile();
    void browseOutput();
    void start();

    QListWidget* m_listIn;
    QListWidget* m_listInShow;
    QPushButton* m_chkkh;
    QPushButton* m_chkbl;
    QPushButton* m_chklj;
    QPushButton* m_chkTime;
    QLineEdit* m_txtLine;
    QLineEdit* m_savePath;
    QProgressBar* m_progress;
    bool m_running = false;
};
