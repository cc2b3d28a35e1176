/*
 * Builds the window of feature buttons from a table and switches between it and the tool windows
 * it opens. Tool buttons start disabled; registerTool() turns one on and ties its click to a
 * callback whose window goes to openTool(), which hides this window. When a tool closes or is
 * destroyed, toolGone() shows this window again once no tool in m_tools is visible. Closing this
 * window sets m_closing and emits closed().
 */
#include "app/frmmain.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

#include "app/frmabout.h"
#include "buildconfig.h"
#include "uikit/services/desktop.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/services.h"
#include "uikit/twips.h"
#include "uikit/widgets/backdrop.h"
#include "uikit/widgets/controls.h"
#include "uikit/widgets/filedialogs.h"
#include "uikit/widgets/placement.h"

namespace {

// One button of the main window; left and top are in twips, the strings in UTF-8. tool picks the
// width and also decides whether the button waits, disabled, for registerTool().
struct ButtonRow {
    const char* name;
    const char* caption;
    const char* tip;
    int left;
    int top;
    bool tool;
};

// The columns leave room for these widths: a tool button at 915 ends at 2730, before the next
// column at 3120.
constexpr int kToolWidth = 1815;
constexpr int kSmallWidth = 855;
constexpr int kHeight = 495;

// clang-format off
constexpr ButtonRow kButtons[] = {
    {"CmdConvert", "单个文件转换", "在LRC,SRT,UTF,SSA,KSC,SNC,SMI,KRC,QLY,TXT等10种歌词字幕格式间进行转换", 915, 1800, true},
    {"CmdBatch", "批量转换", "在各歌词字幕格式间进行批量转换", 3120, 1800, true},
    {"CmdRetime", "整体时间调整", "整体平移、按同步点调整或按帧率换算一个歌词字幕文件的全部时间", 5280, 1800, true},
    {"CmdLrcMode1", "LRC歌词制作", "进行LRC歌词制作，适用于已有歌词文本的情况", 915, 3120, true},
    {"CmdLrcMode2", "LRC边听边做", "边听歌曲边进行LRC歌词制作，适用于没有歌词文本的情况", 3120, 3120, true},
    {"CmdSrtSync", "字幕调校", "", 5280, 3120, true},
    {"CmdSrtMode1", "SRT字幕制作", "进行SRT字幕制作，适用于已有字幕文本的情况", 915, 3840, true},
    {"CmdSrtMode2", "SRT边听边做", "边看视频边进行SRT字幕制作，适用于没有字幕文本的情况", 3120, 3840, true},
    {"CmdSrtLoad", "读取制作进度", "读取SRT字幕制作进度", 5280, 3840, true},
    {"CmdLrcDivide", "LRC歌词分割", "将一个LRC文件分成多个，用于破解MP3播放器对歌词文件大小的限制", 915, 5160, true},
    {"CmdLrcAdjust", "LRC双行合一", "将两行歌词合并到一行", 3120, 5160, true},
    {"CmdLrcSplit", "LRC一行分二", "将一行歌词拆分成两行", 5280, 5160, true},
    {"CmdMultiLrc", "LRC合并输出", "将多个歌词文件合并到文本文件中，方便打印输出", 915, 5880, true},
    {"CmdLrcShow", "LRC同步显示", "可在不播放音乐的情况下同步显示LRC歌词，适用于翻唱时的歌词对照", 3120, 5880, true},
    // The one row added below the others, so every button keeps its place.
    {"CmdEditor", "时间轴编辑", "在表格中查看、修改每一句的时间和文字，逐字打轴", 915, 7420, true},
    {"CmdOptions", "选项", "进行配置，使软件更符合您的操作习惯", 2520, 6700, false},
    {"CmdAbout", "关于", "关于本软件", 4440, 6700, false},
    {"CmdHelp", "帮助", "查看帮助文档", 5400, 6700, false},
    {"CmdExit", "退出", "退出软件", 6360, 6700, false},
};
// clang-format on

}  // namespace

QString FrmMain::comingSoonTip() {
    return QStringLiteral("该功能即将推出");
}

FrmMain::FrmMain(Services& services, QString helpFile, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_services(services),
      m_helpFile(std::move(helpFile)) {
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Tonvelle 3.1"));
    setFixedSize(twips(7470), twips(8175));
    Kit::centreOnFirstShow(this);

    const QFont font = Kit::font(QStringLiteral("宋体"), 10.5);
    for (const ButtonRow& row : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(row.caption), this);
        button->setObjectName(QString::fromUtf8(row.name));
        button->setFont(font);
        button->setGeometry(twipsRect(row.left, row.top, row.tool ? kToolWidth : kSmallWidth, kHeight));
        const QString tip = QString::fromUtf8(row.tip);
        // Each tool button gets an entry in m_tips, even CmdSrtSync with its empty text, because
        // registerTool() also uses the key to tell tool buttons from the small ones.
        if (row.tool) {
            // Enabled, with its own tooltip, once its window is registered.
            m_tips.insert(button->objectName(), tip);
            button->setEnabled(false);
            button->setToolTip(comingSoonTip());
        } else {
            button->setToolTip(tip);
        }
    }
    // The small buttons are looked up by object name, so renaming one in kButtons means renaming
    // it here too.
    connect(findChild<QPushButton*>(QStringLiteral("CmdOptions")), &QPushButton::clicked, this,
            &FrmMain::optionsRequested);
    connect(findChild<QPushButton*>(QStringLiteral("CmdAbout")), &QPushButton::clicked, this,
            &FrmMain::showAbout);
    connect(findChild<QPushButton*>(QStringLiteral("CmdHelp")), &QPushButton::clicked, this,
            &FrmMain::openHelp);
    connect(findChild<QPushButton*>(QStringLiteral("CmdExit")), &QPushButton::clicked, this, &QWidget::close);

    auto* version = new QLabel(QStringLiteral("版本：") + QString::fromLatin1(BuildConfig::kVersion), this);
    version->setObjectName(QStringLiteral("LblVersion"));
    version->setStyleSheet(QStringLiteral("color: white;"));
    version->move(twips(480), twips(6780));

    m_txtStatus = new QLineEdit(QStringLiteral("none"), this);
    m_txtStatus->setObjectName(QStringLiteral("TxtStatus"));
    m_txtStatus->hide();

    if (!QFileInfo::exists(m_helpFile))
        m_services.dialogs.warn(this, QStringLiteral("帮助文件已丢失，建议您重新下载本软件"));
}

