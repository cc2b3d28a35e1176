/*
 * Builds a sky-backed top-level window and the labels and buttons that subclasses put on it. The
 * constructor fixes the size or leaves it open, the first show event fits and centres the window,
 * and later resizes rescale the controls of resizable windows only.
 */
#include "make/ui/srtwindow.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "uikit/layout/proportionallayout.h"
#include "uikit/twips.h"
#include "uikit/widgets/backdrop.h"
#include "uikit/widgets/controls.h"
#include "uikit/widgets/placement.h"

SrtWindow::SrtWindow(Services& services, const QString& name, const QString& caption, int clientWidth,
                     int clientHeight, bool resizable, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(services), m_resizable(resizable) {
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    if (resizable)
        resize(twips(clientWidth), twips(clientHeight));
    else
        setFixedSize(twips(clientWidth), twips(clientHeight));
}

void SrtWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBackdrop(painter, rect(), Backdrop::Sky);
}

void SrtWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events also come when the window is shown again or restored, so only the first one
    // places it and a position the user chose is kept.
    if (m_placed) return;
    m_placed = true;
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    if (m_resizable && (width() > area.width() || height() > area.height()))
        resize(std::min(width(), area.width()), std::min(height(), area.height()));
    Kit::centreWindow(this);
}

void SrtWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_resizable) resizeControls(this);
}

QLabel* SrtWindow::label(const char* name, const QString& text, QRect rect, double points) {
    QLabel* l = Kit::addLabel(this, name, text, rect, QFont(QStringLiteral("宋体"), points));
    // rect is in pixels here: it is compared with font metrics and handed to resize() unconverted.
    // A rect without a size gives no width to wrap at, so that label stays as addLabel() made it.
    if (!rect.size().isEmpty() && QFontMetrics(l->font()).horizontalAdvance(text) > rect.width()) {
        // Wrapped, and tall enough for every line it wraps into.
        l->setWordWrap(true);
        l->resize(rect.width(), std::max(rect.height(), l->heightForWidth(rect.width())));
    }
    return l;
}

QPushButton* SrtWindow::button(const char* name, const QString& text, QRect rect) {
    QPushButton* b = Kit::addButton(this, name, text, rect);
    b->setFont(QFont(QStringLiteral("宋体"), 10.5));
    // Captions that do not fit this platform's fonts widen their button.
    const int needed = QFontMetrics(b->font()).horizontalAdvance(text) + 12;
    // A caption 80 pixels wide needs 92; in a rect 75 wide the button grows to 92 and keeps its
    // height.
    if (needed > rect.width()) b->resize(needed, rect.height());
    return b;
}

void SrtWindow::closeSoon() {
    // Fires from the event loop, and is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, &QWidget::close);
}

void setTextColour(QWidget* widget, const QColor& colour) {
    // Replaces the widget's whole style sheet, so rules set on it earlier are lost.
    widget->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}
