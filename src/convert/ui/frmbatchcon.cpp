#include "convert/ui/frmbatchcon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

#include "common/programfolder.h"
#include "common/safeopen.h"
#include "common/settingsstore.h"
#include "common/textfile.h"
#include "convert/driver.h"
#include "convert/subtitledocument.h"
#include "convert/targettypes.h"
#include "convert/ui/convertcontrols.h"
#include "convert/ui/frmsmisettings.h"
#include "uikit/services/clock.h"
#include "uikit/services/desktop.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/preferences.h"
#include "uikit/services/services.h"
#include "uikit/twips.h"
#include "uikit/widgets/backdrop.h"
#include "uikit/widgets/controls.h"
#include "uikit/widgets/filedialogs.h"
#include "uikit/widgets/placement.h"

namespace {

using namespace ConvertControls;
using Kit::addButton;
using Kit::addControl;

const QString kTitle = QStringLiteral("歌词字幕格式转换");
const QColor kChosen(255, 128, 0);
// The dark band of the background picture, behind the white target labels; it reaches below the
// second line of the last, two-line label.
const int kBandBottom = twips(1395 + 615);

// Label positions as the grid reads them, left to right: the row order is not the index order.
constexpr int kLefts[] = {360, 2475, 4605, 6720};
constexpr int kRowTops[] = {600, 1005, 1395};
constexpr int kGrid[3][4] = {{0, 1, 2, 3}, {4, 6, 7, 5}, {8, 9, 10, 11}};
// How often a running batch shows its progress: often enough to look smooth, seldom enough that
// painting costs nothing beside the conversions.
constexpr double kProgressInterval = 0.05;

// Positions are in twips, 15 to a pixel, so left 360 becomes pixel 24. The label is sized to its
// text once; a caller that changes the font later has to call adjustSize again.
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    l->adjustSize();
    l->move(twips(left), twips(top));
    return l;
}

// Restores the normal pointer however a run ends.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so this push needs exactly one matching pop, which the
    // destructor does on every way out of the scope.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

