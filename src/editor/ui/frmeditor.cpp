/*
 * Builds the timing editor's window and ties its controls to the session that holds the lines.
 * Buttons, cells, strip drags and keys call a method of the session, and the Step it returns goes
 * through apply, which tells the table which rows changed, moves the player and ends in refresh.
 * Refresh reads the session again and sets the buttons, history, sung line, strip and status line
 * from it. While media plays, showFrame follows the time and a timer polls the mark keys.
 * buildControls has to come first, since apply and refresh use the widgets without checking them.
 */
#include "editor/ui/frmeditor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "convert/targettypes.h"
#include "editor/editorfiles.h"
#include "editor/ui/editortablemodel.h"
#include "uikit/services/clock.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/keystate.h"
#include "uikit/services/mediaclock.h"
#include "uikit/services/mediaplayer.h"
#include "uikit/services/peaks.h"
#include "uikit/services/preferences.h"
#include "uikit/services/services.h"
#include "uikit/timing/frameticker.h"
#include "uikit/timing/stampkeys.h"
#include "uikit/timing/syllablestrip.h"
#include "uikit/timing/timing.h"
#include "uikit/widgets/filedialogs.h"
#include "uikit/widgets/placement.h"
#include "uikit/widgets/sunglineview.h"

using Editor::EditorSession;
using Editor::Line;
using Editor::Step;

namespace {

// The promise in this text is kept by closeEvent, which leaves the journal in place when the
// changes are unsaved. Change one and the other has to follow.
const QString kUnsavedQuestion =
    QStringLiteral("时间轴尚未保存。\n修改已记在恢复文件中，下次打开时间轴编辑可以继续。\n确定要退出吗？");
// The window's own keys of 逐字打轴, after the hot keys of 选项设置.
const QString kKaraokeOwnKeys = QStringLiteral("←/→：移到前/后一字 · M：与后一字合并 · N：拆分本字");

// The parent owns the button, so callers keep the pointer only to connect it, lay it out or change
// it later. An empty tip sets no tooltip.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}

QPushButton* toggle(QWidget* parent, const char* name, const QString& caption, const QString& tip) {
    auto* b = button(parent, name, caption, tip);
    b->setCheckable(true);
    return b;
}

}  // namespace

