#pragma once

#include <QList>
#include <QWidget>
#include <memory>

#include "convert/retime.h"

class MediaClock;
class MediaPlayer;
class QButtonGroup;
class QTimer;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class SubtitleDocument;
struct Services;
namespace Timing {
class HotKeyPoller;
}

// Re-times a whole lyric or subtitle file: shift it (or a run of its lines), sync it by lines whose
// real start is known, change its frame rate, or bake in its offset. The first and last five lines
// are shown before and after; the result is saved in any format, never over the source unasked.
class FrmRetime : public QWidget {
    Q_OBJECT
  public:
    explicit FrmRetime(Services& services, QWidget* owner = nullptr);
    ~FrmRetime() override;

    // Reads the source in TxtIn (after a browse or a drop, or when the box is left).
    void loadSource();
    // "预览": the operation carried out on a copy, shown beside the lines as read.
    void preview();
    // "保存": the operation carried out and written to TxtOut in the chosen format.
    void save();
    // "添加" under the sync points: line TxtSyncLine should start at TxtSyncTime.
    void addSyncPoint();
    // "打开媒体...": the song or video to find lines' real starts in, played for sound.
    void openMedia();
    // The 50 ms ticks: the playing time, and F9 (the mark of the line in TxtSyncLine).
    void timer1Tick();
    void timerHotkeyTick();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void addPoint(int line, double atMs);
    void browseSource();
    void browseOutput();
    void chooseOperation();
    void proposeOutput();
    Retime::Request request() const;
    // The document as read, with the request carried out; empty when it could not be (the message
    // has been shown).
    std::unique_ptr<SubtitleDocument> retimed();
    void showLines(const SubtitleDocument* after);
    void showError(const QString& message);

    Services& m_services;
    std::unique_ptr<SubtitleDocument> m_source;  // as read; null while no source is read
    QString m_sourcePath;                        // the path m_source was read from
    QString m_proposedOutput;                    // the output path last proposed
    QList<Retime::LineTarget> m_syncPoints;

    QLineEdit* m_txtIn = nullptr;
    QLineEdit* m_txtOut = nullptr;
    QLabel* m_lblSource = nullptr;
    QComboBox* m_cboType = nullptr;
    QButtonGroup* m_operations = nullptr;
    QLineEdit* m_txtShift = nullptr;
    QLineEdit* m_txtFirst = nullptr;
    QLineEdit* m_txtLast = nullptr;
    QLineEdit* m_txtSyncLine = nullptr;
    QLineEdit* m_txtSyncTime = nullptr;
    QListWidget* m_listSync = nullptr;
    QComboBox* m_cboFrameFrom = nullptr;
    QComboBox* m_cboFrameTo = nullptr;
    QLabel* m_lblOffset = nullptr;
    QTableWidget* m_listPreview = nullptr;
    QPushButton* m_cmdPlay = nullptr;
    QLabel* m_lblMediaTime = nullptr;
    std::unique_ptr<MediaPlayer> m_player;  // made when the first media file is opened
    MediaClock* m_clock = nullptr;
    std::unique_ptr<Timing::HotKeyPoller> m_hotKeys;
    QTimer* m_timer1 = nullptr;
    QTimer* m_timerHotkey = nullptr;
    QList<QWidget*> m_shiftControls, m_syncControls, m_frameControls;
};
