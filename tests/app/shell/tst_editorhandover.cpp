#include <QTest>

#include "editor/ui/frmeditor.h"
#include "shellfixture.h"
#include "uikit/services/windowopener.h"

// A making wizard's lines reach the timing editor through the shell, unsaved there.
class TstEditorHandover : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void linesOpenUnsaved() {
        ShellFixture f;
        auto shell = f.makeShell();
        WindowOpener* windows = shell->services().windows;
        QVERIFY(windows);
        const QList<Editor::Line> lines{Editor::makeLine(1000, 2000, QStringLiteral("一")),
                                        Editor::makeLine(2000, 3500, QStringLiteral("二"))};
        std::unique_ptr<QWidget> opened(windows->openEditorWith(nullptr, lines, QString()));
        auto* editor = qobject_cast<FrmEditor*>(opened.get());
        QVERIFY(editor);
        QCOMPARE(editor->session().lines(), lines);
        QVERIFY(editor->session().modified());  // closing asks; the journal keeps them
        // One editor at a time: a second is refused while this one holds the lock.
        f.dialogs.answerMessage();
        QVERIFY(!windows->openEditorWith(nullptr, lines, QString()));
        QCOMPARE(f.dialogs.messages().size(), 1);
        QVERIFY(f.dialogs.allAnswered());
        opened->setAttribute(Qt::WA_DeleteOnClose, false);
        f.dialogs.answerMessage(DialogService::Yes);  // give the unsaved lines up
        opened->close();
    }
};

QTEST_MAIN(TstEditorHandover)
#include "tst_editorhandover.moc"
