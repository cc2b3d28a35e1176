/*
 * Shows the manual in a window of its own. showManual() is the way in: it checks that the file can
 * be read, then builds, centres and shows the window, which deletes itself when closed.
 */
#include "app/frmhelp.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "uikit/widgets/placement.h"

FrmHelp::FrmHelp(const QString& path, Browser browser) {
    setObjectName(QStringLiteral("FrmHelp"));
    setWindowTitle(QStringLiteral("Tonvelle 使用手册"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Window);

    auto* text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("TxtHelp"));
    // Anchors and the pictures beside the page load here; web addresses go to the browser.
    text->setOpenExternalLinks(true);
    text->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));

    auto* inBrowser = new QPushButton(QStringLiteral("在浏览器中打开"), this);
    inBrowser->setObjectName(QStringLiteral("CmdBrowser"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("CmdClose"));
    // The lambda keeps its own copies of the callback and the page address, since path may be gone
    // by the time of a click.
    connect(inBrowser, &QPushButton::clicked, this,
            [browser, page = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())] { browser(page); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(inBrowser);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);

    // Big enough to read, never bigger than the screen it opens on.
    QSize size(900, 700);
    // With 1280 x 720 available the limit is 1152 x 648, so the window becomes 900 x 648; with no
    // screen reported it stays 900 x 700.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
}

FrmHelp* FrmHelp::showManual(const QString& path, Browser browser) {
    if (!QFileInfo(path).isReadable()) return nullptr;
    // It has no parent to delete it; closing does that, and the returned pointer is no good
    // afterwards.
    auto* help = new FrmHelp(path, std::move(browser));
    Kit::centreWindow(help);
    help->show();
    return help;
}
