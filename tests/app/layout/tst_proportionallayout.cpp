// Proportional layout on small test windows. Geometry is set in pixels; the module records
// twips (15 to a pixel).
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "uikit/layout/proportionallayout.h"

// Checks that one layout object scales a window's controls from the geometry recorded at the
// window's first resizeControls() call. Each test calls it once at the drawn size to make the
// records, then resizes and calls it again, except where a reopened window relies on the records
// of an earlier one. The factors are whole percentages of the recorded client size, taken
// separately for width and height. Records are found by names, so the windows here differ in class
// and their controls have object names.
class FrmLayoutTest : public QWidget {
    Q_OBJECT
  public:
    FrmLayoutTest() {
        resize(600, 400);
        place(new QPushButton(this), "CmdStart", {30, 20, 90, 25});
        place(new QLabel(this), "Label2", {37, 53, 301, 41});
        auto* frame = new QGroupBox(this);
        place(frame, "Frame1", {300, 200, 240, 120});
        place(new QLabel(frame), "LblInside", {10, 20, 100, 30});
        auto* hidden = place(new QLabel(this), "LblHidden", {500, 10, 60, 20});
        hidden->hide();
    }
    template <typename W>
    W* place(W* widget, const char* name, QRect geometry) {
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(geometry);
        return widget;
    }
    // Searches nested children too, so it finds LblInside within Frame1. It returns null for an
    // unknown name, and the callers use the result unchecked.
    QWidget* control(const char* name) { return findChild<QWidget*>(QString::fromLatin1(name)); }
};

// Has the same controls under the same names. Q_OBJECT gives it a class name of its own, which
// keeps its records apart from those of its base.
class FrmOtherTest : public FrmLayoutTest {
    Q_OBJECT
};

class TestProportionalLayout : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void firstResizeLeavesEveryControlInPlace();
    void doublingDoublesEveryControl();
    // Qt Test pairs a slot with the one named after it plus "_data" and runs the test once for
    // each row, so the two names must change together.
    void scalesInWholePercentSteps_data();
    void scalesInWholePercentSteps();
    void shrinkingAndGrowingBackRestoresTheRecordedGeometry();
    void aReopenedWindowScalesFromItsFirstShowing();
    void controlArraysAndWindowsAreToldApart();
    void aControlThatRefusesAHeightStillMoves();
    void parkedControlsStayParked();
    void lineControlsScaleTheirEnds();
    void partsOfControlsAreLeftAlone();
};

void TestProportionalLayout::firstResizeLeavesEveryControlInPlace() {
    FrmLrcShow_Resize layout;
    FrmLayoutTest window;
    const QRect before = window.control("Label2")->geometry();
    // The first call makes the records; with the size unchanged both factors are 100 and nothing
    // moves.
    layout.resizeControls(&window);
    QCOMPARE(window.control("Label2")->geometry(), before);
    QCOMPARE(window.control("LblInside")->geometry(), QRect(10, 20, 100, 30));
    QCOMPARE(layout.widthPercent(&window), 100);
    QCOMPARE(layout.heightPercent(&window), 100);

    QCOMPARE(layout.windowRecords().size(), 1);
    const WindowLayoutRecord& record = layout.windowRecords().first();
    // The window has no object name, so the record goes by its class name.
    QCOMPARE(record.windowName, QStringLiteral("FrmLayoutTest"));
    // 600 pixels × 15; the height below is 400 × 15.
    QCOMPARE(record.clientWidth, 9000);
    QCOMPARE(record.clientHeight, 6000);
    const int label = layout.findControlRecord(window.control("Label2"), record.windowName);
    QVERIFY(label >= 0);
    const ControlLayoutRecord& geometry = layout.controlRecords()[label];
    QCOMPARE(geometry.left, 37 * 15);
    QCOMPARE(geometry.top, 53 * 15);
    QCOMPARE(geometry.width, 301 * 15);
    QCOMPARE(geometry.height, 41 * 15);
}

void TestProportionalLayout::doublingDoublesEveryControl() {
    FrmLrcShow_Resize layout;
    FrmLayoutTest window;
    layout.resizeControls(&window);
    window.resize(1200, 800);
    layout.resizeControls(&window);
    QCOMPARE(window.control("CmdStart")->geometry(), QRect(60, 40, 180, 50));
    QCOMPARE(window.control("Label2")->geometry(), QRect(74, 106, 602, 82));
    QCOMPARE(window.control("Frame1")->geometry(), QRect(600, 400, 480, 240));
    // Inside a container and while hidden too.
    QCOMPARE(window.control("LblInside")->geometry(), QRect(20, 40, 200, 60));
    QCOMPARE(window.control("LblHidden")->geometry(), QRect(1000, 20, 120, 40));
}

