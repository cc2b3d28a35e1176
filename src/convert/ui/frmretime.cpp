/*
 * Shows one file's lines with their old and new times and writes the re-timed result. loadSource
 * reads the path in the box into m_source, which preview and save then copy, so no operation
 * changes it. Both collect the boxes through request() at the moment they run and hand the copy to
 * Retime, which answers with a problem text or an empty string. Sync points reach m_syncPoints
 * through addPoint, from the button or from F9 while media plays. The player, its clock, the key
 * poller and the timers stay null until openMedia first gets a path.
 */
#include "convert/ui/frmretime.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include "common/numbers.h"
#include "convert/convertsettings.h"
#include "convert/driver.h"
#include "convert/formattable.h"
#include "convert/subtitledocument.h"
#include "convert/targettypes.h"
#include "convert/ui/convertcontrols.h"
#include "convert/ui/frmsmisettings.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/keystate.h"
#include "uikit/services/mediaclock.h"
#include "uikit/services/mediaplayer.h"
#include "uikit/services/preferences.h"
#include "uikit/services/services.h"
#include "uikit/timing/stampkeys.h"
#include "uikit/timing/timing.h"
#include "uikit/twips.h"
#include "uikit/widgets/backdrop.h"
#include "uikit/widgets/controls.h"
#include "uikit/widgets/filedialogs.h"
#include "uikit/widgets/placement.h"

namespace {

using Kit::addButton;
using Kit::addControl;

// Up to ten lines are shown whole; a longer file takes eleven rows, five from each end and one for
// the gap.
constexpr int kShownAtEachEnd = 5;
// Suggestions only, kept as text because request() passes the rate on as text, whether it was
// picked or typed.
const QString kFrameRates[] = {QStringLiteral("23.976"), QStringLiteral("24"), QStringLiteral("25"),
                               QStringLiteral("29.97"),  QStringLiteral("30"), QStringLiteral("50"),
                               QStringLiteral("59.94"),  QStringLiteral("60")};

// A width of 0 also gives a height of 0 and leaves wrapping off; a label with a width is 330 twips
// high and wraps.
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width = 0) {
    QLabel* l =
        Kit::addLabel(parent, name, text, twipsRect(left, top, width, width ? 330 : 0), parent->font());
    if (width) l->setWordWrap(true);
    return l;
}

// hh:mm:ss.mmm of whole milliseconds.
QString clock(qint64 ms) {
    // The division is done in double so the milliseconds survive: 1500 gives 1.5, where whole
    // numbers would give 1.
    return Numbers::formatSeconds(double(ms) / 1000, Numbers::Precision::Double);
}

// The target a source's own format is written by, so that saving keeps the format. Word times
// read from a file whose row writes lines only (an enhanced LRC read as .lrc) choose the target of
// the same extension that keeps them.
int targetOfSource(const QString& path, const SubtitleDocument& doc) {
    // The row is null for a path no format matches, so each use below tests it first.
    const Formats::FormatRow* row = Formats::forSource(path);
    // An unknown format, or one that can be read but not written, falls back to SRT.
    const int own =
        row && row->isTarget() ? row->targetType : TargetTypes::fromCliName(QStringLiteral("srt"));
    const bool words =
        std::any_of(doc.lines.begin(), doc.lines.end(), [](const TimedLine& l) { return l.hasSyllables(); });
    // Nothing to look for when no line has word times, or when the source's own row already keeps
    // them.
    if (!words || (row && row->holds.testFlag(Formats::Holds::Syllables))) return own;
    const QString extension = Formats::extensionOf(path).toLower();
    // The first target in table order wins that both holds word times and lists the source's
    // extension; with none, the source's own target stands.
    for (int t = 0; t < Formats::targetCount(); ++t) {
        const Formats::FormatRow* candidate = Formats::target(t);
        if (candidate->holds.testFlag(Formats::Holds::Syllables) &&
            candidate->outputExtensions.contains(extension))
            return t;
    }
    return own;
}

