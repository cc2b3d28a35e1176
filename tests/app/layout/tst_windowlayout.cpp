// Every window of the program, shown offscreen on the screen this run was given: it opens
// centred and wholly on the available area, and no label or button caption is wider than its
// control. A new window joins by adding one row to windows().
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QtTest>
#include <functional>

#include "app/backgroundmusic.h"
#include "app/fonts.h"
#include "app/frmabout.h"
#include "app/frmmain.h"
#include "app/frmoptions.h"
#include "convert/ui/frmbatchcon.h"
#include "convert/ui/frmconvert.h"
#include "convert/ui/frmsmisettings.h"
#include "display/ui/frmlrcshow.h"
#include "support/ui/windowfixture.h"
#include "tools/ui/frmlrcadjust.h"
#include "tools/ui/frmlrcdivide.h"
#include "tools/ui/frmlrcsplit.h"
#include "tools/ui/frmmultilrc.h"
#include "uikit/widgets/placement.h"

namespace {

// Where a window opens: centred on the window that opened it, centred on the screen (the tool
// windows, whose opener hides), or beside its opener.
enum class Placement { OnOwner, OnScreen, Beside };

struct WindowRow {
    const char* name;
    Placement placement;
    // Builds the window (owner: the main window, shown; may be ignored) without showing it.
    std::function<QWidget*(Services&, QWidget* owner)> make;
};

BackgroundMusic* music(Services& s) {
    static BackgroundMusic* m = new BackgroundMusic(s.media);
    return m;
}

const QList<WindowRow>& windows() {
    static const QList<WindowRow> rows{
        {"FrmMain", Placement::OnScreen,
         [](Services& s, QWidget*) -> QWidget* {
             const QString help = s.folder.filePath(QStringLiteral("help.html"));
             QFile(help).open(QIODevice::WriteOnly);
             return new FrmMain(s, help);
         }},
        {"FrmOptions", Placement::OnOwner,
         [](Services& s, QWidget* o) -> QWidget* { return new FrmOptions(s, *music(s), o); }},
        {"FrmAbout", Placement::OnOwner,
         [](Services& s, QWidget* o) -> QWidget* { return new FrmAbout(s, o); }},
        {"FrmConvert", Placement::OnOwner,
         [](Services& s, QWidget* o) -> QWidget* { return new FrmConvert(s, o); }},
        {"FrmBatchCon", Placement::OnOwner,
         [](Services& s, QWidget* o) -> QWidget* { return new FrmBatchCon(s, o); }},
        {"FrmSmiSettings", Placement::Beside,
         [](Services& s, QWidget* o) -> QWidget* { return FrmSmiSettings::showBeside(s, o); }},
        {"FrmLrcDivide", Placement::OnScreen,
         [](Services& s, QWidget*) -> QWidget* { return new FrmLrcDivide(s, [] {}); }},
        {"FrmLrcAdjust", Placement::OnScreen,
         [](Services& s, QWidget*) -> QWidget* { return new FrmLrcAdjust(s); }},
        {"FrmLrcSplit", Placement::OnScreen,
         [](Services& s, QWidget*) -> QWidget* { return new FrmLrcSplit(s); }},
        {"FrmMultiLrc", Placement::OnScreen,
         [](Services& s, QWidget*) -> QWidget* { return new FrmMultiLrc(s); }},
        {"FrmLrcShow", Placement::OnScreen,
         [](Services& s, QWidget*) -> QWidget* { return new FrmLrcShow(s); }},
    };
    return rows;
}

// How many pixels a caption needs beyond what its control gives it; 0 when it fits. A wrapping
// label is measured by the height its lines take.
int overflow(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        // A link is rich text, laid out by the document, not by these metrics.
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()))
            return 0;
        const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const QFontMetrics fm(l->font());
        if (l->wordWrap()) {
            const QRect need =
                fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, l->text());
            return qMax(0, qMax(need.height() - room.height(), need.width() - room.width()));
        }
        const QSize need = fm.size(Qt::TextShowMnemonic, l->text());
        return qMax(0, qMax(need.width() - room.width(), need.height() - room.height()));
    }
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        if (b->text().isEmpty()) return 0;
        // The bevel and a little air on each side.
        const int frame = 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b) + 4;
        return qMax(0, QFontMetrics(b->font()).horizontalAdvance(b->text()) + frame - b->width());
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return qMax(0, w->sizeHint().width() - w->width());
    return 0;
}

QString describe(const QWidget* w) {
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    return QStringLiteral("%1 \"%2\" (%3×%4)").arg(w->objectName(), text).arg(w->width()).arg(w->height());
}

}  // namespace