void TestProportionalLayout::scalesInWholePercentSteps_data() {
    QTest::addColumn<int>("newWidth");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("labelWidth");
    // 9000 twips grown to 13485 is 149.83 %: the factor is 149, so 4515 twips become 6727.
    QTest::newRow("149.83 % is 149 %") << 899 << 149 << 448;
    // 9015 of 9000 twips is 100.17 %, cut to 100, so the label keeps its 301 pixels.
    QTest::newRow("a pixel more is still 100 %") << 601 << 100 << 301;
    // 8985 of 9000 twips is 99.83 %, cut to 99. 4515 twips at 99 % are 4469.85, or 297.99 pixels,
    // and the label gets 298.
    QTest::newRow("a pixel less is 99 %") << 599 << 99 << 298;
    // 4515 twips at 50 % are 2257.5, or 150.5 pixels; the label gets 150.
    QTest::newRow("half") << 300 << 50 << 150;
}

void TestProportionalLayout::scalesInWholePercentSteps() {
    QFETCH(int, newWidth);
    QFETCH(int, percent);
    QFETCH(int, labelWidth);
    FrmLrcShow_Resize layout;
    FrmLayoutTest window;
    layout.resizeControls(&window);
    // The height stays at 400, so its factor must remain 100 and the label 41 pixels high,
    // whatever the width does.
    window.resize(newWidth, 400);
    layout.resizeControls(&window);
    QCOMPARE(layout.widthPercent(&window), percent);
    QCOMPARE(layout.heightPercent(&window), 100);
    QCOMPARE(window.control("Label2")->width(), labelWidth);
    QCOMPARE(window.control("Label2")->height(), 41);
}

void TestProportionalLayout::shrinkingAndGrowingBackRestoresTheRecordedGeometry() {
    FrmLrcShow_Resize layout;
    FrmLayoutTest window;
    layout.resizeControls(&window);
    const QList<QWidget*> controls = FrmLrcShow_Resize::controlsOf(&window);
    QList<QRect> recorded;
    for (QWidget* control : controls)
        recorded << control->geometry();
    // The odd sizes give fractions that are cut off: 347 of 600 is 57.83 %, used as 57. Scaling
    // from the current geometry would pile up these losses; scaling from the records brings back
    // the exact rectangles at the last size, the recorded one.
    for (QSize size : {QSize(347, 211), QSize(913, 677), QSize(601, 399), QSize(600, 400)}) {
        window.resize(size);
        layout.resizeControls(&window);
    }
    for (int i = 0; i < controls.size(); ++i)
        QCOMPARE(controls[i]->geometry(), recorded[i]);
    QCOMPARE(layout.windowRecords().size(), 1);
    // Five calls in all, and still a single record for each control: later calls look records up
    // and add none.
    QCOMPARE(layout.controlRecords().size(), controls.size());
}

void TestProportionalLayout::aReopenedWindowScalesFromItsFirstShowing() {
    // Declared outside the block because it must outlive the first window, whose records the
    // second one uses.
    FrmLrcShow_Resize layout;
    {
        FrmLayoutTest first;
        layout.resizeControls(&first);
    }
    // Opened again later, drawn differently and larger, it still scales the first records.
    FrmLayoutTest again;
    // This rectangle must have no effect. The result comes from the recorded {30, 20, 90, 25} at
    // 200 % width and 100 % height: {60, 20, 180, 25}.
    again.control("CmdStart")->setGeometry(0, 0, 10, 10);
    again.resize(1200, 400);
    layout.resizeControls(&again);
    QCOMPARE(again.control("CmdStart")->geometry(), QRect(60, 20, 180, 25));
    QCOMPARE(layout.windowRecords().size(), 1);
}

void TestProportionalLayout::controlArraysAndWindowsAreToldApart() {
    FrmLrcShow_Resize layout;
    FrmLayoutTest window;
    auto* first = window.place(new QLabel(&window), "LblType", {10, 300, 40, 20});
    auto* second = window.place(new QLabel(&window), "LblType", {60, 330, 50, 20});
    // Both labels are named LblType, so this index is what tells their records apart. The numbers
    // may have gaps, as 0 and 3 do.
    first->setProperty(FrmLrcShow_Resize::kControlIndexProperty, 0);
    second->setProperty(FrmLrcShow_Resize::kControlIndexProperty, 3);
    FrmOtherTest other;
    // Placed differently from the other window's CmdStart, so a mix-up of the two records would
    // show in the result: {400, 200, 100, 60} here, {60, 40, 180, 50} there.
    other.control("CmdStart")->setGeometry(200, 100, 50, 30);

    layout.resizeControls(&window);
    layout.resizeControls(&other);
    window.resize(1200, 800);
    other.resize(1200, 800);
    layout.resizeControls(&window);
    layout.resizeControls(&other);
    QCOMPARE(first->geometry(), QRect(20, 600, 80, 40));
    QCOMPARE(second->geometry(), QRect(120, 660, 100, 40));
    QCOMPARE(window.control("CmdStart")->geometry(), QRect(60, 40, 180, 50));
    QCOMPARE(other.control("CmdStart")->geometry(), QRect(400, 200, 100, 60));
    QCOMPARE(layout.windowRecords().size(), 2);
}

