#include "tools/ui/lrctoolwindow.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QUrl>

#include "app/services/preferences.h"
#include "app/services/services.h"
#include "app/twips.h"

LrcToolWindow::LrcToolWindow(Services& services, const QString& name, const QString& caption, int clientWidth,
                             int clientHeight, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_services(services) {
    setObjectName(name);
    setWindowTitle(caption);
    setFixedSize(twips(clientWidth), twips(clientHeight));
    setAttribute(Qt::WA_DeleteOnClose);
}

void LrcToolWindow::closeEvent(QCloseEvent* event) {
    if (!mayClose()) {
        event->ignore();
        return;
    }
    saveSettings();
    event->accept();
}

void LrcToolWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x1d, 0x3b, 0x6e));
    sky.setColorAt(1, QColor(0x4a, 0x7f, 0xb8));
    painter.fillRect(rect(), sky);
}

QLabel* LrcToolWindow::label(const char* name, const QString& text, QRect rect, double points) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromUtf8(name));
    l->setFont(QFont(QStringLiteral("宋体"), points));
    l->setStyleSheet(QStringLiteral("color: white;"));
    if (rect.size().isEmpty()) {
        l->move(rect.topLeft());
        l->adjustSize();
    } else
        l->setGeometry(rect);
    return l;
}

QLabel* LrcToolWindow::title(const QString& text, QRect rect, double points, bool bold) {
    QLabel* l = label("LblTitle", text, rect, points);
    QFont font = l->font();
    font.setFamilies({QStringLiteral("华文新魏"), QStringLiteral("黑体")});
    font.setBold(bold);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QPushButton* LrcToolWindow::button(const char* name, const QString& text, QRect rect) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(rect);
    return b;
}

QLineEdit* LrcToolWindow::lineEdit(const char* name, QRect rect) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromUtf8(name));
    e->setGeometry(rect);
    return e;
}

QPushButton* LrcToolWindow::toggle(const char* name, const QString& off, const QString& on, QRect rect) {
    QPushButton* b = button(name, off, rect);
    b->setCheckable(true);
    b->setStyleSheet(QStringLiteral("QPushButton { background: white; }"));
    connect(b, &QPushButton::toggled, b, [b, off, on](bool checked) { b->setText(checked ? on : off); });
    return b;
}

void LrcToolWindow::numbersOnly(QLineEdit* edit) {
    // Typing is filtered; a text set in code (a stored setting) is taken as it is and checked
    // when the run starts.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edit));
}

void LrcToolWindow::copyPathWhenWanted(const QString& path) {
    if (!m_services.prefs.copyToClipboard()) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(path);
}

namespace {

class FileDropFilter : public QObject {
  public:
    FileDropFilter(QObject* parent, std::function<void(const QStringList&)> dropped)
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
                if (files.isEmpty()) return false;
                drop->acceptProposedAction();
                m_dropped(files);
                return true;
            }
            default:
                return false;
        }
    }

  private:
    static QStringList localFiles(const QMimeData* mime) {
        QStringList files;
        if (!mime) return files;
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile()) files << url.toLocalFile();
        return files;
    }

    std::function<void(const QStringList&)> m_dropped;
};

}  // namespace

void acceptFileDrops(QWidget* target, std::function<void(const QStringList&)> dropped) {
    auto* filter = new FileDropFilter(target, std::move(dropped));
    target->setAcceptDrops(true);
    target->installEventFilter(filter);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) {
        area->viewport()->setAcceptDrops(true);
        area->viewport()->installEventFilter(filter);
    }
}
