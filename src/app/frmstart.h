#pragma once

#include <QWidget>

class AppShell;
class QLabel;

// The splash: loads the options and the background music, checks that the program folder can be
// written, loads the main window and shows it, staying up for at least 0.2 s.
class FrmStart : public QWidget {
    Q_OBJECT
  public:
    explicit FrmStart(AppShell& shell);

    // The whole start-up; ends with the splash closed and the main window shown.
    void runStartup();

    static constexpr double kMinimumSeconds = 0.2;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void setStage(const QString& stage);

    AppShell& m_shell;
    QLabel* m_lblTip2;
};