// The box takes free text and checks nothing itself; a rate that can't be used shows up when the
// operation is run.
QComboBox* frameRateBox(QWidget* parent, const char* name, QRect rect, const QString& initial) {
    auto* box = addControl<QComboBox>(parent, name, rect);
    box->setEditable(true);
    for (const QString& rate : kFrameRates)
        box->addItem(rate);
    box->setCurrentText(initial);
    box->setToolTip(QStringLiteral("可输入任意正数，或分数如 24000/1001"));
    return box;
}

}  // namespace

// Builds all the controls first and connects them afterwards, so filling the target box here
// doesn't yet call proposeOutput. The owner is used only for centring and is not the Qt parent.
FrmRetime::FrmRetime(Services& services, QWidget* owner)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_services(services) {
    setObjectName(QStringLiteral("FrmRetime"));
    setWindowTitle(QStringLiteral("整体时间调整 - Tonvelle"));
    setFixedSize(twips(10500), twips(10100));
    // The window deletes itself when closed, so it has to be created with new and nobody may use a
    // pointer to it after that.
    setAttribute(Qt::WA_DeleteOnClose);

    label(this, "LblInTip", QStringLiteral("源文件"), 360, 380);
    m_txtIn = addControl<QLineEdit>(this, "TxtIn", twipsRect(1440, 300, 7000, 390));
    // Only the first dropped file is used. Setting the text from code doesn't raise
    // editingFinished, so the load is called directly.
    Kit::acceptFileDrops(m_txtIn, [this](const QStringList& files) {
        m_txtIn->setText(files.first());
        loadSource();
        return true;
    });
    auto* file1 = addButton(this, "CmdFile1", QStringLiteral("浏览..."), twipsRect(8640, 300, 1095, 375));
    m_lblSource = label(this, "LblSource", QString(), 1440, 760, 8300);
    label(this, "LblOutTip", QStringLiteral("输出文件"), 360, 1230);
    m_txtOut = addControl<QLineEdit>(this, "TxtOut", twipsRect(1440, 1150, 7000, 390));
    auto* file2 = addButton(this, "CmdFile2", QStringLiteral("浏览..."), twipsRect(8640, 1150, 1095, 375));
    label(this, "LblTypeTip", QStringLiteral("目标格式"), 360, 1730);
    m_cboType = addControl<QComboBox>(this, "CboType", twipsRect(1440, 1650, 3300, 360));
    // Targets are added in number order, so an item's index equals its target number. loadSource
    // relies on this when it selects by index, while other places read the item's data.
    for (int t = 0; t < Formats::targetCount(); ++t)
        m_cboType->addItem(TargetTypes::caption(t), t);

    label(this, "LblOperationTip", QStringLiteral("调整方式"), 360, 2250);
    m_operations = new QButtonGroup(this);
    const struct {
        const char* name;
        const char* caption;
        Retime::Operation operation;
        int left;
    } kOperations[] = {{"OptShift", "整体平移", Retime::Operation::Shift, 1440},
                       {"OptSync", "按同步点调整", Retime::Operation::Sync, 3000},
                       {"OptFrame", "帧率换算", Retime::Operation::FrameRate, 5000},
                       {"OptOffset", "仅应用偏移量", Retime::Operation::Offset, 6600}};
    for (const auto& o : kOperations) {
        auto* option = addControl<QRadioButton>(this, o.name, twipsRect(o.left, 2200, 1800, 360));
        option->setText(QString::fromUtf8(o.caption));
        option->setStyleSheet(QStringLiteral("color: white;"));
        // The button id is the operation's enum value, which lets checkedId() be cast straight
        // back to Retime::Operation.
        m_operations->addButton(option, int(o.operation));
    }
    m_operations->button(int(Retime::Operation::Shift))->setChecked(true);

    // Shift: by how much, and which lines.
    m_shiftControls << label(this, "LblShift", QStringLiteral("平移（秒，负数提前）"), 720, 2780);
    m_txtShift = addControl<QLineEdit>(this, "TxtShift", twipsRect(2700, 2700, 1500, 375));
    m_txtShift->setToolTip(QStringLiteral("秒数（如 -1.5）或 时:分:秒.毫秒"));
    m_shiftControls << m_txtShift << label(this, "LblFirst", QStringLiteral("从第"), 4400, 2780);
    m_txtFirst = Kit::addNumberBox(this, "TxtFirst", twipsRect(4950, 2700, 735, 375));
    m_shiftControls << m_txtFirst << label(this, "LblLast", QStringLiteral("行至第"), 5800, 2780);
    m_txtLast = Kit::addNumberBox(this, "TxtLast", twipsRect(6550, 2700, 735, 375));
    m_shiftControls << m_txtLast
                    << label(this, "LblLastTail", QStringLiteral("行（不填为全部）"), 7400, 2780);

    // Sync: lines whose real start is known.
    m_syncControls << label(this, "LblSyncLine", QStringLiteral("第"), 720, 3280);
    m_txtSyncLine = Kit::addNumberBox(this, "TxtSyncLine", twipsRect(1000, 3200, 735, 375));
    m_syncControls << m_txtSyncLine << label(this, "LblSyncAt", QStringLiteral("行应开始于"), 1850, 3280);
    m_txtSyncTime = addControl<QLineEdit>(this, "TxtSyncTime", twipsRect(3000, 3200, 1600, 375));
    m_txtSyncTime->setToolTip(QStringLiteral("时:分:秒.毫秒 或秒数"));
    auto* addPoint = addButton(this, "CmdAddPoint", QStringLiteral("添加"), twipsRect(4700, 3200, 855, 375));
    auto* removePoint =
        addButton(this, "CmdRemovePoint", QStringLiteral("删除"), twipsRect(5650, 3200, 855, 375));
    m_listSync = addControl<QListWidget>(this, "ListSync", twipsRect(6700, 3200, 3400, 1000));
    m_syncControls << m_txtSyncTime << addPoint << removePoint << m_listSync
                   << label(this, "LblSyncHint",
                            QStringLiteral("一个同步点即整体平移；两个按直线、更多按折线调整全部字幕"), 720,
                            4650, 9000);
    // Or the line's real start found by ear: F9 marks it while the media plays.
    auto* media = addButton(this, "CmdMedia", QStringLiteral("打开媒体..."), twipsRect(720, 4200, 1300, 375));
    media->setToolTip(QStringLiteral("播放歌曲或视频的声音，在所填行真正开始处按 F9"));
    m_cmdPlay = addButton(this, "CmdPlay", QStringLiteral("播放"), twipsRect(2100, 4200, 900, 375));
    // Stays off until a media file has been accepted. The button is left out of m_syncControls on
    // purpose of state: it follows the media, not the chosen operation, so playback can still be
    // paused after switching.
    m_cmdPlay->setEnabled(false);
    m_lblMediaTime = label(this, "LblMediaTime", QString(), 3100, 4280, 3500);
    m_syncControls << media;

    // Frame rate.
    m_frameControls << label(this, "LblFrameFrom", QStringLiteral("原帧率"), 720, 5180);
    m_cboFrameFrom =
        frameRateBox(this, "CboFrameFrom", twipsRect(1500, 5100, 1300, 360), QStringLiteral("25"));
    m_frameControls << m_cboFrameFrom << label(this, "LblFrameTo", QStringLiteral("新帧率"), 3000, 5180);
    m_cboFrameTo =
        frameRateBox(this, "CboFrameTo", twipsRect(3800, 5100, 1300, 360), QStringLiteral("23.976"));
    m_frameControls << m_cboFrameTo;
    m_lblOffset = label(this, "LblOffset", QString(), 5300, 5180, 4800);

    m_listPreview = addControl<QTableWidget>(this, "ListPreview", twipsRect(360, 5600, 9780, 3650));
    m_listPreview->setColumnCount(6);
    m_listPreview->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("原开始"),
                                              QStringLiteral("原结束"), QStringLiteral("新开始"),
                                              QStringLiteral("新结束"), QStringLiteral("文本")});
    m_listPreview->verticalHeader()->hide();
    // Both ends of the file, eleven rows, fit without scrolling.
    m_listPreview->verticalHeader()->setDefaultSectionSize(m_listPreview->fontMetrics().height() + 6);
    m_listPreview->horizontalHeader()->setStretchLastSection(true);
    m_listPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listPreview->setSelectionMode(QAbstractItemView::NoSelection);

    auto* previewButton =
        addButton(this, "CmdPreview", QStringLiteral("预览"), twipsRect(5900, 9400, 1215, 495));
    auto* saveButton = addButton(this, "CmdSave", QStringLiteral("保存"), twipsRect(7200, 9400, 1215, 495));
    auto* exit = addButton(this, "CmdExit", QStringLiteral("返回"), twipsRect(8500, 9400, 1215, 495));

    connect(file1, &QPushButton::clicked, this, &FrmRetime::browseSource);
    connect(file2, &QPushButton::clicked, this, &FrmRetime::browseOutput);
    // editingFinished also comes when the box merely loses focus. Without the comparison each such
    // exit would read the file again and throw away the sync points and the output path.
    connect(m_txtIn, &QLineEdit::editingFinished, this, [this] {
        if (m_txtIn->text() != m_sourcePath) loadSource();
    });
    connect(m_cboType, &QComboBox::currentIndexChanged, this, &FrmRetime::proposeOutput);
    connect(m_operations, &QButtonGroup::idClicked, this, &FrmRetime::chooseOperation);
    connect(addPoint, &QPushButton::clicked, this, &FrmRetime::addSyncPoint);
    connect(removePoint, &QPushButton::clicked, this, [this] {
        // currentRow() is -1 when nothing is selected.
        const int row = m_listSync->currentRow();
        if (row < 0 || row >= m_syncPoints.size()) return;
        // Row n of the list is entry n of m_syncPoints, so both must be removed together.
        m_syncPoints.removeAt(row);
        // takeItem gives the item up to the caller, who has to delete it.
        delete m_listSync->takeItem(row);
    });
    connect(media, &QPushButton::clicked, this, &FrmRetime::openMedia);
    connect(m_cmdPlay, &QPushButton::clicked, this, [this] {
        // Covers the time before the first media file, when no player exists.
        if (!m_player) return;
        if (m_player->state() == MediaPlayer::State::Playing)
            m_player->pause();
        else
            m_player->play();
    });
    // A line of the list picked for a sync point: its number goes into the box.
    connect(m_listPreview, &QTableWidget::cellClicked, this, [this](int row, int) {
        // Stays false for a missing cell and for the "…" row, whose text is no number, so neither
        // changes the box. The box is enabled only for the sync operation, which makes clicks do
        // nothing in the others.
        bool ok = false;
        const QTableWidgetItem* number = m_listPreview->item(row, 0);
        const int line = number ? number->text().toInt(&ok) : 0;
        if (ok && m_txtSyncLine->isEnabled()) m_txtSyncLine->setText(QString::number(line));
    });
    connect(previewButton, &QPushButton::clicked, this, &FrmRetime::preview);
    connect(saveButton, &QPushButton::clicked, this, &FrmRetime::save);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);

    // setChecked above doesn't raise idClicked, so the groups have to be enabled and disabled once
    // by hand.
    chooseOperation();
    Kit::centreOnFirstShow(this, owner);
}

