/*
 * Records the geometry of a window and its named controls once, then derives each later geometry
 * from those records. resizeControls walks the control tree; for each control the window's current
 * size is turned into two percentages, the recorded twips are scaled by them, and the result is
 * converted back to pixels. Records are found by window class name, control name and, for control
 * arrays, index. The first request for a percentage creates the records, so it must come before
 * any lookup of a control.
 */
#include "uikit/layout/proportionallayout.h"

#include <QLayout>
#include <QPainter>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "common/numbers.h"

namespace {

int32_t toTwips(int pixels) {
    return pixels * FrmLrcShow_Resize::kTwipsPerPixel;
}

int toPixels(int32_t twips) {
    return static_cast<int>(
        Numbers::roundHalfEven(static_cast<double>(twips) / FrmLrcShow_Resize::kTwipsPerPixel));
}

// Stores a parked control as if it were in view. A control at x = -4960 pixels is at -74400 twips
// and is recorded as 600; scaling -74400 itself would shift the parking distance too.
int32_t unparked(int32_t twips) {
    return twips < 0 ? twips + FrmLrcShow_Resize::kParkOffset : twips;
}

// Scales a recorded length; `\` in the layout rules: integer division truncating toward zero.
int32_t scaled(int percent, int32_t recorded) {
    // The product is formed in 64 bits so that it cannot overflow before the division. 133 percent
    // of 1005 is 133665 / 100, which gives 1336.
    return static_cast<int32_t>((static_cast<int64_t>(percent) * recorded) / 100);
}

// Goes by where the control is now, not where it was when recorded, so it may be parked or brought
// back between resizes. At 150 percent a record of 600 becomes 900, or -74100 while parked.
int32_t reparked(int32_t scaledTwips, bool currentlyNegative) {
    return currentlyNegative ? scaledTwips - FrmLrcShow_Resize::kParkOffset : scaledTwips;
}

// A control takes a width (height) only within its own limits; a fixed-height control refuses
// any other height, as some controls refuse a height set from code.
bool acceptsWidth(const QWidget* control, int width) {
    return width >= control->minimumWidth() && width <= control->maximumWidth();
}

bool acceptsHeight(const QWidget* control, int height) {
    return height >= control->minimumHeight() && height <= control->maximumHeight();
}

bool isArrayMember(const QWidget* control) {
    return control->property(FrmLrcShow_Resize::kControlIndexProperty).isValid();
}

// Yields 0 both for index 0 and for no index at all; isArrayMember tells the two apart.
int32_t indexOf(const QWidget* control) {
    const QVariant index = control->property(FrmLrcShow_Resize::kControlIndexProperty);
    return index.isValid() ? index.toInt() : 0;
}

// Lists a container before its contents. A skipped widget ends its branch, so named children of an
// unnamed container are not collected either.
void collectControls(const QWidget* parent, QList<QWidget*>& out) {
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow()) continue;
        const QString name = widget->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
        if (parent->layout() && parent->layout()->indexOf(widget) >= 0) continue;
        out << widget;
        collectControls(widget, out);
    }
}

}  // namespace

