/*
 * Shows a small fixed-size window listing text lines and hands the chosen one to a callback given
 * by its creator. The OK button and a double-click both end in cmdOKClick, which calls the
 * callback and then closes; Cancel and the title bar close without calling it. Closing also
 * deletes the window, so a pointer kept elsewhere has to be one that notices the deletion.
 */
#include "make/ui/frmlrcmake_2_lyric.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include "uikit/twips.h"
#include "uikit/widgets/backdrop.h"
#include "uikit/widgets/controls.h"

FrmLrcMake_2_Lyric::FrmLrcMake_2_Lyric(const QStringList& lines, std::function<void(const QString&)> take,
                                       QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_take(std::move(take)) {
    setObjectName(QStringLiteral("FrmLrcMake_2_Lyric"));
    setWindowTitle(QStringLiteral(" 歌词列表 - LRC歌词边听边做 - Step 2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twips(6000), twips(5400));
    Kit::addLabel(this, "Label1", QStringLiteral("请从您已输入的歌词中选择一句"),
                  twipsRect(240, 180, 5520, 300), QFont(QStringLiteral("宋体"), 10.5));
    m_list = Kit::addControl<QListWidget>(this, "ListLrc", twipsRect(240, 600, 5520, 3960));
    m_list->addItems(lines);
    auto* cmdOK = Kit::addButton(this, "CmdOK", QStringLiteral("确定"), twipsRect(2640, 4740, 1440, 420));
    auto* cmdCancel =
        Kit::addButton(this, "CmdCancel", QStringLiteral("取消"), twipsRect(4320, 4740, 1440, 420));
    connect(cmdOK, &QPushButton::clicked, this, &FrmLrcMake_2_Lyric::cmdOKClick);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &FrmLrcMake_2_Lyric::cmdOKClick);
    m_list->setFocus();
}

void FrmLrcMake_2_Lyric::cmdOKClick() {
    QListWidgetItem* item = m_list->currentItem();
    // A current row need not be selected, so both are checked; otherwise the callback gets an
    // empty text. It runs before close(), whose closeEvent empties the list.
    if (m_take) m_take(item && item->isSelected() ? item->text() : QString());
    close();
}

void FrmLrcMake_2_Lyric::closeEvent(QCloseEvent* event) {
    m_list->clear();
    event->accept();
}

void FrmLrcMake_2_Lyric::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBackdrop(painter, rect(), Backdrop::Pale);
}
