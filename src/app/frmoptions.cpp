/*
 * Lets the user edit the stored preferences and hotkeys and measure the key latency. The
 * constructor builds the controls and fills them from the settings; edits then live only in the
 * window until confirm() writes them out. Cancel just closes, and as closing deletes the window,
 * unsaved edits go with it. m_calibration holds a run while it lasts: calibrateClick() starts or
 * stops it, its signals refresh the label, and calibrationFinished() takes over a good reading.
 */
#include "app/frmoptions.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/backgroundmusic.h"
#include "app/frmoptionscalibration.h"
#include "app/frmoptionshotkeys.h"
#include "common/settingsstore.h"
#include "common/userpreferences.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/keystate.h"
#include "uikit/services/services.h"
#include "uikit/twips.h"
#include "uikit/widgets/controls.h"
#include "uikit/widgets/filedialogs.h"
#include "uikit/widgets/placement.h"

namespace {

const QString kNoSoundMessage = QStringLiteral(
    "找不到可用的声音设备，听不到节拍，无法校准。\n请接好耳机或音箱、检查系统的声音设置后再试。");

// The row that UTF-8 带BOM adds under the encoding choices.
constexpr int kEncodingRowTwips = 330;
// The timing windows' keys, in a column right of the classic window.
constexpr int kHotKeysLeftTwips = 5535;
constexpr int kHotKeysWidthTwips = 4560;

// T needs a constructor taking text and parent. rect is already converted from twips, whereas
// label() takes twips and converts them itself.
template <typename T>
T* place(QWidget* parent, const char* name, const QString& text, QRect rect) {
    auto* w = new T(text, parent);
    w->setObjectName(QString::fromUtf8(name));
    w->setGeometry(rect);
    return w;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width) {
    auto* l = place<QLabel>(parent, name, text, twipsRect(left, top, width, 300));
    l->setFont(Kit::font(QStringLiteral("宋体"), 10.5, QFont::Bold));
    return l;
}

}  // namespace

// The text doubles as a value: loadSettings() puts it in the music box and musicFile() turns it
// back into an empty path, so both must use this one string.
const QString& FrmOptions::noMusicText() {
    static const QString text = QStringLiteral("(无背景音乐)");
    return text;
}