FrmBatchCon::FrmBatchCon(Services& services, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_services(services),
      m_doc(std::make_unique<SubtitleDocument>()) {
    setObjectName(QStringLiteral("FrmBatchCon"));
    setWindowTitle(QStringLiteral("批量转换 - Tonvelle"));
    setFixedSize(twips(10005), twips(6000));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* typeTip = addLabel(this, "LblTypeTip", QStringLiteral("目标格式："), 360, 240);
    typeTip->setStyleSheet(QStringLiteral("color: white"));

    m_lblType.resize(TargetTypes::kCount);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            const int index = kGrid[row][col];
            auto* l = Kit::addChoiceLabel(this, "LblType", TargetTypes::caption(index),
                                          index == 11 ? twipsRect(kLefts[col], kRowTops[row], 1785, 615)
                                                      : twipsRect(kLefts[col], kRowTops[row], 1800, 255),
                                          [this, index] { chooseTarget(index); });
            l->setProperty("controlIndex", index);
            l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            l->setWordWrap(true);
            l->setFont(Kit::font(QStringLiteral("Tahoma"), 10.5));
            // The given 17 pixels are one short of a line of this face at 10.5 points.
            const int lineHeight = QFontMetrics(l->font()).size(Qt::TextShowMnemonic, l->text()).height();
            l->resize(l->width(), qMax(l->height(), lineHeight));
            l->setStyleSheet(QStringLiteral("color: white"));
            l->setCursor(Qt::PointingHandCursor);
            l->installEventFilter(this);
            m_lblType[index] = l;
        }
    }

    // Right of the labels' grid, a column of its own: the targets after the twelve, and the chosen
    // one's choice.
    m_other.build(this, m_services.dialogs, twipsRect(8610, 640, 0, 0).topLeft(),
                  twipsRect(8610, 880, 1320, 330), twipsRect(8610, 1290, 1320, 330),
                  [this](int t) { chooseTarget(t); });

    addLabel(this, "LblListTip", QStringLiteral("文件列表："), 360, 2040);
    auto* cmdOpen = addButton(this, "CmdOpen", QStringLiteral("添加文件"), twipsRect(4200, 1920, 975, 375));
    auto* cmdRemove =
        addButton(this, "CmdRemove", QStringLiteral("移出列表"), twipsRect(5280, 1920, 975, 375));
    // One encoding for every file of the list: a list is usually one collection from one source.
    addLabel(this, "LblSourceEncodingTip", QStringLiteral("源文件编码"), 1560, 2010);
    m_cboSourceEncoding = addSourceEncodingChoice(this, twipsRect(2520, 1935, 1560, 345));
    // Above the options, below the last target label: the room under the options belongs to the
    // output folder.
    addLabel(this, "LblChineseTip", kChineseCaption, 6600, 2085);
    m_listIn = addControl<QListWidget>(this, "ListIn", twipsRect(360, 2350, 5895, 2580));
    Kit::acceptFileDrops(m_listIn, [this](const QStringList& files) {
        m_listIn->addItems(files);
        return true;
    });
    m_listInShow = addControl<QListWidget>(this, "ListInShow", twipsRect(360, 2350, 5895, 2580));
    m_listInShow->hide();
    // One line per path: without this every removal during a run lays out every remaining entry.
    m_listIn->setUniformItemSizes(true);
    m_listInShow->setUniformItemSizes(true);

    auto* optionTip = addLabel(this, "LblOptionTip", QStringLiteral("转换选项"), 6430, 2400);
    QFont bold = optionTip->font();
    bold.setBold(true);
    optionTip->setFont(bold);
    optionTip->adjustSize();
    auto* smiOptions = addLabel(this, "LblSmiOptions", QStringLiteral("SMI转换选项"), 8160, 2400);
    smiOptions->setStyleSheet(QStringLiteral("color: green; text-decoration: underline"));
    smiOptions->setCursor(Qt::CrossCursor);
    smiOptions->installEventFilter(this);

    addLabel(this, "LblTipLastline", QStringLiteral("最后一行字幕持续时间（秒）"), 6600, 2850);
    addLabel(this, "LblTipFrame", QStringLiteral("视频文件帧率（范围：1-30）"), 6600, 3360);
    m_options.build(this, twipsRect(9120, 2750, 735, 375), twipsRect(9120, 3255, 735, 375),
                    twipsRect(6600, 3800, 3255, 375), twipsRect(6600, 4320, 3255, 375),
                    twipsRect(7560, 2010, 2295, 345));
    // Under the options, how the sources give their translations.
    m_other.buildReading(this, twipsRect(7560, 4770, 2295, 375));

    addLabel(this, "LblOutPath", QStringLiteral("文件输出路径"), 360, 5160);
    m_txtSavePath = addControl<QLineEdit>(this, "TxtSavePath", twipsRect(1680, 5040, 4815, 375));
    Kit::acceptFileDrops(m_txtSavePath, [this](const QStringList& files) {
        m_txtSavePath->setText(withTrailingSeparator(files.first()));
        m_txtSavePath->setCursorPosition(m_txtSavePath->text().size());
        return true;
    });
    auto* saveBrowse =
        addButton(this, "CmdSaveBrowse", QStringLiteral("浏览"), twipsRect(6600, 5040, 735, 375));
    addLabel(this, "LblProgress", QStringLiteral("转换进度"), 360, 5565);
    m_progress = addControl<QProgressBar>(this, "ProgressBar1", twipsRect(1680, 5520, 5655, 255));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    auto* start = addButton(this, "CmdStart", QStringLiteral("开始转换"), twipsRect(7560, 5280, 1095, 495));
    auto* exit = addButton(this, "CmdExit", QStringLiteral("返回"), twipsRect(8760, 5280, 1095, 495));

    const QString lightGrey = QStringLiteral("background-color: rgb(224, 224, 224)");
    cmdOpen->setStyleSheet(lightGrey);
    cmdRemove->setStyleSheet(lightGrey);

    connect(cmdOpen, &QPushButton::clicked, this, &FrmBatchCon::addFiles);
    connect(cmdRemove, &QPushButton::clicked, this, &FrmBatchCon::removeSelected);
    connect(saveBrowse, &QPushButton::clicked, this, &FrmBatchCon::browseSaveFolder);
    connect(start, &QPushButton::clicked, this, &FrmBatchCon::startBatch);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);

    m_doc->options.targetType = -1;
    m_doc->options.targetChosen = false;
    m_doc->report.errorLog.clear();
    readSettings();
    Kit::centreOnFirstShow(this, owner);
}

// Defined here, where SubtitleDocument is complete: the header only declares it, and unique_ptr
// cannot delete an incomplete type.
FrmBatchCon::~FrmBatchCon() = default;

void FrmBatchCon::readSettings() {
    loadSettings(m_services.settings, m_options, m_other);
}