LineControl::LineControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::setLine(int x1, int y1, int x2, int y2) {
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    // The extra pixel keeps level and upright lines visible: (10,20) to (110,20) gives a box of
    // 101 by 1 instead of one with no height.
    setGeometry(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
    // Needed even when the box is unchanged: (0,0)-(10,10) and (0,10)-(10,0) share a box but run
    // along different diagonals.
    update();
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // The ends are in the parent's coordinates while the painter works in the widget's own, hence
    // the shift.
    const QPoint origin = pos();
    painter.drawLine(QPoint(m_x1, m_y1) - origin, QPoint(m_x2, m_y2) - origin);
}

// The class name is the key, so two windows of one class share the records made for the first.
QString FrmLrcShow_Resize::windowNameOf(const QWidget* window) {
    return QString::fromLatin1(window->metaObject()->className());
}

QList<QWidget*> FrmLrcShow_Resize::controlsOf(const QWidget* window) {
    QList<QWidget*> controls;
    collectControls(window, controls);
    return controls;
}

int FrmLrcShow_Resize::findWindowRecord(const QWidget* window) const {
    const QString name = windowNameOf(window);
    for (int i = 0; i < m_windows.size(); ++i) {
        if (m_windows[i].windowName == name) return i;
    }
    return -1;
}

int FrmLrcShow_Resize::recordWindow(QWidget* window) {
    WindowLayoutRecord record;
    record.windowName = windowNameOf(window);
    record.clientHeight = toTwips(window->height());
    record.clientWidth = toTwips(window->width());
    m_windows << record;
    const int index = m_windows.size() - 1;
    for (QWidget* control : controlsOf(window)) {
        // Controls that share a name and index within a window also share one record, the first
        // one made.
        if (findControlRecord(control, record.windowName) < 0) recordControl(control, record.windowName);
    }
    return index;
}

// The index counts only for array members; for other controls the name alone decides within the
// window.
int FrmLrcShow_Resize::findControlRecord(const QWidget* control, const QString& windowName) const {
    const QString name = control->objectName();
    const bool inArray = isArrayMember(control);
    const int32_t index = indexOf(control);
    for (int i = 0; i < m_controls.size(); ++i) {
        const ControlLayoutRecord& record = m_controls[i];
        if (record.windowName == windowName && record.controlName == name &&
            (!inArray || record.controlIndex == index)) {
            return i;
        }
    }
    return -1;
}

int FrmLrcShow_Resize::recordControl(const QWidget* control, const QString& windowName) {
    ControlLayoutRecord record;
    record.controlName = control->objectName();
    record.controlIndex = indexOf(control);
    record.windowName = windowName;
    // A line is recorded by its ends because its box does not tell which diagonal it follows. The
    // width field then holds x2, a position, which is why it is unparked like the left edge.
    if (const auto* line = qobject_cast<const LineControl*>(control)) {
        record.top = toTwips(line->y1());
        record.left = unparked(toTwips(line->x1()));
        record.height = toTwips(line->y2());
        record.width = unparked(toTwips(line->x2()));
    } else {
        record.top = toTwips(control->y());
        record.left = unparked(toTwips(control->x()));
        record.height = toTwips(control->height());
        record.width = toTwips(control->width());
    }
    m_controls << record;
    return m_controls.size() - 1;
}

// The first call records the window and so returns 100 if it has any width. Recorded at 800 pixels
// (12000 twips), a width of 1003 pixels gives 1504500 / 12000 = 125, and the next step comes at
// 1008.
int FrmLrcShow_Resize::widthPercent(QWidget* window) {
    int index = findWindowRecord(window);
    if (index < 0) index = recordWindow(window);
    const int32_t recorded = m_windows[index].clientWidth;
    if (recorded <= 0) return -1;
    return static_cast<int>((static_cast<int64_t>(toTwips(window->width())) * 100) / recorded);
}

int FrmLrcShow_Resize::heightPercent(QWidget* window) {
    int index = findWindowRecord(window);
    if (index < 0) index = recordWindow(window);
    const int32_t recorded = m_windows[index].clientHeight;
    if (recorded <= 0) return -1;
    return static_cast<int>((static_cast<int64_t>(toTwips(window->height())) * 100) / recorded);
}

void FrmLrcShow_Resize::resizeControl(QWidget* control, QWidget* window) {
    // Must precede findControlRecord: on the first resize this call creates the window's record
    // and those of its controls.
    const int hp = heightPercent(window);
    const int wp = widthPercent(window);
    const int recordIndex = findControlRecord(control, windowNameOf(window));
    // A window recorded with no client area gives no scale, and a control made after its window
    // was recorded has no record: both stay as they are.
    if (hp < 0 || wp < 0 || recordIndex < 0) return;
    // The reference points into m_controls, so all values are read from it before the control is
    // changed and nothing may be appended in between.
    const ControlLayoutRecord& record = m_controls[recordIndex];

    if (auto* line = qobject_cast<LineControl*>(control)) {
        // Each end is tested for parking on its own.
        const int x1 = toPixels(reparked(scaled(wp, record.left), line->x1() < 0));
        const int y1 = toPixels(scaled(hp, record.top));
        const int x2 = toPixels(reparked(scaled(wp, record.width), line->x2() < 0));
        const int y2 = toPixels(scaled(hp, record.height));
        line->setLine(x1, y1, x2, y2);
        return;
    }

    const int left = toPixels(reparked(scaled(wp, record.left), control->x() < 0));
    const int top = toPixels(scaled(hp, record.top));
    const int width = toPixels(scaled(wp, record.width));
    const int height = toPixels(scaled(hp, record.height));
    // Three attempts, each on its own: everything; then without the height; then only the place.
    if (acceptsWidth(control, width) && acceptsHeight(control, height))
        control->setGeometry(left, top, width, height);
    // After a full change this sets the same geometry again; otherwise it applies the width and
    // keeps the present height. A control that refuses the width is only moved.
    if (acceptsWidth(control, width)) control->setGeometry(left, top, width, control->height());
    control->move(left, top);
}

void FrmLrcShow_Resize::resizeControls(QWidget* window) {
    if (!window) return;
    for (QWidget* control : controlsOf(window))
        resizeControl(control, window);
}

FrmLrcShow_Resize& programLayout() {
    static FrmLrcShow_Resize layout;
    return layout;
}

void resizeControls(QWidget* window) {
    programLayout().resizeControls(window);
}