// The session's sink is given a raw pointer into m_journal, so m_journal is declared before
// m_session: it is built first and destroyed last. A null journal is allowed and gives the sink a
// null pointer.
FrmEditor::FrmEditor(Services& services, std::unique_ptr<Editor::EditorJournal> journal, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_services(services),
      m_journal(std::move(journal)),
      m_session(Timing::JournalSink(m_journal ? m_journal->journal() : nullptr)) {
    setObjectName(QStringLiteral("FrmEditor"));
    setWindowTitle(QStringLiteral("时间轴编辑 - Tonvelle"));
    // An accepted close deletes the window, so it has to be created with new, and nobody may use
    // the pointer after closing it.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1120, 760);
    // Any value but "syllable", a missing one included, means splitting by word. This is read
    // before buildControls, because the combo box there takes its first index from the session.
    const QString latin = readIni(m_services.settings, Editor::kLatinSplit);
    m_session.setLatinSplit(latin == u"syllable" ? LatinSplit::PerSyllable : LatinSplit::PerWord);
    buildControls();
    // Key presses go to whichever child has the focus, so the filter sits on the application and
    // eventFilter sorts out the ones that belong to this window.
    qApp->installEventFilter(this);
    refresh();
}

FrmEditor::~FrmEditor() {
    // qApp is null once the application object is gone, which can happen before a late window is
    // destroyed.
    if (qApp) qApp->removeEventFilter(this);
}

void FrmEditor::buildControls() {
    auto* root = new QVBoxLayout(this);

    // The picture (or the song's place) beside the line sung large.
    auto* top = new QHBoxLayout;
    m_player = Timing::addPlayer(m_services.media, MediaPlayer::Mode::Visible, this, QRect());
    // The player may have no widget to show; the column with the sung line and the history then
    // has the top row to itself.
    if (QWidget* view = m_player->widget()) {
        view->setMinimumSize(360, 200);
        top->addWidget(view, 2);
    }
    auto* right = new QVBoxLayout;
    m_sung = new SungLineView(this);
    m_sung->setObjectName(QStringLiteral("LblSung"));
    m_sung->setMinimumHeight(90);
    right->addWidget(m_sung);
    m_lblTime = new QLabel(Editor::timeText(0), this);
    m_lblTime->setObjectName(QStringLiteral("LblTime"));
    right->addWidget(m_lblTime);
    m_history = new QListWidget(this);
    m_history->setObjectName(QStringLiteral("ListHistory"));
    m_history->setToolTip(QStringLiteral("修改记录：灰色的可以重做"));
    right->addWidget(m_history, 1);
    top->addLayout(right, 3);
    root->addLayout(top, 2);

    // Files, timing and the mode.
    auto* row1 = new QHBoxLayout;
    auto* cmdOpenLyric = button(this, "CmdOpenLyric", QStringLiteral("打开歌词/字幕"));
    auto* cmdOpenMedia = button(this, "CmdOpenMedia", QStringLiteral("打开歌曲/视频"));
    auto* cmdSave = button(this, "CmdSave", QStringLiteral("保存..."),
                           QStringLiteral("保存为任意一种格式（在保存对话框中选择）"));
    m_cmdMarkStart = button(this, "CmdMarkStart", QStringLiteral("标记开始 F9"));
    m_cmdMarkEnd = button(this, "CmdMarkEnd", QStringLiteral("标记结束 F10"));
    m_chkKaraoke = toggle(this, "ChkKaraoke", QStringLiteral("逐字打轴"),
                          QStringLiteral("当前句从稍前处播放，每按一次空格标记一个字的开始"));
    m_chkRepeat = toggle(this, "ChkRepeat", QStringLiteral("重复本句"),
                         QStringLiteral("播放到本句结束后回到本句开始，直到选择别的句子"));
    m_latin = new QComboBox(this);
    m_latin->setObjectName(QStringLiteral("ComboLatin"));
    m_latin->addItems({QStringLiteral("英文按单词"), QStringLiteral("英文按音节")});
    // Set before the change signal is connected further down, so filling the box does not write
    // the setting back.
    m_latin->setCurrentIndex(m_session.latinSplit() == LatinSplit::PerSyllable ? 1 : 0);
    // The braces need one common element type, and the combo box is no QPushButton, hence the
    // casts to QWidget.
    for (QWidget* w : {static_cast<QWidget*>(cmdOpenLyric), static_cast<QWidget*>(cmdOpenMedia),
                       static_cast<QWidget*>(cmdSave), static_cast<QWidget*>(m_cmdMarkStart),
                       static_cast<QWidget*>(m_cmdMarkEnd), static_cast<QWidget*>(m_chkKaraoke),
                       static_cast<QWidget*>(m_chkRepeat), static_cast<QWidget*>(m_latin)})
        row1->addWidget(w);
    auto* speedTip = new QLabel(QStringLiteral("播放速度"), this);
    row1->addWidget(speedTip);
    Timing::addSpeedButtons(m_player.get(), [this, row1](int, const char* name, const QString& caption) {
        auto* b = button(this, name, caption);
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(caption) + 18);
        row1->addWidget(b);
        return b;
    });
    row1->addStretch();
    root->addLayout(row1);

    // Editing the selected line.
    auto* row2 = new QHBoxLayout;
    m_nudge = new QComboBox(this);
    m_nudge->setObjectName(QStringLiteral("ComboNudge"));
    // The entries stand in the order of kNudgeSteps because nudgeStep turns the index back into a
    // step. Dividing by 1000.0 keeps the fraction: a step of 50 ms would read 0.05.
    for (qint64 ms : EditorSession::kNudgeSteps)
        m_nudge->addItem(QStringLiteral("%1 秒").arg(ms / 1000.0));
    auto* cmdStartBack = button(this, "CmdStartBack", QStringLiteral("开始 −"));
    auto* cmdStartForward = button(this, "CmdStartForward", QStringLiteral("开始 +"));
    auto* cmdEndBack = button(this, "CmdEndBack", QStringLiteral("结束 −"));
    auto* cmdEndForward = button(this, "CmdEndForward", QStringLiteral("结束 +"));
    auto* cmdLineBack = button(this, "CmdLineBack", QStringLiteral("整句 −"));
    auto* cmdLineForward = button(this, "CmdLineForward", QStringLiteral("整句 +"));
    cmdLineBack->setToolTip(QStringLiteral("整句连同逐字时间一起提前"));
    cmdLineForward->setToolTip(QStringLiteral("整句连同逐字时间一起推后"));
    auto* cmdInsert = button(this, "CmdInsert", QStringLiteral("插入一句"));
    auto* cmdDelete = button(this, "CmdDelete", QStringLiteral("删除本句"));
    auto* cmdSplit = button(this, "CmdSplit", QStringLiteral("拆分本句"));
    auto* cmdJoin = button(this, "CmdJoin", QStringLiteral("与下句合并"));
    m_cmdUndo = button(this, "CmdUndo", QStringLiteral("撤销"));
    m_cmdRedo = button(this, "CmdRedo", QStringLiteral("重做"));
    auto* cmdReturn = button(this, "CmdReturn", QStringLiteral("返回"));
    row2->addWidget(m_nudge);
    for (QPushButton* b : {cmdStartBack, cmdStartForward, cmdEndBack, cmdEndForward, cmdLineBack,
                           cmdLineForward, cmdInsert, cmdDelete, cmdSplit, cmdJoin, m_cmdUndo, m_cmdRedo})
        row2->addWidget(b);
    row2->addStretch();
    row2->addWidget(cmdReturn);
    root->addLayout(row2);
    // Refresh enables these together, only while there are lines. Insert is not among them and
    // stays enabled on an empty table; the mark, undo and redo buttons follow the session's own
    // answers instead.
    m_lineButtons = {cmdStartBack, cmdStartForward, cmdEndBack, cmdEndForward, cmdLineBack,  cmdLineForward,
                     cmdDelete,    cmdSplit,        cmdJoin,    cmdSave,       m_chkKaraoke, m_chkRepeat};

    m_strip = new SyllableStrip(this);
    m_strip->setFixedHeight(WaveformStrip::kHeight);
    m_strip->setEditable(true);
    m_strip->setLineMovable(true);
    // The strip counts in seconds, the session in whole milliseconds. Rounding matters because a
    // product that lands a hair under 1001 would be cut to 1000.
    m_strip->setTimeFormat([](double seconds) { return Editor::timeText(std::llround(seconds * 1000)); });
    m_strip->setToolTip(QStringLiteral(
        "拖动本句的开始和结束，按住 Shift 拖动整句；逐字打轴时拖动字与字的边界，单击一个字播放它"));
    root->addWidget(m_strip);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("TableLines"));
    // The model reads m_session by reference and hands typed text to cellEdited, whose answer
    // tells it whether the edit was taken.
    m_model = new EditorTableModel(
        m_session, [this](int row, int column, const QString& text) { return cellEdited(row, column, text); },
        this);
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_table->verticalHeader()->hide();
    // Fixed row heights: a 5,000-line table would otherwise measure every row to scroll.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setStretchLastSection(true);
    for (int c : {EditorTableModel::Number, EditorTableModel::Start, EditorTableModel::End,
                  EditorTableModel::Duration})
        m_table->setColumnWidth(c, c == EditorTableModel::Number ? 50 : 90);
    m_table->setColumnWidth(EditorTableModel::Text, 360);
    m_table->setColumnWidth(EditorTableModel::Translation, 200);
    root->addWidget(m_table, 3);

    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("LblStatus"));
    root->addWidget(m_lblStatus);

    // Connected after setModel, which gives the view a new selection model. m_syncing shuts out
    // the changes showSelection makes itself, so only a row chosen in the table is passed on to
    // the session. In karaoke mode the newly chosen line is also begun at once.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (m_syncing || !current.isValid()) return;
                apply(m_session.select(current.row()));
                if (m_karaoke) apply(m_session.beginLine());
            });
    connect(cmdOpenLyric, &QPushButton::clicked, this, &FrmEditor::cmdOpenLyricClick);
    connect(cmdOpenMedia, &QPushButton::clicked, this, &FrmEditor::cmdOpenMediaClick);
    connect(cmdSave, &QPushButton::clicked, this, &FrmEditor::cmdSaveClick);
    connect(cmdReturn, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdStartBack, &QPushButton::clicked, this, [this] { apply(m_session.nudgeStart(-nudgeStep())); });
    connect(cmdStartForward, &QPushButton::clicked, this,
            [this] { apply(m_session.nudgeStart(nudgeStep())); });
    connect(cmdEndBack, &QPushButton::clicked, this, [this] { apply(m_session.nudgeEnd(-nudgeStep())); });
    connect(cmdEndForward, &QPushButton::clicked, this, [this] { apply(m_session.nudgeEnd(nudgeStep())); });
    connect(cmdLineBack, &QPushButton::clicked, this, [this] { apply(m_session.nudgeLine(-nudgeStep())); });
    connect(cmdLineForward, &QPushButton::clicked, this, [this] { apply(m_session.nudgeLine(nudgeStep())); });
    // Edits that insert, remove, split or join lines, and undo and redo, pass false for play: a
    // seek in their step moves the position but does not start a paused player. The nudges above
    // leave it at true.
    connect(cmdInsert, &QPushButton::clicked, this,
            [this] { apply(m_session.insertAfter(m_session.selected()), false); });
    connect(cmdDelete, &QPushButton::clicked, this,
            [this] { apply(m_session.removeRows(m_session.selected(), 1), false); });
    connect(cmdSplit, &QPushButton::clicked, this,
            [this] { apply(m_session.splitAt(m_session.selected(), -1), false); });
    connect(cmdJoin, &QPushButton::clicked, this,
            [this] { apply(m_session.joinWithNext(m_session.selected()), false); });
    connect(m_cmdUndo, &QPushButton::clicked, this, [this] { apply(m_session.undo(), false); });
    connect(m_cmdRedo, &QPushButton::clicked, this, [this] { apply(m_session.redo(), false); });
    // toggled reports each change of the checked state, whether it came from a click or from code,
    // so the mode and the button cannot drift apart.
    connect(m_chkKaraoke, &QPushButton::toggled, this, &FrmEditor::setKaraoke);
    connect(m_chkRepeat, &QPushButton::toggled, this, [this](bool on) {
        m_session.setRepeat(on);
        refresh();
    });
    connect(m_latin, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_session.setLatinSplit(i == 1 ? LatinSplit::PerSyllable : LatinSplit::PerWord);
        writeIni(m_services.settings, Editor::kLatinSplit,
                 i == 1 ? QStringLiteral("syllable") : QStringLiteral("word"));
        refresh();
    });

    // Marks at the instant of the press: the button's mouse-down, F9/F10 by their own time.
    m_clock = Timing::addClock(*m_player, m_services.clock, this);
    // Only created here; openMedia starts the poller and the timer that reads it.
    m_hotKeys = std::make_unique<Timing::HotKeyPoller>(m_services.keys, m_services.clock);
    m_stampKeys = new Timing::StampKeys(this, m_services.keys, m_services.clock);
    m_stampKeys->addMarkButton(m_cmdMarkStart, [this](double at) { stamp(Timing::Action::MarkStart, at); });
    m_stampKeys->addMarkButton(m_cmdMarkEnd, [this](double at) { stamp(Timing::Action::MarkEnd, at); });
    m_stampKeys->setUndoKey([this] { apply(m_session.undo(), false); });
    m_strip->setMedia(m_player.get(), m_clock);
    // A drag always concerns the selected line, the one the strip shows. Seconds are rounded to
    // milliseconds: 12.3456 s becomes 12346.
    connect(m_strip, &WaveformStrip::edgeDragged, this, [this](WaveformStrip::Edge edge, double seconds) {
        const qint64 ms = std::llround(seconds * 1000);
        const int row = m_session.selected();
        apply(edge == WaveformStrip::Edge::Start ? m_session.setStart(row, ms) : m_session.setEnd(row, ms));
    });
    connect(m_strip, &SyllableStrip::boundaryDragged, this, &FrmEditor::boundaryDragged);
    connect(m_strip, &SyllableStrip::lineDragged, this, [this](double seconds) {
        apply(m_session.moveLine(m_session.selected(), std::llround(seconds * 1000)));
    });
    connect(m_strip, &SyllableStrip::boxClicked, this, &FrmEditor::playSyllable);
    // The song or video loads without the window waiting for it; marks wait for it.
    connect(m_player.get(), &MediaPlayer::mediaLoaded, this, [this](double duration) {
        m_session.mediaReady(duration);
        // A mark refused while loading said so; that is over now.
        if (m_message == Timing::kLoadingMedia) m_message.clear();
        showOverlay();
        refresh();
    });
    // Clearing the path is what marks the failure: openMedia returns false if it happens before
    // open returns, and apply stops seeking. The window is refreshed before the warning is shown.
    connect(m_player.get(), &MediaPlayer::loadFailed, this, [this] {
        m_session.mediaFailed(QStringLiteral("非法视频/音频文件!"));
        m_mediaPath.clear();
        refresh();
        m_services.dialogs.warn(this, QStringLiteral("非法视频/音频文件!"));
    });
    // One frame per refresh of the screen while the media plays; none while it stands still.
    m_ticker = FrameTicker::of(this, *m_player, *m_clock);
    connect(m_ticker, &FrameTicker::frame, this, &FrmEditor::showFrame);
    m_timerHotkey = Timing::addTimer(this, "Timer_Hotkey", [this] { timerHotkeyTick(); });
}