// Defined here because the header only forward-declares MediaPlayer and HotKeyPoller, and
// unique_ptr needs the full types to delete them.
FrmRetime::~FrmRetime() = default;

void FrmRetime::showError(const QString& message) {
    m_services.dialogs.messageBox(this, messageText(message), DialogService::Icon::Warning,
                                  DialogService::Buttons::Ok, QStringLiteral("错误！"));
}

// Enables the one group that belongs to the checked operation, labels included. For Offset all
// three go grey, as it takes no input. Disabled boxes keep their text.
void FrmRetime::chooseOperation() {
    const auto operation = Retime::Operation(m_operations->checkedId());
    for (QWidget* w : m_shiftControls)
        w->setEnabled(operation == Retime::Operation::Shift);
    for (QWidget* w : m_syncControls)
        w->setEnabled(operation == Retime::Operation::Sync);
    for (QWidget* w : m_frameControls)
        w->setEnabled(operation == Retime::Operation::FrameRate);
}

void FrmRetime::browseSource() {
    const QString path =
        Kit::FileDialogs(m_services, this, SettingsKeys::FolderLyrics)
            .openFile(QStringLiteral("打开"), ConvertControls::kSourceFilter, m_txtIn->text());
    if (path.isEmpty()) return;
    m_txtIn->setText(path);
    loadSource();
}