class TstWindowLayout : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { installFontSubstitutions(); }
    void fitOnScreen_data();
    void fitOnScreen();
    void opensCentredAndOnScreen_data() { windowTable(); }
    void opensCentredAndOnScreen();
    void captionsFit_data() { windowTable(); }
    void captionsFit();

  private:
    static void windowTable() {
        QTest::addColumn<int>("row");
        for (int i = 0; i < windows().size(); ++i)
            QTest::newRow(windows().at(i).name) << i;
    }
};

void TstWindowLayout::fitOnScreen_data() {
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QPoint>("placed");
    // The available area of a 1024×768 screen under a 32-pixel top panel.
    QTest::newRow("inside stays") << QRect(100, 100, 500, 400) << QPoint(100, 100);
    QTest::newRow("past the right edge") << QRect(900, 100, 500, 400) << QPoint(524, 100);
    QTest::newRow("past the bottom") << QRect(100, 600, 500, 400) << QPoint(100, 368);
    QTest::newRow("under the panel") << QRect(100, 0, 500, 400) << QPoint(100, 32);
    QTest::newRow("left of the screen") << QRect(-40, 100, 500, 400) << QPoint(0, 100);
    QTest::newRow("larger than the screen") << QRect(-10, 10, 1100, 800) << QPoint(0, 32);
}

void TstWindowLayout::fitOnScreen() {
    QFETCH(QRect, wanted);
    QFETCH(QPoint, placed);
    QCOMPARE(Kit::fitOnScreen(wanted, QRect(0, 32, 1024, 736)), placed);
}

void TstWindowLayout::opensCentredAndOnScreen() {
    QFETCH(int, row);
    const WindowRow& r = windows().at(row);
    WindowFixture f;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // An owner away from the centre, as a user might have moved it.
    QWidget owner;
    owner.setGeometry(available.left() + 40, available.top() + 40, 498, 497);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QPointer<QWidget> w = r.make(f.services, &owner);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect frame = w->frameGeometry();
    qInfo("%s on %dx%d: %d,%d %dx%d", r.name, available.width(), available.height(), frame.x(), frame.y(),
          frame.width(), frame.height());
    QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1 at %2,%3 %4×%5 is not wholly on %6×%7")
                                                       .arg(QString::fromLatin1(r.name))
                                                       .arg(frame.x())
                                                       .arg(frame.y())
                                                       .arg(frame.width())
                                                       .arg(frame.height())
                                                       .arg(available.width())
                                                       .arg(available.height())));
    const auto centredOn = [&](const QRect& around) {
        return Kit::fitOnScreen(
            QRect(around.center() - QPoint(frame.width() / 2 - 1, frame.height() / 2 - 1), frame.size()),
            available);
    };
    switch (r.placement) {
        case Placement::OnOwner:
            QVERIFY((frame.topLeft() - centredOn(owner.frameGeometry())).manhattanLength() <= 2);
            break;
        case Placement::OnScreen:
            QVERIFY((frame.topLeft() - centredOn(available)).manhattanLength() <= 2);
            break;
        case Placement::Beside:
            // Right of the owner, top edges level, unless the screen ends first.
            QVERIFY(frame.left() > owner.frameGeometry().right() || frame.right() == available.right());
            QCOMPARE(frame.top(), owner.frameGeometry().top());
            break;
    }
    delete w.data();
}

void TstWindowLayout::captionsFit() {
    QFETCH(int, row);
    const WindowRow& r = windows().at(row);
    WindowFixture f;
    QPointer<QWidget> w = r.make(f.services, nullptr);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QStringList tooWide;
    int widest = 0;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        const int over = overflow(c);
        widest = qMax(widest, over);
        if (over > 0) tooWide << describe(c) + QStringLiteral(" needs %1 px more").arg(over);
    }
    // A label sized to its caption must not run into the box or button beside it.
    for (QLabel* l : w->findChildren<QLabel*>()) {
        if (l->text().isEmpty() || l->isHidden()) continue;
        for (QWidget* other : l->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const bool input = qobject_cast<QLineEdit*>(other) || qobject_cast<QAbstractButton*>(other) ||
                               qobject_cast<QAbstractItemView*>(other);
            if (!input || other->isHidden()) continue;
            const QRect text =
                QRect(l->pos(), QFontMetrics(l->font()).size(0, l->text())).intersected(l->geometry());
            if (text.intersects(other->geometry()))
                tooWide << describe(l) + QStringLiteral(" runs into ") + other->objectName();
        }
    }
    qInfo("%s: widest overflow %d px", r.name, widest);
    QVERIFY2(tooWide.isEmpty(), qPrintable(tooWide.join(QStringLiteral("; "))));
    delete w.data();
}

QTEST_MAIN(TstWindowLayout)
#include "tst_windowlayout.moc"