void FrmBatchCon::writeSettings() {
    saveSettings(m_services.settings, m_options, m_other);
}

void FrmBatchCon::chooseTarget(int index) {
    for (int i = 0; i < m_lblType.size(); ++i) {
        QFont font = m_lblType[i]->font();
        font.setBold(i == index);
        m_lblType[i]->setFont(font);
        m_lblType[i]->setStyleSheet(i == index ? QStringLiteral("color: rgb(255, 128, 0)")
                                               : QStringLiteral("color: white"));
    }
    m_other.select(index);
    m_doc->options.targetChosen = true;
    m_doc->options.targetType = index;
}

void FrmBatchCon::addFiles() {
    // The last listed path goes to the dialog as the current one, or an empty string when the list
    // is empty.
    const QString inList = m_listIn->count() ? m_listIn->item(m_listIn->count() - 1)->text() : QString();
    const QStringList files = Kit::FileDialogs(m_services, this, SettingsKeys::FolderLyrics)
                                  .openFiles(QStringLiteral("打开"), kSourceFilter, inList);
    if (files.isEmpty()) return;
    m_listIn->addItems(files);
    // The folder of the last file chosen; one dialog always returns files of one folder.
    const QString& last = files.last();
    // Keeps the slash: "D:/a/b.lrc" gives "D:/a/". Without any slash lastIndexOf returns -1, so
    // the length is 0 and the box becomes empty. Each addition replaces the folder entered before.
    m_txtSavePath->setText(last.left(last.lastIndexOf(u'/') + 1));
}

void FrmBatchCon::removeSelected() {
    const int row = m_listIn->currentRow();
    // An item list can have a current row that is not selected, for instance after a deselection,
    // so both are required before anything is removed.
    if (row < 0 || !m_listIn->item(row)->isSelected()) return;
    // takeItem hands the item over to the caller, so without the delete it would leak.
    delete m_listIn->takeItem(row);
}

void FrmBatchCon::browseSaveFolder() {
    const QString folder =
        Kit::FileDialogs(m_services, this, SettingsKeys::FolderOutput)
            .browseForFolder(QStringLiteral("请选择文件保存目录..."), m_txtSavePath->text());
    if (folder.isEmpty()) return;
    m_txtSavePath->setText(withTrailingSeparator(folder));
}

