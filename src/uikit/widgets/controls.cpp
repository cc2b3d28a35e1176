#include "uikit/widgets/controls.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

namespace Kit {

QPushButton* addButton(QWidget* parent, const char* name, const QString& text, QRect rect) {
    auto* b = addControl<QPushButton>(parent, name, rect);
    b->setText(text);
    return b;
}

QPushButton* addToggle(QWidget* parent, const char* name, const QString& on, const QString& off, QRect rect) {
    auto* b = addButton(parent, name, on, rect);
    b->setCheckable(true);
    b->setChecked(true);
    QObject::connect(b, &QPushButton::toggled, b,
                     [b, on, off](bool ticked) { b->setText(ticked ? on : off); });
    return b;
}

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, QRect rect, const QFont& font) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setFont(font);
    l->setStyleSheet(QStringLiteral("color: white;"));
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
    if (text.isEmpty() || key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Tab ||
        key.key() == Qt::Key_Backtab || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter ||
        key.key() == Qt::Key_Escape)
        return false;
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

class FileDropFilter : public QObject {
  public:
    FileDropFilter(QObject* parent, std::function<bool(const QStringList&)> dropped)
        : QObject(parent), m_dropped(std::move(dropped)) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* drag = static_cast<QDropEvent*>(event);
                if (localFiles(drag->mimeData()).isEmpty()) return false;
                drag->acceptProposedAction();
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                const QStringList files = localFiles(drop->mimeData());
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
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) {
        area->viewport()->setAcceptDrops(true);
        area->viewport()->installEventFilter(filter);
    }
}

void copyToClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

}  // namespace Kit
