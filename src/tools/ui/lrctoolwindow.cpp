/*
 * Supplies the frame and the control factories from which the LRC tool windows build themselves.
 * Derived constructors call the factories, which pass name, text and rectangle on to the Kit
 * helpers with this window as the owner. Every close request, including the return button's,
 * arrives in closeEvent, where the subclass's mayClose and saveSettings take part.
 */
#include "tools/ui/lrctoolwindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "uikit/services/preferences.h"
#include "uikit/services/services.h"
#include "uikit/twips.h"
#include "uikit/widgets/backdrop.h"
#include "uikit/widgets/controls.h"
#include "uikit/widgets/placement.h"

LrcToolWindow::LrcToolWindow(Services& services, const QString& name, const QString& caption, int clientWidth,
                             int clientHeight, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_services(services) {
    setObjectName(name);
    setWindowTitle(caption);
    setFixedSize(twips(clientWidth), twips(clientHeight));
    // The window deletes itself once a close is accepted, so it must be created with new, and a
    // plain pointer kept elsewhere dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::centreOnFirstShow(this, parent);
}

void LrcToolWindow::closeEvent(QCloseEvent* event) {
    // saveSettings is virtual and reads the subclass's state, so it has to run from the close
    // event; in this class's destructor the derived part would already be gone.
    Kit::acceptClose(event, mayClose(), [this] { saveSettings(); });
}

void LrcToolWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBackdrop(painter, rect(), Backdrop::Sky);
}

QLabel* LrcToolWindow::label(const char* name, const QString& text, QRect rect, double points) {
    return Kit::addLabel(this, name, text, rect, Kit::font(QStringLiteral("宋体"), points));
}

QLabel* LrcToolWindow::title(const QString& text, QRect rect, double points, bool bold) {
    QLabel* l = label("LblTitle", text, rect, points);
    // Starts from the label's own font so that the point size set by label() survives; only
    // families and weight change.
    QFont font = l->font();
    font.setFamilies({QStringLiteral("华文新魏"), QStringLiteral("黑体")});
    font.setBold(bold);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QPushButton* LrcToolWindow::button(const char* name, const QString& text, QRect rect) {
    return Kit::addButton(this, name, text, rect);
}

QLineEdit* LrcToolWindow::lineEdit(const char* name, QRect rect) {
    return Kit::addControl<QLineEdit>(this, name, rect);
}

QLineEdit* LrcToolWindow::pathBox(const char* name, QRect rect) {
    QLineEdit* box = lineEdit(name, rect);
    Kit::acceptFileDrops(box, [box](const QStringList& files) {
        // setText emits textChanged, so a dropped path passes through the same handlers as a typed
        // one.
        box->setText(files.first());
        return true;
    });
    return box;
}

QPushButton* LrcToolWindow::returnButton(QRect rect) {
    QPushButton* b = button("CmdExit", QStringLiteral("返回"), rect);
    connect(b, &QPushButton::clicked, this, &QWidget::close);
    return b;
}

QLineEdit* LrcToolWindow::numberBox(const char* name, QRect rect) {
    return Kit::addNumberBox(this, name, rect);
}

QPushButton* LrcToolWindow::toggle(const char* name, const QString& off, const QString& on, QRect rect) {
    // Kit::addToggle takes the "on" caption first, the reverse of this method's order, so the swap
    // is intended.
    QPushButton* b = Kit::addToggle(this, name, on, off, rect);
    b->setChecked(false);
    // The rule names no button state, so a checked button stays white too and the caption has to
    // tell the state.
    b->setStyleSheet(QStringLiteral("QPushButton { background: white; }"));
    return b;
}

void LrcToolWindow::copyPathWhenWanted(const QString& path) {
    if (m_services.prefs.copyToClipboard()) Kit::copyToClipboard(path);
}