// With nothing selected the index is -1, and the clamp turns that into the first step. The upper
// bound is the index of the fourth step; a longer table of steps needs a higher bound, or its
// later choices would all give the fourth.
qint64 FrmEditor::nudgeStep() const {
    return EditorSession::kNudgeSteps[std::clamp(m_nudge->currentIndex(), 0, 3)];
}

// pressAt is on the program's clock, not the song's. markTime turns it into a media time with the
// key latency from the preferences, so a mark does not depend on when the event was handled.
double FrmEditor::markAt(double pressAt) const {
    return Timing::markTime(*m_clock, pressAt, m_services.prefs.keyLatencyMs());
}

// The session is changed at once, but the table, overlay and status follow in the next turn of the
// event loop. The step is copied into the timer's lambda, and with this as its context the call is
// dropped if the window is destroyed first.
bool FrmEditor::cellEdited(int row, int column, const QString& text) {
    Step s;
    switch (column) {
        case EditorTableModel::Start:
        case EditorTableModel::End: {
            qint64 ms = 0;
            if (!Editor::parseTimeText(text, &ms)) {
                // There is no Step yet, so apply has no part in this: the message is set and shown
                // directly.
                m_message = QStringLiteral("“%1”不是时间，请写成 分:秒.毫秒，如 01:02.345").arg(text);
                showStatus();
                return false;
            }
            s = column == EditorTableModel::Start ? m_session.setStart(row, ms) : m_session.setEnd(row, ms);
            break;
        }
        case EditorTableModel::Text:
            s = m_session.setText(row, text);
            break;
        case EditorTableModel::Translation:
            s = m_session.setTranslation(row, text);
            break;
        default:
            // The number, the duration and the problems are derived columns and take no edits.
            return false;
    }
    // Apply after the edit has finished, so the table is not reset under its own editor.
    QTimer::singleShot(0, this, [this, s] { apply(s, false); });
    // A refused step still goes through the timer above, because apply is what shows its message;
    // the false returned here only makes the cell keep its value.
    return !s.refused;
}