void FrmRetime::browseOutput() {
    const QString path =
        Kit::FileDialogs(m_services, this, SettingsKeys::FolderLyrics)
            .saveFile(QStringLiteral("另存为"), ConvertControls::kSourceFilter, m_txtOut->text());
    // A cancelled dialog returns an empty path and leaves the box as it was.
    if (!path.isEmpty()) m_txtOut->setText(path);
}

// Drops everything tied to the previous file before reading, so a failed read can't leave old
// lines or old sync points behind; those points name lines by number and would mean nothing in
// another file.
void FrmRetime::loadSource() {
    m_source.reset();
    // Recorded before the read, even if it fails: leaving the box again with the same bad path
    // then doesn't repeat the error.
    m_sourcePath = m_txtIn->text();
    m_syncPoints.clear();
    m_listSync->clear();
    m_lblSource->clear();
    m_lblOffset->clear();
    if (m_sourcePath.isEmpty()) {
        showLines(nullptr);
        return;
    }
    // Read as the conversion window reads: its last-line time and frame rate, its word choices, and the
    // offset in the times (no writer keeps a separate one, so leaving it out would lose it).
    const ConvertSettings settings = loadConvertSettings(m_services.settings);
    OptionInput options;
    options.lastLineText = settings.lastLine;
    options.frameText = settings.frame;
    options.keepHeader = settings.keepHeader;
    options.words = settings.words;  // how translations are read, and placed in the LRC it writes
    options.encoding = m_services.prefs.outputEncoding();
    options.smi = FrmSmiSettings::valuesInForce(m_services);
    // Read into a separate document; m_source takes it over only after success and is null until
    // then.
    auto doc = std::make_unique<SubtitleDocument>();
    copyOptions(*doc, options);
    // The isFile test comes first, so a missing path or a folder is never passed to the reader.
    const bool read = QFileInfo(m_sourcePath).isFile() && readSourceInto(*doc, m_sourcePath);
    if (!read) {
        for (const QString& message : doc->takeMessages())
            showError(message);
        // The reader never ran in this case, so the message has to come from here.
        if (!QFileInfo(m_sourcePath).isFile()) showError(QStringLiteral("源文件未找到，请重新选择！"));
        m_lblSource->setText(QStringLiteral("未能读取源文件"));
        showLines(nullptr);
        return;
    }
    // Taken before applyOffset works on the document, so the label can still give the figure the
    // file came with.
    const double offset = doc->offsetMs;
    Retime::applyOffset(*doc);
    m_lblSource->setText(QStringLiteral("共 %1 行").arg(doc->lineCount()));
    if (offset != 0) m_lblOffset->setText(QStringLiteral("源文件偏移量 %1 毫秒，已计入时间").arg(offset));
    m_source = std::move(doc);
    // If this changes the index, proposeOutput runs at once with the old output text still in the
    // box. The clear and the explicit call below settle the final proposal, and also cover an
    // unchanged index, which raises no signal.
    m_cboType->setCurrentIndex(targetOfSource(m_sourcePath, *m_source));
    m_txtOut->clear();
    proposeOutput();
    showLines(nullptr);
}

