/*
 * Gives wizard steps their window behaviour: placement at first show, sky background, captioned
 * controls and an orderly close. Close requests end in closeEvent(), which either postpones them
 * while a DialogGuard is alive or passes them to Timing::confirmClose() and then closed(). The two
 * share m_dialogDepth and m_closeWhenIdle, while m_quiet, set by closeQuietly() and leaveSoon(),
 * silences the question. A handler that opens a dialog needs its guard in place before the
 * dialog's event loop starts.
 */
#include "make/ui/wizardwindow.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "make/makejournal.h"
#include "uikit/layout/proportionallayout.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/services.h"
#include "uikit/services/windowopener.h"
#include "uikit/timing/timing.h"
#include "uikit/twips.h"
#include "uikit/widgets/backdrop.h"
#include "uikit/widgets/captionwidth.h"
#include "uikit/widgets/controls.h"
#include "uikit/widgets/filedialogs.h"
#include "uikit/widgets/placement.h"

namespace {

Qt::WindowFlags flagsFor(WizardWindow::Sizing sizing) {
    if (sizing == WizardWindow::Sizing::Resizable) return Qt::Window;
    // CustomizeWindowHint switches off the default title bar buttons, so only the title and close
    // button named here are asked for.
    return Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::CustomizeWindowHint;
}

}  // namespace

void openStep(const StepOpener& opener, QWidget* step) {
    // Calling an empty std::function would throw, hence the test.
    if (opener)
        opener(step);
    else
        step->show();
}

WizardWindow::WizardWindow(Services& services, StepOpener opener, const QString& name, const QString& caption,
                           int clientWidth, int clientHeight, Sizing sizing, QWidget* parent)
    : QWidget(parent, flagsFor(sizing)), m_services(services), m_opener(std::move(opener)), m_sizing(sizing) {
    setObjectName(name);
    setWindowTitle(caption);
    // Qt deletes the window after an accepted close, so a step must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    if (sizing == Sizing::Resizable)
        resize(twips(clientWidth), twips(clientHeight));
    else
        setFixedSize(twips(clientWidth), twips(clientHeight));
}

WizardWindow::~WizardWindow() = default;

void WizardWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBackdrop(painter, rect(), Backdrop::Sky);
}

void WizardWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_placed) return;
    // Set at the first show, so hiding and showing the window again keeps the place and size the
    // user gave it.
    m_placed = true;
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // Each side is capped on its own: 1200 x 700 in an area of 1024 x 768 becomes 1024 x 700. This
    // comes before centring, which needs the final size.
    if (m_sizing == Sizing::Resizable && (width() > area.width() || height() > area.height()))
        resize(std::min(width(), area.width()), std::min(height(), area.height()));
    Kit::centreWindow(this);
}

void WizardWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_sizing == Sizing::Resizable) resizeControls(this);
}

WizardWindow::DialogGuard::DialogGuard(WizardWindow* window) : m_window(window) {
    ++m_window->m_dialogDepth;
}

WizardWindow::DialogGuard::~DialogGuard() {
    // Guards nest: with two alive, the inner one brings the depth to 1 and does nothing, and the
    // outer one reaches 0 and carries out the postponed close.
    if (--m_window->m_dialogDepth == 0 && m_window->m_closeWhenIdle) {
        // Cleared before close(), so a No to the question does not leave an old request behind for
        // the next guard.
        m_window->m_closeWhenIdle = false;
        m_window->close();
    }
}

void WizardWindow::closeEvent(QCloseEvent* event) {
    if (busy()) {
        // A handler of this window still waits on a dialog: close once it is done.
        m_closeWhenIdle = true;
        // An ignored close event keeps the window open and so also prevents its deletion.
        event->ignore();
        return;
    }
    if (Timing::confirmClose(event, m_services.dialogs, this, m_quiet ? QString() : quitQuestion(),
                             playerToPause()))
        closed();
}

QLabel* WizardWindow::label(const char* name, const QString& text, QRect rect, double points) {
    QLabel* l = Kit::addLabel(this, name, text, rect, QFont(QStringLiteral("宋体"), points));
    if (!rect.size().isEmpty() && QFontMetrics(l->font()).horizontalAdvance(text) > rect.width()) {
        l->setWordWrap(true);
        // The height only grows: text needing 40 in a rect 20 high gets 40, while text needing 15
        // keeps 20.
        l->resize(rect.width(), std::max(rect.height(), l->heightForWidth(rect.width())));
    }
    return l;
}

QPushButton* WizardWindow::button(const char* name, const QString& text, QRect rect) {
    QPushButton* b = Kit::addButton(this, name, text, rect);
    b->setFont(QFont(QStringLiteral("宋体"), 10.5));
    const int needed = Kit::captionWidth(b);
    // The left edge stays put, so a long caption extends the button to the right.
    if (needed > rect.width()) b->resize(needed, rect.height());
    return b;
}

QLineEdit* WizardWindow::lineEdit(const char* name, QRect rect) {
    return Kit::addControl<QLineEdit>(this, name, rect);
}

QPushButton* WizardWindow::editorButton(QRect rect, std::function<QList<Editor::Line>()> lines) {
    QPushButton* b = button("CmdEditor", QStringLiteral("在编辑器中打开"), rect);
    if (!m_services.windows) {
        b->setEnabled(false);
        b->setToolTip(QStringLiteral("时间轴编辑器不可用"));
        return b;
    }
    b->setToolTip(QStringLiteral("在时间轴编辑器中继续调整这些时间（尚未保存）"));
    connect(b, &QPushButton::clicked, this, [this, lines = std::move(lines)] {
        if (busy()) return;
        // Lives until the handler returns, so a close requested while the editor is being opened
        // takes effect only after the last use of this window here.
        DialogGuard guard(this);
        m_services.windows->openEditorWith(this, lines(), m_journal ? m_journal->media() : QString());
    });
    return b;
}

void WizardWindow::closeQuietly() {
    // Must precede close(), whose closeEvent() reads it. It stays set, so a close postponed by a
    // guard is silent too.
    m_quiet = true;
    close();
}

QString WizardWindow::askForOtherMedia(QWidget* owner, const QString& filter, const QString& preset) {
    // A step still under construction is not visible yet, so its dialogs go over owner.
    QWidget* over = isVisible() || !owner ? this : owner;
    m_services.dialogs.warn(over, kBadMediaFile);
    const QString path = Kit::FileDialogs(m_services, over, SettingsKeys::FolderMedia)
                             .openFile(QStringLiteral("打开"), filter, preset);
    if (path.isEmpty()) {
        m_mediaGivenUp = true;
        leaveSoon();
    }
    return path;
}

void WizardWindow::leaveSoon(const QString& message) {
    m_quiet = true;
    // With this as context, Qt drops the call if the window is destroyed first.
    QTimer::singleShot(0, this, [this, message] {
        if (!message.isEmpty()) m_services.dialogs.warn(this, message);
        close();
    });
}

void setTextColour(QWidget* widget, const QColor& colour) {
    // Replaces the widget's whole style sheet. name() gives #rrggbb, so pure red becomes "color:
    // #ff0000;" and any alpha is lost.
    widget->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}