// The name must belong to a tool row of kButtons. Register a button once: a second call adds a
// second connection, and one click would then run both callbacks. If open returns nullptr, this
// window simply stays.
void FrmMain::registerTool(const QString& buttonName, std::function<QWidget*()> open) {
    auto* button = findChild<QPushButton*>(buttonName);
    Q_ASSERT(button && m_tips.contains(buttonName));
    if (!button) return;
    button->setEnabled(true);
    button->setToolTip(m_tips.value(buttonName));
    connect(button, &QPushButton::clicked, this, [this, open = std::move(open)] {
        if (QWidget* tool = open()) openTool(tool);
    });
}

void FrmMain::registerProgressLoader(const QString& buttonName,
                                     std::function<QWidget*(const QString&, QString*)> load) {
    // The callback returns nullptr because loadProgress() calls openTool() itself; returning the
    // window as well would open it twice.
    registerTool(buttonName, [this, load = std::move(load)]() -> QWidget* {
        loadProgress(load);
        return nullptr;
    });
}

void FrmMain::loadProgress(const std::function<QWidget*(const QString&, QString*)>& load) {
    const QString path =
        Kit::FileDialogs(m_services, this, SettingsKeys::FolderProgress)
            .openFile(QStringLiteral("打开进度文件"), QStringLiteral("Tonvelle 进度文件 (*.hb)|*.hb"));
    if (path.isEmpty()) return;
    // The status stays "2" until the message box call has returned, and goes back to "none"
    // whether or not load gave a window.
    setStatus(QStringLiteral("2"));
    QString message;
    if (QWidget* window = load(path, &message)) {
        // Opened before the message, which has the new window as its parent; this window is hidden
        // by then.
        openTool(window);
        m_services.dialogs.messageBox(window, message, DialogService::Icon::Information,
                                      DialogService::Buttons::Ok);
    }
    setStatus(QStringLiteral("none"));
}

void FrmMain::openTool(QWidget* tool) {
    m_tools.append(tool);
    // A window that places itself when shown moves again then; one that does not opens over this one.
    Kit::centreWindow(tool, this);
    tool->installEventFilter(this);
    // The event filter sees a tool close; this signal covers one that is deleted without a close
    // event.
    connect(tool, &QObject::destroyed, this, &FrmMain::toolGone);
    tool->show();
    hide();
}

// Watches the tools and holds no event back. The queued call runs after the close has been
// handled, so a tool that refused to close is still visible and toolGone() changes nothing.
bool FrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close) {
        // Wait for the close to finish: a wizard step shows its successor first.
        QMetaObject::invokeMethod(
            this, [this, watched] { toolGone(watched); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

// The argument goes unused: it may point to an object already destroyed, so m_tools alone decides.
// One tool can lead here twice, by its close and by its destruction; with no other tool open, the
// second pass just repeats show().
void FrmMain::toolGone(QObject*) {
    // Once this window has closed, a tool going away must not bring it back.
    if (m_closing) return;
    // A deleted tool has turned its QPointer null, which is how it is found here.
    m_tools.removeAll(nullptr);
    for (const QPointer<QWidget>& tool : std::as_const(m_tools))
        if (tool && tool->isVisible()) return;
    m_tools.clear();
    show();
}

QString FrmMain::status() const {
    return m_txtStatus->text();
}
void FrmMain::setStatus(const QString& text) {
    m_txtStatus->setText(text);
}

void FrmMain::showAbout() {
    auto* about = new FrmAbout(m_services, this);
    about->show();
}

void FrmMain::openHelp() {
    // A missing help file was reported at load; the click then fails silently.
    if (QFileInfo::exists(m_helpFile)) m_services.desktop.showManual(m_helpFile);
}

void FrmMain::closeEvent(QCloseEvent* event) {
    // Set before closed() is emitted, so that tools closed in answer to the signal find toolGone()
    // switched off.
    m_closing = true;
    event->accept();
    Q_EMIT closed();
}

void FrmMain::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x1d, 0x3b, 0x6e));
    sky.setColorAt(1, QColor(0x4a, 0x7f, 0xb8));
    painter.fillRect(rect(), sky);
    painter.setPen(Qt::white);
    QFont title(QStringLiteral("黑体"), 22, QFont::Bold);
    painter.setFont(title);
    painter.drawText(QRect(0, twips(300), width(), twips(700)), Qt::AlignCenter, QStringLiteral("Tonvelle"));
    QFont heading = Kit::font(QStringLiteral("宋体"), 10.5, QFont::Bold);
    painter.setFont(heading);
    const int left = twips(915);
    // Each heading's baseline lies 100 twips above its first button row: 1700 over 1800, 3020 over
    // 3120, 5060 over 5160. If a row moves in kButtons, its heading has to follow.
    painter.drawText(left, twips(1700), QStringLiteral("歌词字幕格式转换"));
    painter.drawText(left, twips(3020), QStringLiteral("歌词字幕制作与调校"));
    painter.drawText(left, twips(5060), QStringLiteral("LRC歌词工具与显示"));
}
