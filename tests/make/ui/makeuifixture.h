#pragma once

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QStringDecoder>
#include <QTest>
#include <QTimer>
#include <memory>

#include "make/makejournal.h"
#include "support/ui/windowfixture.h"
#include "uikit/services/windowopener.h"
#include "uikit/widgets/captionwidth.h"

// Shared by the making windows' tests: the program's own files and the steps a wizard opens.
namespace MakeUi {

inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lines joined with CR LF after each, in UTF-8 (the program's own files) or GB18030.
inline QByteArray crlf(const QStringList& lines, bool gb18030 = false) {
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    if (!gb18030) return text.toUtf8();
    QStringEncoder enc("GB18030");
    return enc.encode(text);
}

// A wizard's journals in folder with its lock taken, as Step 1 hands them on to the next step.
inline std::shared_ptr<MakeJournal> journal(const ProgramFolder& folder, MakeWizard wizard) {
    std::shared_ptr<MakeJournal> j = MakeJournal::open(wizard, folder);
    if (!j) qFatal("the wizard's lock is taken");
    return j;
}

// Records every editor a window asks for; opens none.
struct EditorRequests : WindowOpener {
    struct Request {
        QList<Editor::Line> lines;
        QString media;
    };
    QList<Request> requests;
    QWidget* openEditorWith(QWidget*, const QList<Editor::Line>& lines, const QString& media) override {
        requests.append({lines, media});
        return nullptr;
    }
};

inline QStringList items(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

inline QString text(QWidget& w, const char* name) {
    return child<QLabel>(w, name)->text();
}

// The visible top-level window of class T (a step a wizard opened), or nullptr.
template <typename T>
T* openWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

// Why the window's visible captions do not fit (a button narrower than its caption, buttons on
// top of each other, a label that neither fits nor wraps, a control outside the window); empty
// when they all fit.
inline QString captionProblems(QWidget& w) {
    QStringList problems;
    QList<QWidget*> buttons;
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        if (!b->isVisible()) continue;
        if (b->width() < Kit::captionWidth(b)) problems << b->objectName() + " too narrow";
        for (QWidget* other : std::as_const(buttons))
            if (other->geometry().intersects(b->geometry()))
                problems << b->objectName() + " over " + other->objectName();
        buttons << b;
    }
    for (QLabel* l : w.findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty()) continue;
        if (!l->wordWrap() && l->width() < l->sizeHint().width()) problems << l->objectName() + " cut";
        if (l->wordWrap() && l->height() < l->heightForWidth(l->width()))
            problems << l->objectName() + " too low";
    }
    for (QWidget* c : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (c->isVisible() && !w.rect().contains(c->geometry())) problems << c->objectName() + " outside";
    return problems.join(QStringLiteral(", "));
}

// Runs the events a window posted to itself (a warning and close right after construction).
inline void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace MakeUi