void FrmRetime::proposeOutput() {
    // The proposal is built from the source's path, so without one a change of target leaves the
    // output box alone.
    if (m_sourcePath.isEmpty()) return;
    const int type = m_cboType->currentData().toInt();
    // A path this window proposed is proposed afresh (a.srt -> a-new.srt, then a.lrc for LRC); one
    // the user typed or chose keeps its name and gets the new extension.
    const QString typed = m_txtOut->text() == m_proposedOutput ? QString() : m_txtOut->text();
    // Remembered before it goes into the box: the next call compares the two to tell a proposal
    // from a path the user entered.
    m_proposedOutput = proposeOutputPath(m_sourcePath, typed, TargetTypes::extensionFor(type, typed));
    m_txtOut->setText(m_proposedOutput);
}

// Checks the typed line and time, then leaves the storing to addPoint. Line numbers count from 1,
// as in the preview's first column.
void FrmRetime::addSyncPoint() {
    bool ok = false;
    const int line = m_txtSyncLine->text().toInt(&ok);
    // Has to come before the range check, which reads the line count through m_source.
    if (!m_source) return showError(QStringLiteral("请先选择源文件！"));
    if (!ok || line < 1 || line > m_source->lineCount())
        return showError(QStringLiteral("请输入正确的行号！/\\行号范围：1～%1").arg(m_source->lineCount()));
    const std::optional<double> at = RetimeText::parseTimeMs(m_txtSyncTime->text());
    // A time that can't be parsed comes back empty; a negative one parses but is refused too,
    // since no line can start before 0:00.
    if (!at || *at < 0) return showError(QStringLiteral("请输入正确的时间！/\\时:分:秒.毫秒 或秒数"));
    addPoint(line, *at);
}

