#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

class QListWidget;

// The picker of the listen-and-make Step 2: the lines finished so far, one of which goes back
// into the lyric box. Not modal; closing it empties its list.
class FrmLrcMake_2_Lyric : public QWidget {
    Q_OBJECT
  public:
    // take receives the selected line (an empty text when none is selected) on 确定.
    FrmLrcMake_2_Lyric(const QStringList& lines, std::function<void(const QString&)> take,
                       QWidget* parent = nullptr);

  public Q_SLOTS:
    void cmdOKClick();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    std::function<void(const QString&)> m_take;
    QListWidget* m_list;
};
