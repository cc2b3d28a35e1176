/*
 * Runs the window that converts one lyric or subtitle file: pick a source, pick a target, adjust
 * the options, start. Choosing a target is the hub: it highlights the label, changes the tip,
 * records the type in m_doc's options and proposes an output path. Browsing and typing lead back
 * to that proposal. Starting gathers the controls into a job, runs it against m_doc and reports
 * from m_doc's report. The target number indexes the labels and selects tips and extensions, and
 * targetChosen says whether that number means anything yet.
 */
#include "convert/ui/frmconvert.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "common/settingsstore.h"
#include "convert/formattable.h"
#include "convert/targettypes.h"
#include "convert/ui/convertcontrols.h"
#include "convert/ui/converttips.h"
#include "convert/ui/frmsmisettings.h"
#include "convert/ui/othertargets.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/preferences.h"
#include "uikit/services/services.h"
#include "uikit/twips.h"
#include "uikit/widgets/backdrop.h"
#include "uikit/widgets/filedialogs.h"
#include "uikit/widgets/placement.h"

namespace {

using namespace ConvertControls;
using Kit::addButton;
using Kit::addControl;

const QColor kChosen(255, 128, 0);
const QColor kTipGrey(0x40, 0x40, 0x40);
// Drawn by paintEvent, not a widget. It spans 6720 to 9620 across and 1900 to 4650 down, so the
// tip title and text placed in the constructor have to stay inside those bounds.
const QRect kTipPanel = twipsRect(6720, 1900, 2900, 2750);

// Where each target label sits, by the format's id: a label added or renumbered moves no other.
struct LabelPlace {
    const char* id;
    int left, top, width;  // twips; every label is 330 high
};
// Ids are turned into target numbers in the constructor, so the order here is free. Together the
// ids must cover all TargetTypes::kCount label slots, because later code uses those slots without
// a null check.
constexpr LabelPlace kTypePlaces[] = {
    {"txt", 720, 2100, 1935},  {"lrc", 2760, 2100, 1935},  {"srt", 4800, 2100, 1935},
    {"ssa", 720, 2550, 1935},  {"ksc", 2760, 2550, 1935},  {"snc", 4800, 2550, 1935},
    {"utf", 720, 3000, 1935},  {"krc", 2760, 3000, 1935},  {"qly", 4800, 3000, 1935},
    {"smi1", 720, 3450, 1935}, {"smi2", 2760, 3450, 1935}, {"srtframe", 720, 3900, 3735},
};

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                 const QColor& colour, int points = 0) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    // Zero points keeps the inherited font. The font has to be set before adjustSize below, or the
    // label would be sized for the wrong face and could cut off its text.
    if (points) l->setFont(QFont(QStringLiteral("宋体"), points));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    l->adjustSize();
    l->move(twips(left), twips(top));
    return l;
}

}  // namespace