// Expects a line number the caller has already checked against the source. The new point goes to
// the end of both lists, so they keep the order of adding, not of lines: 3, 8, then 3 again leaves
// 8, 3.
void FrmRetime::addPoint(int line, double atMs) {
    // A second point for the same line replaces the first.
    for (qsizetype i = 0; i < m_syncPoints.size(); ++i) {
        if (m_syncPoints[i].line == line) {
            m_syncPoints.removeAt(i);
            delete m_listSync->takeItem(int(i));
            // One match is all there can be, because every point is added here and replaces its
            // predecessor.
            break;
        }
    }
    m_syncPoints.append({line, atMs});
    // Rounded for display only; m_syncPoints keeps the fraction of a millisecond.
    m_listSync->addItem(QStringLiteral("第 %1 行 → %2").arg(line).arg(clock(qint64(std::llround(atMs)))));
    // Emptied for the next point. After an F9 mark this also means that the next press finds no
    // line and only fills the time box until a line is named.
    m_txtSyncLine->clear();
    m_txtSyncTime->clear();
}

// Copies the boxes of all operations, whichever is checked, and parses none of the text. Bad input
// is therefore reported by the Retime call that receives the request.
Retime::Request FrmRetime::request() const {
    Retime::Request r;
    r.operation = Retime::Operation(m_operations->checkedId());
    r.shift = m_txtShift->text();
    r.firstLine = m_txtFirst->text();
    r.lastLine = m_txtLast->text();
    r.syncPoints = m_syncPoints;
    r.fromRate = m_cboFrameFrom->currentText();
    r.toRate = m_cboFrameTo->currentText();
    return r;
}

std::unique_ptr<SubtitleDocument> FrmRetime::retimed() {
    if (!m_source) {
        showError(QStringLiteral("请先选择源文件！"));
        return nullptr;
    }
    // Each run starts from the lines as read, so saving twice with a shift of 2 seconds moves them
    // by 2, not 4.
    auto after = std::make_unique<SubtitleDocument>(*m_source);
    // The copy brings the report along; starting from zero makes the notice after saving count
    // only this run.
    after->report.movedToZero = after->report.droppedBeforeZero = 0;
    const QString problem = Retime::run(*after, request());
    if (!problem.isEmpty()) {
        showError(problem);
        return nullptr;
    }
    return after;
}