// m_karaoke and the session's own flag have to change together, and before any refresh: refresh
// picks captions and syllables by the first and asks the session for the rest.
void FrmEditor::setKaraoke(bool on) {
    m_karaoke = on;
    m_session.setKaraoke(on);
    // The keys of “下一句” end the line being tapped; in the table they keep their usual meaning.
    m_stampKeys->setStampKeys(on ? Timing::StampKeys::Mark([this](double at) {
        // A start or end key pressed just before is taken first: the poll may not have seen it yet.
        timerHotkeyTick();
        stamp(Timing::Action::Next, at);
    })
                                 : Timing::StampKeys::Mark());
    // The refresh after this is not redundant: switching the mode off yields no step, and apply
    // returns before its own refresh when beginLine is refused.
    if (on) apply(m_session.beginLine());
    refresh();
}

// Mark buttons, polled keys and the key that ends a line all meet here, so they share one
// conversion from press time to media time. Play stays true, so a stamp whose step seeks also
// starts the player.
void FrmEditor::stamp(Timing::Action action, double pressAt) {
    apply(m_session.stamp(action, markAt(pressAt)));
}

// Goes to the nearest listed speed above or below the current rate, which needs kSpeeds in
// ascending order. The 1e-3 keeps a rate read back slightly off from counting as its own
// neighbour. If the speeds were 0.5, 1 and 1.5 and the rate 1, going up finds the first above
// 1.001, which is 1.5; going down finds 1 as the first not below 0.999 and steps back to 0.5.
void FrmEditor::stepSpeed(int direction) {
    const double now = m_player->rate();
    const auto begin = std::begin(Timing::kSpeeds), end = std::end(Timing::kSpeeds);
    const double* at = direction > 0 ? std::upper_bound(begin, end, now + 1e-3)
                                     : std::lower_bound(begin, end, now - 1e-3) - 1;
    // Past either end of the list the range check fails and the rate stays as it is.
    if (at >= begin && at < end) m_player->setRate(*at);
}

