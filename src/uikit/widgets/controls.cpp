/*
 * Helpers with which windows build, place and guard their controls. Special behaviour comes from
 * small private widget classes and an event filter, which hold the caller's callbacks and are
 * owned through Qt's parent relation. The layout helpers measure fonts and captions as they are at
 * the call, so text and font have to be set before them. The input lock works by lifetime: it
 * disables widgets when made and enables them again when destroyed.
 */
#include "uikit/widgets/controls.h"
#include "uikit/widgets/captionwidth.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QUrl>

namespace Kit {

QFont font(const QString& family, double points, QFont::Weight weight) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setWeight(weight);
    return f;
}

QPushButton* addButton(QWidget* parent, const char* name, const QString& text, QRect rect) {
    auto* b = addControl<QPushButton>(parent, name, rect);
    b->setText(text);
    return b;
}

QPushButton* addToggle(QWidget* parent, const char* name, const QString& on, const QString& off, QRect rect) {
    auto* b = addButton(parent, name, on, rect);
    b->setCheckable(true);
    // Checked before the connection exists, so the slot does not run here; the caption is already
    // the one for on.
    b->setChecked(true);
    // The button is also the connection's context, so the lambda and its pointer are not used
    // after it is gone.
    QObject::connect(b, &QPushButton::toggled, b,
                     [b, on, off](bool ticked) { b->setText(ticked ? on : off); });
    return b;
}

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, QRect rect, const QFont& font) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setFont(font);
    l->setStyleSheet(QStringLiteral("color: white;"));
    // A width or height of zero asks for a label as large as its text. Font and style are set
    // above, so adjustSize measures the final look.
    if (rect.size().isEmpty()) {
        l->move(rect.topLeft());
        l->adjustSize();
    } else {
        l->setGeometry(rect);
    }
    return l;
}

bool refusedInNumberBox(const QKeyEvent& key) {
    // Shortcuts and keys without text (Tab, arrows, Delete) are not typing.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = key.text();
    // Several of these keys carry a control character as their text, which the loop below would
    // refuse.
    if (text.isEmpty() || key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Tab ||
        key.key() == Qt::Key_Backtab || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter ||
        key.key() == Qt::Key_Escape)
        return false;
    // isDigit also accepts digits of other scripts, hence the bound of 128: 7 and the dot pass, a
    // full-width 7 or a minus sign does not.
    for (QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.') return true;
    return false;
}

namespace {

// Keeps typing in number boxes to digits and dots. Pasted text is left to the validation of the
// action that reads the box.
class NumberBox : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (refusedInNumberBox(*event)) {
            // Accepting the refused key ends it here, so it does not travel on to the parent
            // widget.
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

QStringList localFiles(const QMimeData* mime) {
    QStringList files;
    if (!mime) return files;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    return files;
}

// A label that takes focus by Tab or click and is chosen from the keyboard; a click alone does not
// call m_chosen.
class ChoiceLabel : public QLabel {
  public:
    ChoiceLabel(const QString& text, QWidget* parent, std::function<void()> chosen)
        : QLabel(text, parent), m_chosen(std::move(chosen)) {
        setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        // The keypad's Enter carries KeypadModifier, so that one is let through; Ctrl+Enter and
        // the like go on to QLabel.
        if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
            !(event->modifiers() & ~Qt::KeypadModifier)) {
            event->accept();
            if (m_chosen) m_chosen();
            return;
        }
        QLabel::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (!hasFocus()) return;
        QPainter painter(this);
        painter.setPen(QPen(palette().color(foregroundRole()), 1, Qt::DotLine));
        // A one-pixel outline reaches one pixel beyond the rectangle's size, so without the
        // adjustment its right and bottom sides would be cut off.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

  private:
    std::function<void()> m_chosen;
};

// Returning true ends the event here; returning false leaves it to the widget, so drops without
// local files, such as plain text, keep their usual handling.
class FileDropFilter : public QObject {
  public:
    FileDropFilter(QObject* parent, std::function<bool(const QStringList&)> dropped)
        : QObject(parent), m_dropped(std::move(dropped)) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                // Drag enter and drag move events both derive from QDropEvent, so one cast serves
                // the two.
                auto* drag = static_cast<QDropEvent*>(event);
                if (localFiles(drag->mimeData()).isEmpty()) return false;
                drag->acceptProposedAction();
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                const QStringList files = localFiles(drop->mimeData());
                // A callback that returns false declines the files, and the drop goes on to the
                // widget itself.
                if (files.isEmpty() || !m_dropped(files)) return false;
                drop->acceptProposedAction();
                return true;
            }
            default:
                return false;
        }
    }

  private:
    std::function<bool(const QStringList&)> m_dropped;
};

}  // namespace