// Watches the target labels and the SMI label, and acts when the mouse button is released.
// Returning true ends the event here; whatever is not handled goes on to QWidget.
bool FrmBatchCon::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease) {
        auto* label = qobject_cast<QLabel*>(watched);
        // A run disables the labels; a click that still reaches them changes nothing.
        if (label && !label->isEnabled()) return true;
        if (label && label->objectName() == QLatin1String("LblSmiOptions")) {
            FrmSmiSettings::showBeside(m_services, this);
            return true;
        }
        // A watched object that is no label gives -1 here, and so does a label that is not a
        // target, such as the list caption.
        const int index = label ? m_lblType.indexOf(label) : -1;
        if (index >= 0 && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            chooseTarget(index);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmBatchCon::showValidation(const QString& message) {
    m_services.dialogs.messageBox(this, messageText(message), DialogService::Icon::Warning,
                                  DialogService::Buttons::Ok, kTitle);
}

void FrmBatchCon::startBatch() {
    if (m_running) return;
    OptionInput options;
    m_options.fill(options);
    options.sourceEncoding = chosenSourceEncoding(m_cboSourceEncoding);
    options.encoding = m_services.prefs.outputEncoding();
    options.smi = FrmSmiSettings::valuesInForce(m_services);
    options.words = m_other.choices();
    copyOptions(*m_doc, options);
    if (const QString message = validateBatch(*m_doc, m_listIn->count()); !message.isEmpty()) {
        showValidation(message);
        return;
    }

    QStringList sources;
    for (int i = 0; i < m_listIn->count(); ++i)
        sources.append(m_listIn->item(i)->text());
    const QString folder = batchOutputFolder(m_txtSavePath->text(), sources.first());
    m_txtSavePath->setText(folder);
    runList(sources, folder);
    finishRun(sources.size());
    close();
}

void FrmBatchCon::runList(const QStringList& sources, const QString& folder) {
    m_running = true;
    WaitCursor wait;
    // The run lets events through to repaint; nothing typed or clicked may change its settings.
    Kit::InputLock lock(this, {m_progress, m_listInShow});
    m_doc->report.hadError = false;
    m_doc->report.errorLog.clear();
    m_unencodable = 0;
    m_movedToZero = 0;
    m_droppedBeforeZero = 0;
    m_notices.clear();
    m_converted.clear();
    m_listInShow->clear();
    m_listInShow->addItems(sources);
    m_listIn->hide();
    m_listInShow->show();

    BatchConversion batch(*m_doc, folder);
    const int n = sources.size();
    int shownDone = 0;
    double shownAt = m_services.clock.monotonicSeconds();
    for (int k = 1; k <= n; ++k) {
        // Each write counts its own replaced characters; the run reports them all.
        if (const QString output = batch.convert(sources.at(k - 1)); !output.isEmpty()) {
            m_converted << sources.at(k - 1) + QStringLiteral(" → ") + output;
            m_unencodable += m_doc->report.unencodableChars;
            m_movedToZero += m_doc->report.movedToZero;
            m_droppedBeforeZero += m_doc->report.droppedBeforeZero;
            for (const QString& notice : m_doc->report.notices)
                if (!m_notices.contains(notice)) m_notices.append(notice);
        }
        // The run holds the event loop. Painting the bar and the list after every file cost
        // several times the conversions themselves: show the progress when a repaint is due.
        const double now = m_services.clock.monotonicSeconds();
        if (k < n && now - shownAt < kProgressInterval) continue;
        shownAt = now;
        if (k == n) m_listInShow->clear();
        for (; shownDone < k && k < n; ++shownDone)
            delete m_listInShow->takeItem(0);
        m_progress->setValue(k * 100 / n);
        QCoreApplication::processEvents();
    }
    m_running = false;
}

void FrmBatchCon::finishRun(int fileCount) {
    DialogService& dialogs = m_services.dialogs;
    if (!m_doc->report.hadError) {
        dialogs.messageBox(this,
                           withNotices(withNegativeTimesNotice(
                                           withUnencodableNotice(QString::number(fileCount) +
                                                                     QStringLiteral("个文件全部转换成功"),
                                                                 m_unencodable),
                                           m_movedToZero, m_droppedBeforeZero),
                                       m_notices),
                           DialogService::Icon::Information, DialogService::Buttons::Ok);
        return;
    }
    const QString logPath = m_services.folder.filePath(QStringLiteral("BatchConvert.log"));
    if (m_unencodable > 0) m_doc->report.errorLog += u'\n' + TextFile::unencodableNotice(m_unencodable);
    m_doc->report.errorLog = withNotices(
        withNegativeTimesNotice(m_doc->report.errorLog, m_movedToZero, m_droppedBeforeZero), m_notices);
    // Names alone do not tell which source an output came from ("song.lrc" and "song.srt" both
    // give song.txt, one of them song-new.txt): the log lists every output with its source.
    if (!m_converted.isEmpty())
        m_doc->report.errorLog +=
            QStringLiteral("\n\n转换结果（源文件 → 输出文件）：\n") + m_converted.join(u'\n');
    const QTime time = QTime::fromMSecsSinceStartOfDay(
        static_cast<int>(m_services.clock.secondsSinceMidnight() * 1000) % (24 * 3600 * 1000));
    // The log is ours: a link left in its place (a shared portable folder) is not written through.
    const bool written =
        SafeOpen::replaceable(logPath) &&
        TextFile::write(logPath, batchLogLines(m_doc->report.errorLog, QDateTime(QDate::currentDate(), time)),
                        TextFile::OutputEncoding::Utf8)
            .ok;
    dialogs.messageBox(
        this,
        withNegativeTimesNotice(
            withUnencodableNotice(QStringLiteral("转换完成，但有部分文件出错。"), m_unencodable),
            m_movedToZero, m_droppedBeforeZero),
        DialogService::Icon::Information, DialogService::Buttons::Ok);
    // A log that could not be written is not opened (nothing would show it).
    if (written) m_services.desktop.openUrl(QUrl::fromLocalFile(logPath));
}

void FrmBatchCon::closeEvent(QCloseEvent* event) {
    // The close box during a run would pull the window from under the running loop.
    Kit::acceptClose(event, !m_running, [this] { writeSettings(); });
}

// White goes down first and the picture then covers the top strip, 2010 twips or 134 pixels high.
// The white labels are readable only on that strip, and the captions in the default colour start
// at its lower edge or below.
void FrmBatchCon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paintBackdrop(painter, QRect(0, 0, width(), kBandBottom), Backdrop::Sky);
}