// The way a Step reaches the window. The model hears of changed rows before refresh runs, because
// refresh asks it for the index of the selected row. A negative firstRow means no row changed;
// firstRow 4 with rowCount 2 repaints rows 4 and 5 and their neighbours 3 and 6.
void FrmEditor::apply(const Step& step, bool play) {
    if (!step.message.isEmpty()) m_message = step.message;
    // A refusal changes nothing but the status line: table, overlay and player are left alone. Its
    // message was stored just before, so the user sees the reason.
    if (step.refused) return showStatus();
    if (step.rowsMoved)
        m_model->reload();
    else if (step.firstRow >= 0)
        m_model->rowsChanged(step.firstRow, step.rowCount);
    if (step.rowsMoved || step.firstRow >= 0) showOverlay();
    // Without media a seek is ignored. The pending stop of a clicked syllable has to be dropped
    // first: with a stop at 12.5 s and a seek to 30 s, the next frame would find 30 past 12.5 and
    // pause at once.
    if (step.seek && !m_mediaPath.isEmpty()) {
        m_playUntil = -1;
        m_player->setCurrentPosition(*step.seek);
        if (play) m_player->play();
    }
    refresh();
}

// Brings the table's current row in line with the session. If it is already there nothing happens,
// so a refresh does not pull back a table the user has scrolled.
void FrmEditor::showSelection() {
    if (m_session.lineCount() == 0) return;
    const QModelIndex want = m_model->index(m_session.selected(), 0);
    if (m_table->currentIndex().row() == want.row()) return;
    // Without this flag the change would come back through currentRowChanged, select the line
    // again and, in karaoke mode, begin it anew from inside a refresh.
    m_syncing = true;
    m_table->setCurrentIndex(want);
    m_table->scrollTo(want);
    m_syncing = false;
}

