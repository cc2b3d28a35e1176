// A second running program for tst_makejournal: takes the journals of one making wizard in the
// program folder given as the first argument, says "held" or "refused" and, when held, keeps
// them until it is killed.
#include <QCoreApplication>
#include <QTextStream>
#include <QThread>

#include "make/makejournal.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    QTextStream out(stdout);
    std::shared_ptr<MakeJournal> journal =
        MakeJournal::open(MakeWizard::LrcTyping, ProgramFolder(QString::fromLocal8Bit(argv[1])));
    out << (journal ? "held" : "refused") << Qt::endl;
    if (!journal) return 1;
    QThread::sleep(600);
    return 0;
}