FrmOptions::FrmOptions(Services& services, BackgroundMusic& music, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_services(services),
      m_music(music) {
    setObjectName(QStringLiteral("FrmOptions"));
    setWindowTitle(QStringLiteral("选项设置 - Tonvelle"));
    // More rows than the classic window: the output encoding (two rows), and the key-latency
    // calibration with its result below it.
    setFixedSize(twips(kHotKeysLeftTwips + kHotKeysWidthTwips), twips(5835 + kEncodingRowTwips));
    // Centred on the main window the first time; later showings keep where the user left it.
    Kit::centreOnFirstShow(this, owner);

    label(this, "Lbl1", QStringLiteral("文件输出路径"), 240, 360, 3000);
    m_optA1 =
        place<QRadioButton>(this, "OptA1", QStringLiteral("与输入文件相同"), twipsRect(480, 720, 2400, 300));
    m_optA2 = place<QRadioButton>(this, "OptA2", QStringLiteral("自定义"), twipsRect(480, 1080, 1200, 300));
    m_txtOutPath = new QLineEdit(this);
    m_txtOutPath->setObjectName(QStringLiteral("TxtOutPath"));
    m_txtOutPath->setGeometry(twipsRect(1800, 1080, 3015, 315));
    auto* pathBrowse =
        place<QPushButton>(this, "CmdPathBrowse", QStringLiteral("..."), twipsRect(4920, 1080, 375, 315));
    // Radio buttons under one parent exclude each other by default; without separate groups,
    // choosing a folder option would clear the clipboard and encoding choices.
    auto* groupA = new QButtonGroup(this);
    groupA->addButton(m_optA1);
    groupA->addButton(m_optA2);

    label(this, "Lbl2", QStringLiteral("转换成功后 输出文件路径自动输出到剪贴板"), 240, 1680, 5000);
    m_optB1 = place<QRadioButton>(this, "OptB1", QStringLiteral("是"), twipsRect(480, 2160, 1200, 300));
    m_optB2 = place<QRadioButton>(this, "OptB2", QStringLiteral("否"), twipsRect(2880, 2160, 1200, 300));
    auto* groupB = new QButtonGroup(this);
    groupB->addButton(m_optB1);
    groupB->addButton(m_optB2);

    label(this, "LblBackMusicTip", QStringLiteral("背景音乐（如不需要请留空）"), 240, 2760, 3300);
    auto* noMusic = place<QPushButton>(this, "CmdNoMusic", QStringLiteral("不播放背景音乐"),
                                       twipsRect(3600, 2700, 1695, 375));
    m_txtMusic = new QLineEdit(this);
    m_txtMusic->setObjectName(QStringLiteral("TxtMusic"));
    m_txtMusic->setGeometry(twipsRect(480, 3120, 4335, 315));
    auto* musicBrowse =
        place<QPushButton>(this, "CmdMusicBrowse", QStringLiteral("..."), twipsRect(4920, 3120, 375, 315));

    label(this, "LblEncoding", QStringLiteral("输出文件编码"), 240, 3600, 1500);
    m_optC1 = place<QRadioButton>(this, "OptC1", QStringLiteral("GB18030（兼容GBK）"),
                                  twipsRect(1800, 3600, 2100, 300));
    m_optC2 = place<QRadioButton>(this, "OptC2", QStringLiteral("UTF-8"), twipsRect(4080, 3600, 1200, 300));
    // The closing bracket of GB18030's caption needs a little more than the given width.
    Kit::widenToFit(m_optC1);
    Kit::keepClear(m_optC1, m_optC2, 6, true);
    // UTF-8 with a byte order mark, for the old Windows players that guess without one, on a row
    // of its own under UTF-8.
    m_optC3 = place<QRadioButton>(this, "OptC3", QStringLiteral("UTF-8 带BOM"),
                                  twipsRect(4080, 3600 + kEncodingRowTwips, 1335, 300));
    Kit::widenToFit(m_optC3);
    auto* groupC = new QButtonGroup(this);
    groupC->addButton(m_optC1);
    groupC->addButton(m_optC2);
    groupC->addButton(m_optC3);

    // From here down the left column is shifted by the extra encoding row: this label sits at 4200
    // + 330 = 4530.
    label(this, "LblLatencyTip", QStringLiteral("按键延迟校准"), 240, 4200 + kEncodingRowTwips, 2700);
    m_cmdCalibrate = place<QPushButton>(this, "CmdCalibrate", QStringLiteral("开始校准"),
                                        twipsRect(3120, 4140 + kEncodingRowTwips, 1095, 375));
    m_cmdLatencyReset = place<QPushButton>(this, "CmdLatencyReset", QStringLiteral("归零"),
                                           twipsRect(4320, 4140 + kEncodingRowTwips, 1095, 375));
    m_lblLatency = new QLabel(this);
    m_lblLatency->setObjectName(QStringLiteral("LblLatency"));
    m_lblLatency->setGeometry(twipsRect(480, 4620 + kEncodingRowTwips, 4815, 600));
    m_lblLatency->setWordWrap(true);

    label(this, "LblHotKeys", QStringLiteral("打点热键（每项最多两个）"), kHotKeysLeftTwips, 360, 4200);
    m_hotKeys = new HotKeysPanel(m_services.dialogs, this);
    // Starts at 5535 + 120 = 5655 and ends at 9855, leaving 240 twips to the window's right edge
    // at 10095.
    m_hotKeys->setGeometry(twipsRect(kHotKeysLeftTwips + 120, 720, kHotKeysWidthTwips - 360, 4560));

    auto* ok = place<QPushButton>(this, "CmdOK", QStringLiteral("确定"),
                                  twipsRect(3120, 5340 + kEncodingRowTwips, 1095, 375));
    auto* cancel = place<QPushButton>(this, "CmdCancel", QStringLiteral("取消"),
                                      twipsRect(4320, 5340 + kEncodingRowTwips, 1095, 375));

    connect(pathBrowse, &QPushButton::clicked, this, &FrmOptions::browseFolder);
    connect(musicBrowse, &QPushButton::clicked, this, &FrmOptions::browseMusic);
    // Only empties the box; music that is playing is not touched before confirm().
    connect(noMusic, &QPushButton::clicked, m_txtMusic, &QLineEdit::clear);
    connect(ok, &QPushButton::clicked, this, &FrmOptions::confirm);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_cmdCalibrate, &QPushButton::clicked, this, &FrmOptions::calibrateClick);
    connect(m_cmdLatencyReset, &QPushButton::clicked, this, [this] {
        m_keyLatencyMs = 0;
        showLatency();
    });

    setAttribute(Qt::WA_DeleteOnClose);
    loadSettings();
}