// Fills the table from m_source and, when after is given, adds the new times beside it. With null
// the two new-time columns stay blank; with no source the table is left empty.
void FrmRetime::showLines(const SubtitleDocument* after) {
    m_listPreview->setRowCount(0);
    if (!m_source) return;
    const int count = m_source->lineCount();
    QList<int> shown;
    // With 12 lines this picks 1 to 5 and 8 to 12. With 8 both ranges overlap and each line is
    // still listed once.
    for (int i = 1; i <= count; ++i)
        if (i <= kShownAtEachEnd || i > count - kShownAtEachEnd) shown << i;
    // One extra row for the "…", only when lines are left out: 12 lines give 10 + 1 = 11 rows.
    m_listPreview->setRowCount(int(shown.size()) + (count > 2 * kShownAtEachEnd ? 1 : 0));
    int row = 0;
    // Writes to whatever row currently is, held by reference. The table takes ownership of the
    // item.
    const auto put = [this, &row](int column, const QString& text) {
        m_listPreview->setItem(row, column, new QTableWidgetItem(text));
    };
    for (int i : shown) {
        // The first line of the tail, number 8 of 12: the gap row goes in before it and pushes it
        // one row down.
        if (i == count - kShownAtEachEnd + 1 && count > 2 * kShownAtEachEnd) {
            put(0, QStringLiteral("…"));
            ++row;
        }
        const TimedLine& l = m_source->line(i);
        put(0, QString::number(i));
        put(1, clock(l.start.totalMs()));
        put(2, clock(l.end.totalMs()));
        // The result still holds every line where it was; what will be settled before 0:00 is
        // shown as it will be saved.
        if (after) {
            // Looked up by the same number as the source line, so the document passed in must not
            // have lost or reordered any.
            const TimedLine& a = after->line(i);
            // A line from -2.0 s to -0.1 s is marked as deleted; one from -0.3 s to 0.9 s is shown
            // starting at zero with its end unchanged.
            if (a.end.totalMs() <= 0) {
                put(3, QStringLiteral("（删去）"));
            } else {
                put(3, clock(std::max<qint64>(a.start.totalMs(), 0)));
                put(4, clock(a.end.totalMs()));
            }
        }
        // Line breaks are held in the text as a backslash and an n. The replacement works on a
        // copy, as replace() changes the string it is called on.
        put(5, QString(l.text).replace(QStringLiteral("\\n"), QStringLiteral(" / ")));
        ++row;
    }
    m_listPreview->resizeColumnsToContents();
}

// Uses runKeepingLines where save uses run, because showLines pairs old and new lines by number.
void FrmRetime::preview() {
    if (!m_source) return showError(QStringLiteral("请先选择源文件！"));
    SubtitleDocument moved(*m_source);
    const QString problem = Retime::runKeepingLines(moved, request());
    if (!problem.isEmpty()) return showError(problem);
    showLines(&moved);
    // What saving will say about lines before 0:00.
    SubtitleDocument settled(moved);
    // Settling is done on a second copy just to get these two counts; the table has to be filled
    // from the one that still has all its lines.
    settled.report.movedToZero = settled.report.droppedBeforeZero = 0;
    settled.settleNegativeTimes();
    // The notice may contain line breaks, which become spaces to suit the label.
    m_lblSource->setText(
        ConvertControls::withNegativeTimesNotice(QStringLiteral("共 %1 行").arg(m_source->lineCount()),
                                                 settled.report.movedToZero, settled.report.droppedBeforeZero)
            .replace(u'\n', u' '));
}

void FrmRetime::save() {
    // The operation is run before the output path is looked at, so wrong input is reported first
    // and nothing has been written by then.
    const std::unique_ptr<SubtitleDocument> after = retimed();
    if (!after) return;
    const QString output = m_txtOut->text();
    if (output.isEmpty()) return showError(QStringLiteral("请选择输出文件！"));
    const QFileInfo target(output);
    if (target.exists()) {
        // Canonical paths resolve links and relative parts, so the source is recognised even when
        // it is spelt differently. They are empty for a file that doesn't exist, which is why this
        // is asked only once the target is known to exist.
        const bool overSource = target.canonicalFilePath() == QFileInfo(m_sourcePath).canonicalFilePath();
        const QString question =
            overSource
                ? QStringLiteral("输出文件就是源文件，保存后原来的时间将无法找回。/\\确定要覆盖源文件吗？")
                : QStringLiteral("目标文件已存在，是否覆盖？");
        // Any answer but Yes leaves the existing file untouched.
        if (m_services.dialogs.messageBox(this, messageText(question), DialogService::Icon::Question,
                                          DialogService::Buttons::YesNo,
                                          QStringLiteral("是否覆盖？")) != DialogService::Yes)
            return;
    }
    // Set on the copy only; m_source keeps the options it was read with.
    after->options.targetType = m_cboType->currentData().toInt();
    after->options.targetChosen = true;
    // On failure the messages collected in the document are shown and the window stays as it is,
    // ready for another try.
    if (!writeTargetFrom(*after, output)) {
        for (const QString& message : after->takeMessages())
            showError(message);
        return;
    }
    // Brings the table in line with what was just saved. m_source isn't read again, even if its
    // file was overwritten, so the old times shown and any further save still start from the first
    // reading.
    preview();
    m_services.dialogs.messageBox(this,
                                  ConvertControls::withNegativeTimesNotice(
                                      ConvertControls::withUnencodableNotice(QStringLiteral("保存成功！"),
                                                                             after->report.unencodableChars),
                                      after->report.movedToZero, after->report.droppedBeforeZero),
                                  DialogService::Icon::Information, DialogService::Buttons::Ok,
                                  QStringLiteral("信息"));
}