// May be called at any time after buildControls and as often as needed: it only shows what the
// session holds and makes no change to the lines.
void FrmEditor::refresh() {
    const bool lines = m_session.lineCount() > 0;
    for (QPushButton* b : m_lineButtons)
        b->setEnabled(lines);
    const Timing::Actions can = m_session.enabled();
    m_cmdMarkStart->setEnabled(can.testFlag(Timing::Action::MarkStart));
    m_cmdMarkEnd->setEnabled(can.testFlag(Timing::Action::MarkEnd));
    // The mark buttons do what the start and end keys do in the mode, and name the first key.
    const Timing::HotKeys& keys = m_services.keys.hotKeys();
    // value(0) yields an empty string when no key is set for the action, and the caption then
    // stands alone. With F9 as the first key, "标记开始" becomes "标记开始 F9".
    const auto caption = [&](const char* what, Timing::StampAction action) {
        const QString key = keys.keys(action).value(0);
        return QString::fromUtf8(what) + (key.isEmpty() ? QString() : u' ' + key);
    };
    m_cmdMarkStart->setText(caption(m_karaoke ? "本字开始" : "标记开始", Timing::StampAction::Start));
    m_cmdMarkEnd->setText(caption(m_karaoke ? "本字结束" : "标记结束", Timing::StampAction::End));
    m_cmdUndo->setEnabled(m_session.canUndo());
    m_cmdRedo->setEnabled(m_session.canRedo());
    showSelection();

    const QStringList captions = m_session.historyCaptions();
    // The list is filled anew only when its length or last caption differs from the session's. The
    // count is tested before the last item is read, so an empty list is never indexed.
    if (m_history->count() != captions.size() ||
        (m_history->count() && m_history->item(m_history->count() - 1)->text() != captions.last())) {
        m_history->clear();
        m_history->addItems(captions);
    }
    // Entries below historyDone are in effect, the rest can be redone. With five captions and
    // three done, items 0 to 2 get the normal colour, 3 and 4 the grey one, and the list scrolls
    // to item 2.
    for (int i = 0; i < m_history->count(); ++i)
        m_history->item(i)->setForeground(i < m_session.historyDone() ? palette().text() : palette().mid());
    // With everything undone there is no last applied entry, and the index would be -1.
    if (m_session.historyDone() > 0)
        m_history->scrollToItem(m_history->item(int(m_session.historyDone()) - 1));

    // Karaoke mode shows the session's working syllables with its cursor; otherwise the line's own
    // stored syllables are shown, with -1 in place of a cursor.
    if (lines) {
        const Line& l = m_session.lines()[m_session.selected()];
        m_sung->setLine(l.text, m_karaoke ? m_session.syllablesOf(m_session.selected()) : l.syllables,
                        m_karaoke ? m_session.cursor() : -1);
    } else {
        m_sung->setLine(QString(), {});
    }
    showOnStrip();
    showStatus();
}