void FrmOptions::loadSettings() {
    const UserPreferences p = loadUserPreferences(m_services.settings);
    (p.ownOutputFolderOn ? m_optA2 : m_optA1)->setChecked(true);
    m_txtOutPath->setText(p.ownOutputFolder);
    (p.copyToClipboard ? m_optB1 : m_optB2)->setChecked(true);
    // Nothing stored leaves the box empty; "None" shows as the no-music text.
    const QString music = readIni(m_services.settings, SettingsKeys::MusicFile);
    // A stored kMusicNone shows as noMusicText(), reads back through musicFile() as an empty path
    // and makes confirm() unload the music.
    m_txtMusic->setText(music == QLatin1String(SettingsKeys::kMusicNone) ? noMusicText() : music);
    // There is no default: an encoding without a case would leave all three buttons unchecked, and
    // outputEncoding() would then report Utf8. A new one needs a button, a case here and a branch
    // there.
    switch (p.outputEncoding) {
        case TextFile::OutputEncoding::GB18030:
            m_optC1->setChecked(true);
            break;
        case TextFile::OutputEncoding::Utf8:
            m_optC2->setChecked(true);
            break;
        case TextFile::OutputEncoding::Utf8Bom:
            m_optC3->setChecked(true);
            break;
    }
    m_keyLatencyMs = p.keyLatencyMs;
    m_hotKeys->setHotKeys(Timing::HotKeys::load(m_services.settings));
    showLatency(
        QStringLiteral("按“开始校准”，跟着节拍按 %1键").arg(KeyCalibrationRun::tapKeys(m_services.keys)));
}

// Shows the latency held now, with note on a line below it: 35 without a note gives just
// "按键延迟补偿：35毫秒".
void FrmOptions::showLatency(const QString& note) {
    m_lblLatency->setText(QStringLiteral("按键延迟补偿：%1毫秒").arg(m_keyLatencyMs) +
                          (note.isEmpty() ? QString() : u'\n' + note));
}

// One button both starts and stops. The run is stored and its signals are connected before
// start(), so that reports made from then on reach the window.
void FrmOptions::calibrateClick() {
    if (m_calibration) return stopCalibration();
    m_calibration = new KeyCalibrationRun(m_services, this);
    // Reads m_calibration when the signal arrives, so a run must be cut off from this window
    // before the pointer is cleared: stopCalibration() deletes it, calibrationFinished()
    // disconnects it.
    connect(m_calibration, &KeyCalibrationRun::progressed, this, [this] {
        m_lblLatency->setText(QStringLiteral("请跟着节拍按 %1键\n第 %2 / %3 拍，已敲击 %4 次")
                                  .arg(KeyCalibrationRun::tapKeys(m_services.keys))
                                  .arg(m_calibration->beatsPlayed())
                                  .arg(m_calibration->track().beats)
                                  .arg(m_calibration->taps()));
    });
    connect(m_calibration, &KeyCalibrationRun::finished, this, &FrmOptions::calibrationFinished);
    QString error;
    if (!m_calibration->start(&error)) {
        // Runs before the warning so that the buttons and the label are back at rest when it
        // appears; error is a separate string and outlives the run.
        stopCalibration();
        m_services.dialogs.warn(this, QStringLiteral("无法播放节拍音轨：") + error);
        return;
    }
    m_cmdCalibrate->setText(QStringLiteral("停止校准"));
    // A reset calls showLatency(), which would write over the progress text.
    m_cmdLatencyReset->setEnabled(false);
    // Emitted by hand to show the instructions at once, without waiting for the run's first
    // report.
    Q_EMIT m_calibration->progressed();
}

// Ends a run without a result; the latency stays as it was. The run is deleted at once because the
// callers are a click, a failed start and closeEvent(), not a signal of the run.
void FrmOptions::stopCalibration() {
    delete m_calibration;
    m_calibration = nullptr;
    m_cmdCalibrate->setText(QStringLiteral("开始校准"));
    m_cmdLatencyReset->setEnabled(true);
    showLatency();
}

void FrmOptions::timerCalibrationTick() {
    if (m_calibration) m_calibration->tick();
}

