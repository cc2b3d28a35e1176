#pragma once

#include <QWidget>
#include <memory>

#include "editor/editorjournal.h"
#include "editor/editorsession.h"

class EditorTableModel;
class FrameTicker;
class MediaClock;
class MediaPlayer;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;
class QTimer;
class SungLineView;
class SyllableStrip;
struct Services;
namespace Timing {
class HotKeyPoller;
class StampKeys;
}  // namespace Timing

// 时间轴编辑: every line of a lyric or subtitle in a table, re-marked with F9/F10 against the
// song or video, nudged, edited, split and joined, every change undoable; and 逐字打轴, where
// one key per syllable times a line character by character while it plays.
class FrmEditor : public QWidget {
    Q_OBJECT
  public:
    // journal: the editor's crash journal with its lock held (EditorJournal::open).
    FrmEditor(Services& services, std::unique_ptr<Editor::EditorJournal> journal, QWidget* parent = nullptr);
    ~FrmEditor() override;

    // A file any format reader takes; false (the user told why) when it cannot be read.
    bool openLyric(const QString& path);
    // Lines handed over in memory (a making wizard's), or taken back from the journal: in no file
    // as they stand. source names the file they came from, if any; changesBefore counts the
    // changes they already hold.
    void takeLines(const QList<Editor::Line>& lines, const QString& source, int changesBefore = 0);
    bool openMedia(const QString& path);

    const Editor::EditorSession& session() const { return m_session; }
    MediaPlayer* mediaPlayer1() const { return m_player.get(); }

  public Q_SLOTS:
    // A frame of the media at seconds: the time, repeat, the sung colour, a clicked syllable's end.
    void showFrame(double seconds);
    void timerHotkeyTick();  // F9 / F10

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void setLines(const QList<Editor::Line>& lines, const QString& source, int changesBefore);
    void buildControls();
    void apply(const Editor::Step& step, bool play = true);
    void refresh();
    void showSelection();
    void showStatus();
    bool cellEdited(int row, int column, const QString& text);
    double markAt(double pressAt) const;
    void cmdOpenLyricClick();
    void cmdOpenMediaClick();
    void cmdSaveClick();
    void setKaraoke(bool on);
    // A stamp key or mark button pressed at pressAt (the program's clock).
    void stamp(Timing::Action action, double pressAt);
    void stepSpeed(int direction);
    // The selected line (and in 逐字打轴 its syllables) on the strip.
    void showOnStrip();
    // The lines as they stand, drawn over the picture.
    void showOverlay();
    void boundaryDragged(int syllable, double seconds);
    void playSyllable(int syllable);
    qint64 nudgeStep() const;

    Services& m_services;
    std::unique_ptr<Editor::EditorJournal> m_journal;
    Editor::EditorSession m_session;
    QString m_source;
    QString m_mediaPath;
    QString m_message;
    bool m_karaoke = false;
    bool m_syncing = false;  // the table's selection is being set from the session
    bool m_placed = false;

    std::unique_ptr<MediaPlayer> m_player;
    MediaClock* m_clock = nullptr;
    std::unique_ptr<Timing::HotKeyPoller> m_hotKeys;
    Timing::StampKeys* m_stampKeys = nullptr;
    EditorTableModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    QListWidget* m_history = nullptr;
    SungLineView* m_sung = nullptr;
    SyllableStrip* m_strip = nullptr;
    double m_playUntil = -1;  // a syllable clicked on the strip plays to here, then pauses
    QLabel* m_lblStatus = nullptr;
    QLabel* m_lblTime = nullptr;
    QComboBox* m_nudge = nullptr;
    QComboBox* m_latin = nullptr;
    QPushButton* m_cmdUndo = nullptr;
    QPushButton* m_cmdRedo = nullptr;
    QPushButton* m_cmdMarkStart = nullptr;
    QPushButton* m_cmdMarkEnd = nullptr;
    QPushButton* m_chkKaraoke = nullptr;
    QPushButton* m_chkRepeat = nullptr;
    QList<QPushButton*> m_lineButtons;  // enabled only with lines
    FrameTicker* m_ticker = nullptr;
    QTimer* m_timerHotkey = nullptr;
};