void FrmRetime::openMedia() {
    const QString path = Kit::FileDialogs(m_services, this, SettingsKeys::FolderMedia)
                             .openFile(QStringLiteral("打开"), QStringLiteral("视频、音频文件 (*.*)|*.*"));
    if (path.isEmpty()) return;
    // Made once and reused for later files; doing it each time would connect the signal again. The
    // clock is built on the player, so the player comes first.
    if (!m_player) {
        m_player = Timing::addPlayer(m_services.media, MediaPlayer::Mode::Hidden, this);
        m_clock = Timing::addClock(*m_player, m_services.clock, this);
        m_hotKeys = std::make_unique<Timing::HotKeyPoller>(m_services.keys, m_services.clock);
        m_timer1 = Timing::addTimer(this, "Timer1", [this] { timer1Tick(); });
        m_timerHotkey = Timing::addTimer(this, "Timer_Hotkey", [this] { timerHotkeyTick(); });
        // The caption follows the player's state rather than the click, so it is also right when
        // the state changes for another reason.
        connect(m_player.get(), &MediaPlayer::stateChanged, this, [this] {
            m_cmdPlay->setText(m_player->state() == MediaPlayer::State::Playing ? QStringLiteral("暂停")
                                                                                : QStringLiteral("播放"));
        });
    }
    // A refused file leaves the play button off, even if an earlier one had enabled it.
    if (!m_player->setUrl(path)) {
        showError(QStringLiteral("无法播放该文件：") + m_player->errorString());
        m_cmdPlay->setEnabled(false);
        return;
    }
    m_cmdPlay->setEnabled(true);
    m_hotKeys->start();
    m_timer1->start();
    m_timerHotkey->start();
}

void FrmRetime::timer1Tick() {
    if (!m_player) return;
    // The clock and the player count in seconds, clock() takes milliseconds; fractions of a
    // millisecond are cut off.
    m_lblMediaTime->setText(clock(qint64(m_clock->now() * 1000)) + QStringLiteral(" / ") +
                            clock(qint64(m_player->duration() * 1000)));
}

void FrmRetime::timerHotkeyTick() {
    if (!m_hotKeys) return;
    // Presses are fetched whatever the operation, and those that don't concern sync points are
    // skipped one by one.
    for (const Timing::HotKeyPress& press : m_hotKeys->poll()) {
        // Only while sync points are being picked; each press at its own instant.
        if (press.key != KeyState::Key::F9 || m_operations->checkedId() != int(Retime::Operation::Sync))
            continue;
        // Uses the moment of the press and the user's key latency, not the time of this tick,
        // which may come noticeably later. The result is in seconds, so 83.25 becomes 83250 ms
        // below.
        const double at = Timing::markTime(*m_clock, press.at, m_services.prefs.keyLatencyMs());
        bool ok = false;
        const int line = m_txtSyncLine->text().toInt(&ok);
        // The same range test as in addSyncPoint, but without a message, so a press during
        // playback is never interrupted by a dialog. When it fails, the time is kept in the box
        // instead.
        if (m_source && ok && line >= 1 && line <= m_source->lineCount()) {
            addPoint(line, at * 1000);
        } else {
            // No line named yet: the mark waits in the box for one.
            m_txtSyncTime->setText(clock(qint64(std::llround(at * 1000))));
        }
    }
}

void FrmRetime::closeEvent(QCloseEvent* event) {
    // The timers are created along with the player, so without a player there is nothing to stop
    // and both pointers are still null.
    if (m_player) Timing::stopPlayback(*m_player, {m_timer1, m_timerHotkey});
    QWidget::closeEvent(event);
}

void FrmRetime::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Covers the whole window; the white captions of the operation buttons are drawn on top of it.
    paintBackdrop(painter, rect(), Backdrop::Sky);
}
