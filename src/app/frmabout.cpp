/*
 * Builds the fixed-size about box, with a web link only when there is a page to show. The short
 * constructor passes the configured page to the longer one, which does all the work. A click on
 * the link goes through the desktop service.
 */
#include "app/frmabout.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "buildconfig.h"
#include "uikit/services/desktop.h"
#include "uikit/services/services.h"
#include "uikit/twips.h"
#include "uikit/widgets/placement.h"

FrmAbout::FrmAbout(Services& services, QWidget* owner)
    : FrmAbout(services, owner, QString::fromUtf8(BuildConfig::kWebPage)) {}

FrmAbout::FrmAbout(Services& services, QWidget* owner, const QString& homePage) : QDialog(owner) {
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("关于 Tonvelle"));
    // The box deletes itself when closed, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twips(5400), twips(2700));
    Kit::centreOnFirstShow(this, owner);

    auto* name = new QLabel(QStringLiteral("Tonvelle 3.1"), this);
    name->setObjectName(QStringLiteral("LblName"));
    name->setFont(QFont(QStringLiteral("黑体"), 16, QFont::Bold));
    name->setGeometry(twipsRect(360, 240, 4700, 500));

    auto* tip = new QLabel(QStringLiteral("歌词字幕格式转换、制作与调校工具"), this);
    tip->setObjectName(QStringLiteral("LblTip"));
    tip->setGeometry(twipsRect(360, 800, 4700, 300));

    auto* version = new QLabel(QStringLiteral("版本：") + QString::fromLatin1(BuildConfig::kVersion), this);
    version->setObjectName(QStringLiteral("LblVersion"));
    version->setGeometry(twipsRect(360, 1140, 4700, 300));

    if (!homePage.isEmpty()) addHomePage(services, homePage);

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setGeometry(twipsRect(4080, 2040, 1095, 400));
    ok->setDefault(true);
    // accept() also ends in deletion, because QDialog honours WA_DeleteOnClose there as it does
    // for close().
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void FrmAbout::addHomePage(Services& services, const QString& page) {
    // The single arg() fills both the link target and the visible text. Escaping keeps an
    // ampersand or a quote in the address from being read as markup.
    auto* web = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(page.toHtmlEscaped()), this);
    web->setObjectName(QStringLiteral("LblWeb"));
    web->setToolTip(QStringLiteral("访问软件主页"));
    web->setGeometry(twipsRect(360, 1480, 4700, 300));
    // The page opens in the desktop's browser; this label never follows links itself.
    web->setOpenExternalLinks(false);
    // Holds services by reference, so they must outlive the box.
    connect(web, &QLabel::linkActivated, this,
            [&services](const QString& link) { services.desktop.openUrl(QUrl(link)); });
}