// The owner is used only to centre the window: the parent passed to QWidget is null, so the owner
// does not delete it. Closing does, through WA_DeleteOnClose, so a pointer to this window must not
// be used after it has closed.
FrmConvert::FrmConvert(Services& services, QWidget* owner)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_services(services) {
    setObjectName(QStringLiteral("FrmConvert"));
    setWindowTitle(QStringLiteral("歌词字幕格式转换 - Tonvelle"));
    setFixedSize(twips(9930), twips(5955));
    setAttribute(Qt::WA_DeleteOnClose);

    addLabel(this, "LblInTip", QStringLiteral("源文件"), 360, 480, Qt::white, 12);
    m_txtIn = addControl<QLineEdit>(this, "TxtIn", twipsRect(1440, 400, 6975, 390));
    // Output and target stay as they are: only "浏览..." proposes a new output.
    Kit::acceptFileDrops(m_txtIn, [this](const QStringList& files) {
        // Only the first of several dropped files is taken. setText emits textChanged but not
        // textEdited, so the encoding caption is refreshed while sourceTyped, which could replace
        // the output name, does not run.
        m_txtIn->setText(files.first());
        m_txtIn->setCursorPosition(int(files.first().size()));
        return true;
    });
    auto* file1 = addButton(this, "CmdFile1", QStringLiteral("浏览..."), twipsRect(8640, 400, 1095, 375));
    // Under the source path: the encoding it is read with, and the choice that corrects a wrong
    // guess. The output row and the target caption sit lower than the source row's spacing would
    // put them, to make room.
    m_lblEncoding = addLabel(this, "LblEncoding", QString(), 1440, 880, Qt::white);
    // The label starts out empty, so addLabel's adjustSize measured no text. A fixed rectangle
    // gives the captions set later room to show.
    m_lblEncoding->setGeometry(twipsRect(1440, 850, 3105, 330));
    m_cboSourceEncoding = addSourceEncodingChoice(this, twipsRect(6915, 840, 1500, 345));
    // Beside it, how the source gives its translations.
    m_other.buildReading(this, twipsRect(4605, 840, 2250, 345));
    addLabel(this, "LblOutTip", QStringLiteral("输出文件"), 360, 1340, Qt::white, 12);
    m_txtOut = addControl<QLineEdit>(this, "TxtOut", twipsRect(1440, 1260, 6975, 390));
    auto* file2 = addButton(this, "CmdFile2", QStringLiteral("浏览..."), twipsRect(8640, 1260, 1095, 375));
    addLabel(this, "LblTypeTip", QStringLiteral("目标格式"), 360, 1760, Qt::white, 12);

    // The slots are null until the loop fills them. chooseTarget dereferences them all, and
    // eventFilter looks up a null pointer for watched objects that are not labels, which would
    // match a slot left empty.
    m_lblType.resize(TargetTypes::kCount);
    for (const LabelPlace& place : kTypePlaces) {
        const int index = Formats::targetTypeOf(QString::fromLatin1(place.id));
        auto* l = Kit::addChoiceLabel(this, "LblType", TargetTypes::caption(index),
                                      twipsRect(place.left, place.top, place.width, 330),
                                      [this, index] { chooseTarget(index); });
        l->setProperty("controlIndex", index);
        l->setFont(QFont(QStringLiteral("Tahoma"), 12));
        QPalette white = l->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(white);
        l->setAttribute(Qt::WA_TranslucentBackground);
        // Without tracking, Qt sends mouse moves only while a button is held, and eventFilter
        // relies on plain moves to preview a target's tip.
        l->setMouseTracking(true);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        m_lblType[index] = l;
    }

    // Beside the last label, and above it, where the grid has a gap, the choice the chosen target
    // offers.
    m_other.build(this, m_services.dialogs, twipsRect(4560, 3935, 0, 0).topLeft(),
                  twipsRect(5520, 3880, 1170, 345), twipsRect(4800, 3450, 1890, 345),
                  [this](int t) { chooseTarget(t); });

    addLabel(this, "LblTipTitle", QStringLiteral("小贴士："), 6840, 1980, kTipGrey);
    m_lblTip = addLabel(this, "LblTip", ConvertTips::atLoad(), 6960, 2400, kTipGrey);
    // Replaces the size addLabel took from the first tip, since longer and shorter tips follow in
    // the same label. The rectangle ends at 9495 across and 4575 down, just inside kTipPanel.
    m_lblTip->setGeometry(twipsRect(6960, 2400, 2535, 2175));
    m_lblTip->setWordWrap(true);
    m_lblTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    addLabel(this, "LblOptionTip", QStringLiteral("转换选项"), 360, 4450, Qt::white, 12);
    addLabel(this, "LblChineseTip", kChineseCaption, 2160, 4470, Qt::white);
    auto* smiOptions = addLabel(this, "LblSmiOptions", QStringLiteral("SMI转换选项"), 6120, 4440, Qt::blue);
    QFont underlined = smiOptions->font();
    underlined.setUnderline(true);
    smiOptions->setFont(underlined);
    smiOptions->setCursor(Qt::CrossCursor);
    smiOptions->installEventFilter(this);

    addLabel(this, "LblTipLastline", QStringLiteral("最后一行字幕持续时间（秒）"), 720, 4905, Qt::white);
    addLabel(this, "LblTipFrame", QStringLiteral("视频文件帧率（范围：1 ～ 30）"), 720, 5400, Qt::white);
    m_options.build(this, twipsRect(3840, 4820, 735, 375), twipsRect(3840, 5300, 735, 375),
                    twipsRect(5160, 4800, 2655, 375), twipsRect(5160, 5280, 2655, 375),
                    twipsRect(3000, 4395, 1950, 345));
    // These four controls explain themselves in the tip panel through eventFilter. The casts give
    // the differing control types one common pointer type for the list.
    for (QWidget* w : {static_cast<QWidget*>(m_options.lastLine), static_cast<QWidget*>(m_options.frame),
                       static_cast<QWidget*>(m_options.header), static_cast<QWidget*>(m_options.offset)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    auto* start = addButton(this, "CmdStart", QStringLiteral("开始转换"), twipsRect(8280, 4680, 1215, 495));
    auto* exit = addButton(this, "CmdExit", QStringLiteral("返回"), twipsRect(8280, 5280, 1215, 495));

    connect(file1, &QPushButton::clicked, this, &FrmConvert::browseSource);
    connect(file2, &QPushButton::clicked, this, &FrmConvert::browseOutput);
    connect(start, &QPushButton::clicked, this, &FrmConvert::startConversion);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    // Whatever the box holds, however it got there (browsed, dropped, typed), is described at once.
    connect(m_txtIn, &QLineEdit::textChanged, this, &FrmConvert::showSourceEncoding);
    // textEdited fires only for the user's own editing, textChanged for setText as well. Keeping
    // them apart stops browsing and dropping from going through sourceTyped.
    connect(m_txtIn, &QLineEdit::textEdited, this, &FrmConvert::sourceTyped);
    connect(m_cboSourceEncoding, &QComboBox::currentIndexChanged, this, &FrmConvert::showSourceEncoding);

    // -1 with targetChosen false means no target yet. In that state hovering over a label previews
    // its tip, and the option tips stay silent.
    m_doc.options.targetType = -1;
    m_doc.options.targetChosen = false;
    // Loads into the controls of m_options and m_other, so it has to come after both have been
    // built.
    readSettings();
    Kit::centreOnFirstShow(this, owner);
}

void FrmConvert::readSettings() {
    loadSettings(m_services.settings, m_options, m_other);
}

void FrmConvert::writeSettings() {
    saveSettings(m_services.settings, m_options, m_other);
}

void FrmConvert::showError(const QString& message) {
    m_services.dialogs.messageBox(this, messageText(message), DialogService::Icon::Warning,
                                  DialogService::Buttons::Ok, QStringLiteral("错误！"));
}

// Reads and decodes the source again on each change of the path or of the encoding choice, just to
// name the encoding. The decoded text is dropped; startConversion passes the path on, not this
// result.
void FrmConvert::showSourceEncoding() {
    const QString path = m_txtIn->text();
    const TextFile::SourceBytes source =
        path.isEmpty() ? TextFile::SourceBytes{} : TextFile::readSource(path);
    // Nothing to describe for a missing or refused source: the conversion says what is wrong.
    if (source.failure != TextFile::ReadFailure::None || path.isEmpty()) {
        m_lblEncoding->clear();
        return;
    }
    const TextFile::SourceEncoding chosen = chosenSourceEncoding(m_cboSourceEncoding);
    m_lblEncoding->setText(
        TextFile::encodingCaption(TextFile::decode(source.bytes, chosen).encoding, chosen));
}

// Numbers below kCount belong to the label grid and have their texts in ConvertTips; those from
// kCount up are the extra targets of m_other, which brings its own tips.
void FrmConvert::showTip(int targetType) {
    m_lblTip->setText(targetType < TargetTypes::kCount ? ConvertTips::forTarget(targetType)
                                                       : OtherTargets::tip(targetType));
}

void FrmConvert::copyOutputToClipboard() {
    if (m_services.prefs.copyToClipboard()) Kit::copyToClipboard(m_txtOut->text());
}

// Reached from the labels, from m_other and from both browse methods. A refused call, with a
// number out of range or no source, returns before anything is changed, so an earlier choice stays
// in force.
void FrmConvert::chooseTarget(int index) {
    if (index < 0 || index >= Formats::targetCount()) return;
    if (m_txtIn->text().isEmpty()) {
        showError(QStringLiteral("请先选择源文件！"));
        return;
    }
    // Restyles all labels, which also clears the previous highlight. For an extra target, numbered
    // from m_lblType.size() up, no i matches and the whole grid turns plain white.
    for (int i = 0; i < m_lblType.size(); ++i) {
        QLabel* l = m_lblType[i];
        QFont f = l->font();
        f.setBold(i == index);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, i == index ? kChosen : QColor(Qt::white));
        l->setPalette(p);
    }
    m_other.select(index);
    showTip(index);
    m_doc.options.targetChosen = true;
    // Must be set before proposeOutput, which takes the target from here to find the extension.
    // The clipboard copy comes last because it copies the path that proposeOutput has just put in
    // the box.
    m_doc.options.targetType = index;
    proposeOutput();
    copyOutputToClipboard();
}

void FrmConvert::proposeOutput() {
    Preferences& prefs = m_services.prefs;
    const QString ownFolder = prefs.ownOutputFolderOn() ? prefs.ownOutputFolder() : QString();
    const int index = m_doc.options.targetType;
    m_txtOut->setText(proposeOutputPath(m_txtIn->text(), m_txtOut->text(),
                                        TargetTypes::extensionFor(index, m_txtOut->text()), ownFolder));
    // Remembers the proposal so that sourceTyped can tell it from a name the user wrote. If the
    // box is then edited from a.lrc to b.lrc, the two differ and typing a new source leaves b.lrc
    // alone.
    m_proposedOut = m_txtOut->text();
}

void FrmConvert::sourceTyped() {
    // A new source typed in gets a new output name, unless the user wrote the output themselves.
    // The clipboard waits for the click on a target: it is no place for every keystroke.
    if (!m_doc.options.targetChosen || m_txtOut->text() != m_proposedOut) return;
    m_txtOut->clear();
    proposeOutput();
}

// A browsed source discards the old output name, even a handwritten one. If a target is already
// chosen, choosing it again fills in the new name and copies it if the preference is on; otherwise
// the box stays empty until a target is picked.
void FrmConvert::browseSource() {
    const QString path = Kit::FileDialogs(m_services, this, SettingsKeys::FolderLyrics)
                             .openFile(QStringLiteral("打开"), kSourceFilter, m_txtIn->text());
    if (path.isEmpty()) return;
    m_txtIn->setText(path);
    m_txtOut->clear();
    if (m_doc.options.targetChosen) chooseTarget(m_doc.options.targetType);
}

void FrmConvert::browseOutput() {
    // The dialog opens on the name it returned last time, without its extension.
    const QString preset = m_saveDialogName.chopped(qMin<qsizetype>(4, m_saveDialogName.size()));
    // The dialog is given the output path, or the source path while there is no output yet.
    const QString inBox = m_txtOut->text().isEmpty() ? m_txtIn->text() : m_txtOut->text();
    const QString path =
        Kit::FileDialogs(m_services, this, SettingsKeys::FolderLyrics)
            .saveFile(QStringLiteral("另存为"), Formats::outputFilter(), inBox, preset.section(u'/', -1));
    if (path.isEmpty()) return;
    // Keeps the path as the dialog returned it, before any change of extension below, for the next
    // opening's preset: /a/song.lrc loses four characters and its folder, leaving song.
    m_saveDialogName = path;
    if (m_doc.options.targetChosen) {
        // The frame-counted SRT keeps "srt": it is not the UTF subtitle text.
        m_txtOut->setText(
            Formats::withExtension(path, TargetTypes::extensionFor(m_doc.options.targetType, path)));
        return;
    }
    m_txtOut->setText(path);
    // With no target chosen, the file name picks one. A negative result means no target fits the
    // path, so the path stays in the box and the choice stays open.
    const int target = Formats::targetForPath(path);
    if (target >= 0) chooseTarget(target);
}

// Copies the controls into a local job first, so the run works from the settings as they were at
// the click. m_doc carries the target in and the report out.
void FrmConvert::startConversion() {
    SingleConversion job;
    job.sourcePath = m_txtIn->text();
    job.outputPath = m_txtOut->text();
    m_options.fill(job.options);
    job.options.sourceEncoding = chosenSourceEncoding(m_cboSourceEncoding);
    job.options.encoding = m_services.prefs.outputEncoding();
    job.options.smi = FrmSmiSettings::valuesInForce(m_services);
    job.options.words = m_other.choices();
    // A run refused before reading leaves the last run's encoding behind: it is not this source's.
    m_doc.report.sourceEncodingUsed.clear();
    // Called back to ask about an existing output file. Only an explicit Yes returns true; any
    // other answer counts as a refusal to overwrite.
    const ConversionOutcome outcome = runSingleConversion(m_doc, job, [this](const QString&) {
        return m_services.dialogs.messageBox(this, QStringLiteral("目标文件已存在，是否覆盖？"),
                                             DialogService::Icon::Question, DialogService::Buttons::YesNo,
                                             QStringLiteral("是否覆盖？")) == DialogService::Yes;
    });
    // What the reader really used, which a file changed since it was chosen may make different.
    if (!m_doc.report.sourceEncodingUsed.isEmpty())
        m_lblEncoding->setText(
            TextFile::encodingCaption(m_doc.report.sourceEncodingUsed, job.options.sourceEncoding));
    // Messages are shown whatever the result, before the check below, so a run that succeeded with
    // remarks shows them ahead of its success box.
    for (const QString& message : outcome.messages)
        showError(message);
    if (outcome.result != ConversionResult::Succeeded) return;
    // The text is built from the inside out: success first, then replaced characters, then lines
    // moved to or dropped before zero, then the other notices.
    m_services.dialogs.messageBox(
        this,
        withNotices(withNegativeTimesNotice(
                        withUnencodableNotice(QStringLiteral("转换成功！"), m_doc.report.unencodableChars),
                        m_doc.report.movedToZero, m_doc.report.droppedBeforeZero),
                    m_doc.report.notices),
        DialogService::Icon::Information, DialogService::Buttons::Ok, QStringLiteral("信息"));
    copyOutputToClipboard();
}

// Watches the labels and option controls without consuming their events: each path ends in the
// base class, which lets the event through, so a click in the frame box still places the cursor
// there.
bool FrmConvert::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // These two explain themselves on a click, the header and offset boxes below already on hover.
    // Both wait for a chosen target, since until then the panel previews targets.
    if (watched == m_options.lastLine || watched == m_options.frame) {
        if (type == QEvent::MouseButtonPress && m_doc.options.targetChosen)
            m_lblTip->setText(watched == m_options.lastLine ? ConvertTips::lastLine() : ConvertTips::frame());
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_options.header || watched == m_options.offset) {
        if ((type == QEvent::MouseMove || type == QEvent::Enter) && m_doc.options.targetChosen)
            m_lblTip->setText(watched == m_options.header ? ConvertTips::header() : ConvertTips::offset());
        return QWidget::eventFilter(watched, event);
    }
    if (watched->objectName() == QLatin1String("LblSmiOptions")) {
        if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            FrmSmiSettings::showBeside(m_services, this);
        return QWidget::eventFilter(watched, event);
    }
    // A watched object that is not a QLabel casts to null and is not found, giving -1.
    const int index = m_lblType.indexOf(qobject_cast<QLabel*>(watched));
    if (index >= 0) {
        // Previews stop once a target is chosen. Otherwise crossing the grid on the way to the
        // options would replace the chosen target's tip.
        if ((type == QEvent::MouseMove || type == QEvent::Enter) && !m_doc.options.targetChosen)
            showTip(index);
        if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            chooseTarget(index);
    }
    return QWidget::eventFilter(watched, event);
}

void FrmConvert::closeEvent(QCloseEvent* event) {
    // Saves while the controls still exist, as the window is deleted after closing. The return
    // button comes through here too, since it calls close.
    writeSettings();
    // FrmMain shows itself again when its tool window closes.
    event->accept();
}

void FrmConvert::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBackdrop(painter, rect(), Backdrop::Sky);
    // A light panel behind the dark grey tips.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Alpha 235 of 255 lets a little of the sky show through. The panel must be painted after the
    // backdrop, which would otherwise cover it; the tip labels are child widgets and appear on
    // top.
    painter.setBrush(QColor(0xf2, 0xf5, 0xfa, 235));
    painter.drawRoundedRect(kTipPanel, 8, 8);
}