// Takes leave of a run that ended by itself and judges its reading. noSound is tested first, so
// such a run changes nothing even if its reading is ok. An ok reading becomes the held latency,
// stored only by confirm(); any other keeps the old value and warns with the reason.
void FrmOptions::calibrationFinished(const TapCalibration::Reading& reading) {
    // The run is still on the stack of its own signal: let it go once control returns.
    m_calibration->disconnect(this);
    m_calibration->deleteLater();
    // The run can still be asked, since deleteLater() leaves it alive until the event loop gets to
    // it.
    const bool noSound = m_calibration->noSound();
    // Cleared so that the next click starts a new run and closeEvent() does not delete this one a
    // second time.
    m_calibration = nullptr;
    m_cmdCalibrate->setText(QStringLiteral("开始校准"));
    m_cmdLatencyReset->setEnabled(true);
    if (noSound) {
        showLatency(QStringLiteral("校准结果未采用"));
        m_services.dialogs.warn(this, kNoSoundMessage);
        return;
    }
    if (reading.ok()) {
        m_keyLatencyMs = reading.offsetMs;
        showLatency(TapCalibration::describe(reading, KeyCalibrationRun::tapKeys(m_services.keys)));
        return;
    }
    showLatency(QStringLiteral("校准结果未采用"));
    m_services.dialogs.warn(this,
                            TapCalibration::describe(reading, KeyCalibrationRun::tapKeys(m_services.keys)));
}

bool FrmOptions::ownOutputFolderOn() const {
    return m_optA2->isChecked();
}
QString FrmOptions::ownOutputFolder() const {
    return m_txtOutPath->text();
}
bool FrmOptions::copyToClipboard() const {
    return m_optB1->isChecked();
}
QString FrmOptions::musicText() const {
    return m_txtMusic->text();
}

QString FrmOptions::musicFile() const {
    const QString text = musicText();
    return text == noMusicText() ? QString() : text;
}

// Utf8 is the fallback answer; OptC2 itself is not asked.
TextFile::OutputEncoding FrmOptions::outputEncoding() const {
    if (m_optC1->isChecked()) return TextFile::OutputEncoding::GB18030;
    return m_optC3->isChecked() ? TextFile::OutputEncoding::Utf8Bom : TextFile::OutputEncoding::Utf8;
}

// Does not read the settings again, so edits in a window that is still loaded stay as they are.
void FrmOptions::showOptions() {
    show();
    raise();
    activateWindow();
}

void FrmOptions::browseFolder() {
    // Browsing implies a custom folder; the choice stays even when the dialog is cancelled.
    m_optA2->setChecked(true);
    QString folder = Kit::FileDialogs(m_services, this, SettingsKeys::FolderOutput)
                         .browseForFolder(QStringLiteral("请选择文件输出目录..."), m_txtOutPath->text());
    if (folder.isEmpty()) return;
    // "/music/out" becomes "/music/out/", while the root "/" is left as it is.
    if (!folder.endsWith(u'/')) folder += u'/';
    m_txtOutPath->setText(folder);
}

void FrmOptions::browseMusic() {
    const QString file =
        Kit::FileDialogs(m_services, this, SettingsKeys::FolderMedia)
            .openFile(QStringLiteral("打开"), QStringLiteral("所有音频文件|*.*"), m_txtMusic->text());
    if (!file.isEmpty()) m_txtMusic->setText(file);
}

void FrmOptions::confirm() {
    // Filled by position, so the order has to match the fields of UserPreferences; the two bools
    // swapped would still compile.
    const UserPreferences p{ownOutputFolderOn(), ownOutputFolder(), copyToClipboard(),
                            musicFile(),         outputEncoding(),  m_keyLatencyMs};
    saveUserPreferences(m_services.settings, p);
    m_hotKeys->hotKeys().save(m_services.settings);
    // The settings keep the keys for later; this hands the same set to the KeyState in use now.
    m_services.keys.setHotKeys(m_hotKeys->hotKeys());
    // restart() begins the file anew even when the path has not changed.
    if (p.musicFile.isEmpty())
        m_music.unload();
    else
        m_music.restart(p.musicFile);
    close();
}

void FrmOptions::closeEvent(QCloseEvent* event) {
    // The window is deleted only later, by the event loop, so a run is ended here and does not go
    // on behind a closed window.
    if (m_calibration) stopCalibration();
    // Marks the window as gone during the time between its close and its deletion.
    m_unloaded = true;
    event->accept();
}
