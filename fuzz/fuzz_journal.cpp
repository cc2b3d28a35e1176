// The crash journals read back at start-up: bytes left in the program folder by a crash, a full
// disk or someone else, read by every wizard's recovery and by the adjustment's. The first byte
// picks the reader; the rest is what the files hold.
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "adjust/adjustjournal.h"
#include "common/journal.h"
#include "make/makejournal.h"

namespace {

const QString& folder() {
    static const QString path = [] {
        QByteArray templ = qgetenv("TMPDIR").isEmpty() ? QByteArray("/tmp") : qgetenv("TMPDIR");
        templ += "/tonvelle-fuzz-journal-XXXXXX";
        if (!::mkdtemp(templ.data())) __builtin_trap();
        return QFile::decodeName(templ);
    }();
    return path;
}

void put(const QString& name, const QByteArray& bytes) {
    QFile f(QDir(folder()).filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int which = data[0] % 6;
    const QByteArray bytes = QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const ProgramFolder programFolder(folder());
    if (which < 4) {
        static const char* const names[4][3] = {{"makelrc.sav", "makelrc2.tmp", "makelrc.media"},
                                                {"makesrt.sav", "makesrt2.tmp", "makesrt.media"},
                                                {"makelrc.tmp", nullptr, "lrcmake.media"},
                                                {"srt.tmp", nullptr, "srtmake.media"}};
        // The lines journal gets the input; the others a piece of it, so that each is exercised.
        put(QString::fromLatin1(names[which][0]), bytes);
        if (names[which][1]) put(QString::fromLatin1(names[which][1]), bytes.mid(bytes.size() / 3));
        put(QString::fromLatin1(names[which][2]), bytes.left(bytes.size() / 2));
        const auto journal = MakeJournal::open(MakeWizard(which), programFolder);
        if (!journal) __builtin_trap();
        const MakeJournal::Left left = journal->recover();
        if (left.ok && left.any) (void)MakeJournal::resumeQuestion(MakeWizard(which), left);
        if (left.ok) (void)srtBlockCount(left.lines);
    } else if (which == 4) {
        put(QStringLiteral("srtsync.tmp"), bytes);
        const auto journal = Adjust::AdjustJournal::open(programFolder);
        if (!journal) __builtin_trap();
        const Adjust::AdjustJournal::Left left = journal->recover();
        if (left.ok && left.any) {
            (void)Adjust::AdjustJournal::resumeQuestion(left);
            if (left.linesChanged() < 0) __builtin_trap();
        }
    } else {
        // The bare journal with SRT blocks as records: the records it calls whole are exactly the
        // bytes at the head of the file, so an append behind them continues the file.
        put(QStringLiteral("plain.tmp"), bytes);
        Journal journal(QDir(folder()).filePath(QStringLiteral("plain.tmp")), srtBlockRecords());
        const Journal::Read r = journal.read();
        if (r.ok) {
            const qsizetype bom = r.wholeBytes > 0 && bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
            if (r.wholeBytes > bytes.size() ||
                bytes.mid(bom, r.wholeBytes - bom) != Durable::crlfUtf8(r.lines))
                __builtin_trap();
        }
    }
    return 0;
}