void TestProportionalLayout::aControlThatRefusesAHeightStillMoves() {
    FrmLrcShow_Resize layout;
    FrmLayoutTest window;
    auto* fixedHeight = window.place(new QPushButton(&window), "CmdFixed", {100, 100, 80, 24});
    // Minimum and maximum height are both 24, so the doubled height of 48 cannot be applied.
    // Position and width still double.
    fixedHeight->setFixedHeight(24);
    auto* fixedWidth = window.place(new QPushButton(&window), "CmdNarrow", {200, 100, 40, 24});
    // The two cases are not alike: a fixed width also keeps the height from scaling. It stays 24,
    // although nothing fixes it and 48 would be possible.
    fixedWidth->setFixedWidth(40);
    layout.resizeControls(&window);
    window.resize(1200, 800);
    layout.resizeControls(&window);
    QCOMPARE(fixedHeight->geometry(), QRect(200, 200, 160, 24));
    // Refusing a width, it only moves.
    QCOMPARE(fixedWidth->geometry(), QRect(400, 200, 40, 24));
}

void TestProportionalLayout::parkedControlsStayParked() {
    FrmLrcShow_Resize layout;
    FrmLayoutTest window;
    // Parked at -74850 twips: recorded as 150.
    auto* parked = window.place(new QPushButton(&window), "CmdPause", {-4990, 100, 60, 20});
    layout.resizeControls(&window);
    // -4990 × 15 is -74850; the record is that plus 75000, and taking 75000 off again gives back
    // the same place.
    QCOMPARE(parked->geometry(), QRect(-4990, 100, 60, 20));
    window.resize(1200, 800);
    layout.resizeControls(&window);
    // The recorded 150 doubles to 300 twips, and 300 - 75000 = -74700 is -4980 pixels. Doubling
    // the raw position would give -9980. The top and the size scale as usual.
    QCOMPARE(parked->geometry(), QRect(-4980, 200, 120, 40));
    window.resize(600, 400);
    layout.resizeControls(&window);
    QCOMPARE(parked->geometry(), QRect(-4990, 100, 60, 20));
}

void TestProportionalLayout::lineControlsScaleTheirEnds() {
    FrmLrcShow_Resize layout;
    FrmLayoutTest window;
    // Placed with an empty rectangle, since setLine() below decides where the line is.
    auto* line = window.place(new LineControl(&window), "Line1", {});
    // Runs from upper right to lower left, so a mix-up of the ends or a swap to left-to-right
    // order would show after scaling.
    line->setLine(110, 20, 10, 380);
    layout.resizeControls(&window);
    window.resize(1200, 200);
    layout.resizeControls(&window);
    // Width at 200 % and height at 50 %: x 110 and 10 become 220 and 20, y 20 and 380 become 10
    // and 190.
    QCOMPARE(QList<int>({line->x1(), line->y1(), line->x2(), line->y2()}), QList<int>({220, 10, 20, 190}));
    // The widget covers both end points, hence one pixel more than the differences: 220 - 20 + 1 =
    // 201 and 190 - 10 + 1 = 181.
    QCOMPARE(line->geometry(), QRect(20, 10, 201, 181));
}

void TestProportionalLayout::partsOfControlsAreLeftAlone() {
    FrmLrcShow_Resize layout;
    FrmLayoutTest window;
    // A control built of parts: its layout places them, and unnamed widgets are no controls.
    auto* composite = window.place(new QWidget(&window), "MediaPlayer1", {10, 200, 200, 100});
    auto* inner = new QPushButton(composite);
    inner->setObjectName(QStringLiteral("CmdInner"));
    // The layout is what makes the button a part of its parent. LblInside also sits in a
    // container, but Frame1 has no layout, so that label is scaled as a control.
    auto* column = new QVBoxLayout(composite);
    column->addWidget(inner);
    auto* unnamed = new QLabel(&window);
    unnamed->setGeometry(5, 5, 20, 20);
    const QList<QWidget*> controls = FrmLrcShow_Resize::controlsOf(&window);
    QVERIFY(controls.contains(composite));
    QVERIFY(!controls.contains(inner));
    QVERIFY(!controls.contains(unnamed));

    layout.resizeControls(&window);
    window.resize(1200, 800);
    layout.resizeControls(&window);
    QCOMPARE(composite->geometry(), QRect(20, 400, 400, 200));
    // Without a name it is not scaled and stays where it was set while the window doubles.
    QCOMPARE(unnamed->geometry(), QRect(5, 5, 20, 20));
}

QTEST_MAIN(TestProportionalLayout)
#include "tst_proportionallayout.moc"
