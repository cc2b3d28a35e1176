#include "make/ui/wizardwindow.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "uikit/services/dialogservice.h"
#include "uikit/services/services.h"
#include "uikit/twips.h"
#include "uikit/widgets/backdrop.h"
#include "uikit/widgets/controls.h"
#include "uikit/widgets/placement.h"

void openStep(const StepOpener& opener, QWidget* step) {
    if (opener)
        opener(step);
    else
        step->show();
}

WizardWindow::WizardWindow(Services& services, StepOpener opener, const QString& name, const QString& caption,
                           int clientWidth, int clientHeight, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_services(services),
      m_opener(std::move(opener)) {
    setObjectName(name);
    setWindowTitle(caption);
    setFixedSize(twips(clientWidth), twips(clientHeight));
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::centreOnFirstShow(this);
}

void WizardWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBackdrop(painter, rect(), Backdrop::Sky);
}

QLabel* WizardWindow::label(const char* name, const QString& text, QRect rect, double points) {
    QLabel* l = Kit::addLabel(this, name, text, rect, QFont(QStringLiteral("宋体"), points));
    if (!rect.size().isEmpty() && QFontMetrics(l->font()).horizontalAdvance(text) > rect.width())
        l->setWordWrap(true);
    return l;
}

QPushButton* WizardWindow::button(const char* name, const QString& text, QRect rect) {
    QPushButton* b = Kit::addButton(this, name, text, rect);
    // A caption wider than its button gets the room it needs.
    const int needed = b->sizeHint().width();
    if (needed > rect.width()) b->resize(needed, rect.height());
    return b;
}

QLineEdit* WizardWindow::lineEdit(const char* name, QRect rect) {
    return Kit::addControl<QLineEdit>(this, name, rect);
}

void WizardWindow::leaveSoon(const QString& message) {
    m_leaving = true;
    QTimer::singleShot(0, this, [this, message] {
        m_services.dialogs.warn(this, message);
        close();
    });
}
