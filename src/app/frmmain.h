#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;
struct Services;

// The main window: one button per function. A tool window opened from here hides it; closing the
// tool window brings it back. Closing the main window ends the program.
class FrmMain : public QWidget {
    Q_OBJECT
  public:
    // helpFile: the help document, opened by "帮助"; a missing one is reported at load.
    FrmMain(Services& services, QString helpFile, QWidget* parent = nullptr);

    // Enables the tool button buttonName ("CmdConvert", ...) with its own tooltip; a click calls
    // open for a new tool window and hands it to openTool().
    void registerTool(const QString& buttonName, std::function<QWidget*()> open);
    // Shows tool and hides the main window until the last tool window opened this way closes.
    // A wizard that opens its next step through here before closing keeps the main window hidden.
    void openTool(QWidget* tool);

    // 读取制作进度: enables buttonName; a click asks for a progress file and passes it to load, which
    // returns the window that goes on with the work (nullptr: nothing to open; load reported any
    // problem itself) and the message to show once that window is up. TxtStatus reads "2" while
    // the file is loaded.
    void registerProgressLoader(const QString& buttonName,
                                std::function<QWidget*(const QString& path, QString* message)> load);

    // The hidden status text shared with the subtitle-making windows ("none" after start-up).
    QString status() const;
    void setStatus(const QString& text);

    static QString comingSoonTip();

  Q_SIGNALS:
    void optionsRequested();
    // The window was closed: the program ends.
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showAbout();
    void openHelp();
    void toolGone(QObject* tool);
    void loadProgress(const std::function<QWidget*(const QString&, QString*)>& load);

    Services& m_services;
    QString m_helpFile;
    QLineEdit* m_txtStatus;
    QHash<QString, QString> m_tips;  // the real tooltips of buttons still disabled
    QList<QPointer<QWidget>> m_tools;
    bool m_closing = false;
};
