/*
 * Shows a splash band while the program starts, then hands over to the main window. runStartup()
 * runs straight through on the GUI thread: options and music, the check of the program folder, the
 * main window, then a wait for the minimum time. The application's event loop is not running yet,
 * so painting relies on the repaint() in setStage() and on the explicit processEvents() calls.
 */
#include "app/frmstart.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <cmath>

#include "app/appshell.h"
#include "app/frmmain.h"
#include "app/frmoptions.h"
#include "common/programfolder.h"
#include "uikit/services/clock.h"
#include "uikit/services/dialogservice.h"
#include "uikit/twips.h"
#include "uikit/widgets/placement.h"

FrmStart::FrmStart(AppShell& shell)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::Tool), m_shell(shell) {
    setObjectName(QStringLiteral("FrmStart"));
    setWindowTitle(QStringLiteral("Tonvelle"));
    setFixedSize(twips(6885), twips(1035));
    const QString white = QStringLiteral("color: white;");
    auto* tip = new QLabel(QStringLiteral("正在载入："), this);
    tip->setObjectName(QStringLiteral("LblTip"));
    tip->setStyleSheet(white);
    tip->setGeometry(twipsRect(360, 600, 1200, 300));
    m_lblTip2 = new QLabel(this);
    m_lblTip2->setObjectName(QStringLiteral("LblTip2"));
    m_lblTip2->setStyleSheet(white);
    m_lblTip2->setGeometry(twipsRect(1500, 600, 4800, 300));
}

void FrmStart::setStage(const QString& stage) {
    m_lblTip2->setText(stage);
    // Paints at once; update() would wait for events that are not being processed here.
    repaint();
}

void FrmStart::runStartup() {
    Services& services = m_shell.services();
    const double t0 = services.clock.monotonicSeconds();
    setStage(QStringLiteral("用户配置文件"));
    Kit::centreWindow(this);
    show();
    QCoreApplication::processEvents();

    m_shell.options();  // loaded hidden, ready for "选项"
    if (const QString music = m_shell.backgroundMusic(); !music.isEmpty()) m_shell.music().restart(music);

    // Cut to a whole number: 3661.9 seconds becomes 3661.
    const int second = static_cast<int>(std::floor(services.clock.secondsSinceMidnight()));
    // A folder that cannot be written only brings a warning; start-up goes on.
    if (!services.folder.probeWritable(second)) {
        services.dialogs.warn(this,
                              QStringLiteral("提示：\n软件所在文件夹不可写，这会使部分功能无法正常使用。\n"
                                             "建议您将软件拷贝到可读写的文件夹内后再运行。\n"
                                             "不可写的文件夹：") +
                                  QDir::toNativeSeparators(services.folder.path()));
    }

    setStage(QStringLiteral("歌词字幕格式转换引擎"));
    QCoreApplication::processEvents();
    FrmMain& main = m_shell.loadMain();
    setStage(QStringLiteral("用户操作界面"));

    // Never gone in a flash: keep painting until the minimum time has passed.
    while (services.clock.monotonicSeconds() - t0 < kMinimumSeconds) {
        // Handles events for up to 5 ms and then sleeps 5 ms, so the splash stays painted without
        // keeping a processor core busy. After a slow start the loop body never runs.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
    // The splash goes first; for a moment no window is visible, which main() allows for by turning
    // off quitOnLastWindowClosed.
    close();
    Kit::centreWindow(&main);
    main.show();
}

void FrmStart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient band(0, 0, width(), 0);
    band.setColorAt(0, QColor(0x1d, 0x3b, 0x6e));
    band.setColorAt(1, QColor(0x6a, 0x3f, 0x9e));
    painter.fillRect(rect(), band);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("黑体"), 16, QFont::Bold));
    painter.drawText(QRect(twips(360), twips(90), width(), twips(450)), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Tonvelle 3.1"));
}