// Builds the whole line afresh from its parts, so it can be called alone, as showFrame does on
// each frame, without the cost of a full refresh.
void FrmEditor::showStatus() {
    // Every stamp key follows 选项设置 and holds at once; 逐字打轴 adds keys of its own.
    using Timing::StampAction;
    const Timing::HotKeys& keys = m_services.keys.hotKeys();
    QStringList parts;
    if (m_karaoke)
        parts << keys.legend({{{StampAction::Start}, QStringLiteral("本字开始")},
                              {{StampAction::End}, QStringLiteral("本字结束")},
                              {{StampAction::Next}, QStringLiteral("本句结束")},
                              {{StampAction::Undo}, QStringLiteral("撤销")}})
              << kKaraokeOwnKeys;
    else
        parts << keys.legend({{{StampAction::Start}, QStringLiteral("标记开始")},
                              {{StampAction::End}, QStringLiteral("标记结束并到下一句")},
                              {{StampAction::Undo}, QStringLiteral("撤销")}});
    if (m_session.lineCount() > 0)
        parts << QStringLiteral("第 %1 / %2 句").arg(m_session.currentLine()).arg(m_session.lineCount());
    if (!m_mediaPath.isEmpty())
        parts << Editor::timeText(std::llround(m_clock->now() * 1000)) + u'/' +
                     Editor::timeText(std::llround(m_player->duration() * 1000));
    // Without media the journal's pending text takes this place; with media it is the session's
    // notice.
    const QString notice = m_mediaPath.isEmpty() ? m_session.journal().pendingText() : m_session.notice();
    if (!notice.isEmpty()) parts << notice;
    // The message stays through later refreshes until another replaces it, since apply leaves it
    // alone when a step brings none.
    if (!m_message.isEmpty()) parts << m_message;
    m_lblStatus->setText(parts.join(QStringLiteral(" · ")));
}

// Runs once per frame, so it touches only what moves with time and leaves the table, history and
// buttons alone.
void FrmEditor::showFrame(double now) {
    m_lblTime->setText(Editor::timeText(std::llround(now * 1000)));
    // -1 means no stop is set. It is reset before pausing, so that when the user plays on from
    // here the next frame does not pause again.
    if (m_playUntil >= 0 && now >= m_playUntil) {
        m_playUntil = -1;
        m_player->pause();
    }
    // In repeat the session answers with a seek back when the line is over. It goes straight to
    // the player, not through apply, as no line has changed.
    const Timing::Step repeat = m_session.tick(now);
    if (repeat.seek) m_player->setCurrentPosition(*repeat.seek);
    m_sung->setTime(std::llround(now * 1000));
    showStatus();
}