QLineEdit* addNumberBox(QWidget* parent, const char* name, QRect rect) {
    auto* t = new NumberBox(parent);
    t->setObjectName(QString::fromUtf8(name));
    t->setGeometry(rect);
    // An input method would slip other characters past the key filter.
    t->setAttribute(Qt::WA_InputMethodEnabled, false);
    return t;
}

void acceptFileDrops(QWidget* target, std::function<bool(const QStringList&)> dropped) {
    auto* filter = new FileDropFilter(target, std::move(dropped));
    target->setAcceptDrops(true);
    target->installEventFilter(filter);
    // A scroll area's viewport covers its content and gets the drag events there, so it needs the
    // filter too.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) {
        area->viewport()->setAcceptDrops(true);
        area->viewport()->installEventFilter(filter);
    }
}

QLabel* addChoiceLabel(QWidget* parent, const char* name, const QString& text, QRect rect,
                       std::function<void()> chosen) {
    auto* l = new ChoiceLabel(text, parent, std::move(chosen));
    l->setObjectName(QString::fromUtf8(name));
    l->setGeometry(rect);
    return l;
}

// With a frame of 2 pixels and a text of 30 this gives 30 + 2 * 2 + 4 = 38.
int captionWidth(const QPushButton* b) {
    const int frame = 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b) + 4;
    return QFontMetrics(b->font()).horizontalAdvance(b->text()) + frame;
}

// Only ever widens, and returns the right edge so that the caller can place what follows.
int widenToFit(QWidget* w) {
    if (w->width() < w->sizeHint().width()) w->resize(w->sizeHint().width(), w->height());
    return w->x() + w->width();
}

// Both widgets need the same parent, as x() is relative to it. If previous ends at 100, the gap is
// 6 and next spans 90 to 140, next moves to 106; it then ends at 156 with keepWidth, or still at
// 140 and 34 wide without.
void keepClear(const QWidget* previous, QWidget* next, int gap, bool keepWidth) {
    const int left = previous->x() + previous->width() + gap;
    if (next->x() >= left) return;
    const int right = next->x() + next->width();
    next->setGeometry(left, next->y(), keepWidth ? next->width() : qMax(1, right - left), next->height());
}

InputLock::InputLock(QWidget* window, const QList<QWidget*>& keep) {
    const QList<QWidget*> children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : children) {
        // Widgets already disabled are not recorded, so the destructor does not enable them by
        // mistake. Direct children suffice, because disabling a widget disables what is inside it.
        if (!w->isEnabled() || w->isWindow() || keep.contains(w)) continue;
        w->setEnabled(false);
        m_disabled.append(w);
    }
}

// The QPointers turn null for widgets deleted while the lock was held.
InputLock::~InputLock() {
    for (const QPointer<QWidget>& w : std::as_const(m_disabled))
        if (w) w->setEnabled(true);
}

void copyToClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

// beforeClose runs only when closing is allowed and is called unchecked, so it must then hold a
// function.
void acceptClose(QCloseEvent* event, bool allowed, const std::function<void()>& beforeClose) {
    if (!allowed) {
        event->ignore();
        return;
    }
    beforeClose();
    event->accept();
}

}  // namespace Kit
