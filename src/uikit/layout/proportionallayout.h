#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>

// Proportional layout of the four resizable windows (FrmSrt_2, FrmSrtMake_2, FrmSrtSync,
// FrmLrcShow). The geometry of a window and of its controls is recorded at the window's first
// resize and every later resize scales from those records, in whole percent steps, so rounding
// never accumulates. Lengths are in twips, 15 to a logical pixel.
//
// A control is a named child widget of the window (objectName is the control's name), also
// inside containers and when hidden; unnamed widgets, Qt's own "qt_" parts and widgets placed by
// a QLayout belong to their parent control and are left alone. A control in a control array
// carries its index in the dynamic property "controlIndex".

// A straight line drawn on a window, between two points in its parent's coordinates (pixels).
// The layout scales its ends, not its box.
class LineControl : public QWidget {
    Q_OBJECT
  public:
    explicit LineControl(QWidget* parent = nullptr);
    void setLine(int x1, int y1, int x2, int y2);
    int x1() const { return m_x1; }
    int y1() const { return m_y1; }
    int x2() const { return m_x2; }
    int y2() const { return m_y2; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
};

struct WindowLayoutRecord {
    QString windowName;
    int32_t clientHeight = 0;
    int32_t clientWidth = 0;
};

struct ControlLayoutRecord {
    QString controlName;
    int32_t controlIndex = 0;
    QString windowName;
    // For a line control: y1, x1, y2, x2. A negative left (x1, x2) is stored with 75000 added.
    int32_t top = 0;
    int32_t left = 0;
    int32_t height = 0;
    int32_t width = 0;
};

// The module's two tables and its operations. The program uses one instance for its whole run
// (resizeControls below); tests make their own.
class FrmLrcShow_Resize {
  public:
    static constexpr int kTwipsPerPixel = 15;
    // Controls parked off the window sit at a left edge of about -75000 twips.
    static constexpr int32_t kParkOffset = 75000;
    static constexpr const char* kControlIndexProperty = "controlIndex";

    // The one entry point: moves and resizes every control of the window in proportion to its
    // client area. Never fails; a control that refuses a change keeps that part.
    void resizeControls(QWidget* window);

    int findWindowRecord(const QWidget* window) const;
    int recordWindow(QWidget* window);
    int findControlRecord(const QWidget* control, const QString& windowName) const;
    int recordControl(const QWidget* control, const QString& windowName);
    // Whole-number scale factors in percent; -1 when the window was recorded with no area.
    int widthPercent(QWidget* window);
    int heightPercent(QWidget* window);
    void resizeControl(QWidget* control, QWidget* window);

    const QList<WindowLayoutRecord>& windowRecords() const { return m_windows; }
    const QList<ControlLayoutRecord>& controlRecords() const { return m_controls; }

    // The window's controls in the window's own order.
    static QList<QWidget*> controlsOf(const QWidget* window);
    static QString windowNameOf(const QWidget* window);

  private:
    QList<WindowLayoutRecord> m_windows;
    QList<ControlLayoutRecord> m_controls;
};

// The program's records, alive for the whole run.
FrmLrcShow_Resize& programLayout();

// What the four resizable windows call first in their resize event.
void resizeControls(QWidget* window);