// Takes the presses in the order the poller returns them, each with its own time, so the timer's
// interval does not shift the marks. F9 marks the start; whatever else the poller reports marks
// the end.
void FrmEditor::timerHotkeyTick() {
    for (const Timing::HotKeyPress& press : m_hotKeys->poll())
        stamp(press.key == KeyState::Key::F9 ? Timing::Action::MarkStart : Timing::Action::MarkEnd, press.at);
}

// Returning true consumes the key, false lets it go on to the focused widget.
bool FrmEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // A dialog opened over the editor is a window of its own, so its keys pass untouched, as do
    // those typed into a text box, a cell being edited included.
    if (!widget || widget->window() != this || Timing::isTextBox(watched)) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A held key acts once; its repeats go on to the focused widget.
    if (key->isAutoRepeat()) return false;
    const int code = key->key();
    const Qt::KeyboardModifiers mods = key->modifiers();
    using Timing::StampAction;
    // Here the modifiers must be Ctrl and nothing else, so Ctrl+Shift+Z does not undo by this
    // line. The comma runs apply and then returns true.
    if ((mods == Qt::ControlModifier && code == Qt::Key_Z)) return apply(m_session.undo(), false), true;
    if (m_services.keys.isKeyOf(StampAction::Redo, code, mods)) return apply(m_session.redo(), false), true;
    // Jumps five seconds and stops at the beginning: back from 3 s gives 0, not -2. The key is
    // consumed even when no media is open.
    const bool back = m_services.keys.isKeyOf(StampAction::SeekBack, code, mods);
    if (back || m_services.keys.isKeyOf(StampAction::SeekForward, code, mods)) {
        if (!m_mediaPath.isEmpty())
            m_player->setCurrentPosition(std::max(0.0, m_clock->now() + (back ? -5 : 5)));
        return true;
    }
    const bool slower = m_services.keys.isKeyOf(StampAction::SpeedDown, code, mods);
    if (slower || m_services.keys.isKeyOf(StampAction::SpeedUp, code, mods)) {
        stepSpeed(slower ? -1 : 1);
        return true;
    }
    // The keys below belong to karaoke mode only. Combinations with Ctrl or Alt are passed on,
    // while Shift makes no difference.
    if (!m_karaoke || mods & (Qt::ControlModifier | Qt::AltModifier)) return false;
    switch (code) {
        // Consumed here, the arrows move the syllable cursor and no longer the table's current
        // cell.
        case Qt::Key_Left:
        case Qt::Key_Right:
            apply(m_session.moveCursor(code == Qt::Key_Left ? -1 : 1), false);
            return true;
        case Qt::Key_M:
            apply(m_session.mergeAtCursor(), false);
            return true;
        case Qt::Key_N:
            apply(m_session.splitAtCursor(), false);
            return true;
        default:
            return false;
    }
}

// With nothing unsaved the question is empty. If the close is turned down, the return comes before
// anything is stopped, and the editor goes on as it was.
void FrmEditor::closeEvent(QCloseEvent* event) {
    const QString question = m_session.modified() ? kUnsavedQuestion : QString();
    if (!Timing::confirmClose(event, m_services.dialogs, this, question, m_player.get())) return;
    // The ticker halts before playback is stopped, so no frame reaches showFrame while the window
    // is being taken down.
    m_ticker->halt();
    Timing::stopPlayback(*m_player, {m_timerHotkey});
    // Saved (or never changed): nothing to offer back next time.
    if (!m_session.modified()) m_session.discardJournal();
}

// The window is centred only the first time; shown again after being hidden, it stays where the
// user put it.
void FrmEditor::showEvent(QShowEvent* event) {
    if (!m_placed) Kit::centreWindow(this, QApplication::activeWindow());
    m_placed = true;
    QWidget::showEvent(event);
}
