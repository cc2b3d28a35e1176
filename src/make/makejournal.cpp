/*
 * Keeps a making wizard's unfinished work in crash journals and hands it back after a restart. A
 * table gives each wizard its file names and stamp record size, and the lock is taken before the
 * journal objects are built. Recovery fills a summary from which the resume question is worded,
 * and a successful save of the user's file ends in dropping the journals. One walk over SRT blocks
 * serves counting, splitting and finding where the last whole record ends.
 */
#include "make/makejournal.h"

#include "make/makefiles.h"
#include "timing/journalsink.h"

namespace {

struct Names {
    QString lines;
    QString stamps;  // empty: none
    int stampLines;
    QString media;
    QString lock;
};

// The tables are function statics, so the returned reference stays valid after the call. SrtListen
// leaves the switch for the final return, which gives every path a result.
const Names& namesOf(MakeWizard wizard) {
    static const Names lrcTyping{QStringLiteral("makelrc.sav"), QStringLiteral("makelrc2.tmp"), 4,
                                 QStringLiteral("makelrc.media"), QStringLiteral("makelrc.lock")};
    static const Names srtTyping{QStringLiteral("makesrt.sav"), QStringLiteral("makesrt2.tmp"), 9,
                                 QStringLiteral("makesrt.media"), QStringLiteral("makesrt.lock")};
    static const Names lrcListen{QStringLiteral("makelrc.tmp"), QString(), 1, QStringLiteral("lrcmake.media"),
                                 QStringLiteral("lrcmake.lock")};
    static const Names srtListen{QStringLiteral("srt.tmp"), QString(), 1, QStringLiteral("srtmake.media"),
                                 QStringLiteral("srtmake.lock")};
    switch (wizard) {
        case MakeWizard::LrcTyping:
            return lrcTyping;
        case MakeWizard::SrtTyping:
            return srtTyping;
        case MakeWizard::LrcListen:
            return lrcListen;
        case MakeWizard::SrtListen:
            break;
    }
    return srtListen;
}

// SRT listen-make stores blocks of varying length that end at an empty line; for the other wizards
// each line is a whole record.
Journal::RecordShape linesShape(MakeWizard wizard) {
    if (wizard == MakeWizard::SrtListen) return srtBlockRecords();
    return Journal::fixedRecords(1);
}

QString stampsPath(const ProgramFolder& folder, const Names& n) {
    // A wizard without stamps still gets a Journal object; its file is never written.
    return n.stamps.isEmpty() ? QString() : folder.filePath(n.stamps);
}

}  // namespace

namespace {

// Calls block(from, to) for each whole block, lines [from, to) with its empty line; returns
// where the whole blocks end.
template <typename Block>
qsizetype walkSrtBlocks(const QStringList& lines, Block block) {
    qsizetype at = 0;
    // A block takes at least four lines: number, time, first text, ending empty line. The search
    // starts at the fourth, so an empty first text is not taken for the end. With "1", time, "a",
    // "", "2", time, "b" the first block is [0, 4); then 4 + 3 < 7 fails and 4 is returned,
    // leaving the torn block out.
    for (const qsizetype n = lines.size(); at + 3 < n;) {
        qsizetype end = at + 3;
        while (end < n && !lines[end].isEmpty())
            ++end;
        if (end >= n) break;
        block(at, end + 1);
        at = end + 1;
    }
    return at;
}

}  // namespace

qsizetype srtBlockCount(const QStringList& lines, qsizetype* wholeLines, qsizetype* lastBlockAt) {
    qsizetype blocks = 0;
    qsizetype last = -1;
    const qsizetype whole = walkSrtBlocks(lines, [&](qsizetype from, qsizetype) {
        ++blocks;
        last = from;
    });
    if (wholeLines) *wholeLines = whole;
    if (lastBlockAt) *lastBlockAt = last;
    return blocks;
}

QList<QStringList> srtBlocks(const QStringList& lines) {
    QList<QStringList> out;
    walkSrtBlocks(lines, [&](qsizetype from, qsizetype to) { out << lines.mid(from, to - from); });
    return out;
}

// The shape answers how many leading lines form whole records, so the block count itself is
// dropped.
Journal::RecordShape srtBlockRecords() {
    return [](const QStringList& lines) {
        qsizetype whole = 0;
        srtBlockCount(lines, &whole);
        return whole;
    };
}

MakeJournal::MakeJournal(MakeWizard wizard, const ProgramFolder& folder, std::shared_ptr<JournalLock> lock)
    : m_wizard(wizard),
      m_lines(folder.filePath(namesOf(wizard).lines), linesShape(wizard)),
      m_stamps(stampsPath(folder, namesOf(wizard)), Journal::fixedRecords(namesOf(wizard).stampLines)),
      m_media(folder.filePath(namesOf(wizard).media), Journal::fixedRecords(1)),
      m_lock(std::move(lock)) {}

std::shared_ptr<MakeJournal> MakeJournal::open(MakeWizard wizard, const ProgramFolder& folder,
                                               QString* refusal) {
    std::shared_ptr<JournalLock> lock = JournalLock::take(folder.filePath(namesOf(wizard).lock), refusal);
    if (!lock) return nullptr;
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<MakeJournal>(new MakeJournal(wizard, folder, std::move(lock)));
}

MakeJournal::Left MakeJournal::recover() {
    Left left;
    // A journal without a path or a file leaves its target empty and is no error. After a damaged
    // one the others are still read, so left.error holds the last failure.
    const auto take = [&left](Journal& j, QStringList* into) {
        if (j.path().isEmpty() || !j.exists()) return;
        const Journal::Read r = j.recover();
        if (!r.ok) {
            left.ok = false;
            left.error = r.error;
            return;
        }
        *into = r.lines;
    };
    take(m_lines, &left.lines);
    take(m_stamps, &left.stamps);
    QStringList media;
    take(m_media, &media);
    if (!media.isEmpty()) left.media = m_mediaPath = media.constFirst();
    // A media path alone is not worth offering, and one damaged journal withdraws the offer even
    // if the others read well.
    left.any = left.ok && (!left.lines.isEmpty() || !left.stamps.isEmpty());
    return left;
}

QString MakeJournal::resumeQuestion(MakeWizard wizard, const Left& left) {
    QString what;
    switch (wizard) {
        case MakeWizard::LrcTyping:
            // The divisor must match stampLines in namesOf: 12 stamp lines make 12 / 4 = 3 synced
            // lines.
            what =
                QStringLiteral("歌词 %1 行，已同步 %2 行").arg(left.lines.size()).arg(left.stamps.size() / 4);
            break;
        case MakeWizard::SrtTyping:
            what =
                QStringLiteral("字幕 %1 行，已同步 %2 行").arg(left.lines.size()).arg(left.stamps.size() / 9);
            break;
        case MakeWizard::LrcListen:
            what = QStringLiteral("已制作 %1 行歌词").arg(left.lines.size());
            break;
        case MakeWizard::SrtListen: {
            what = QStringLiteral("已制作 %1 条字幕").arg(srtBlockCount(left.lines));
            break;
        }
    }
    QString text = kResumeQuestion + QStringLiteral("\n（") + what + QStringLiteral("）");
    if (!left.media.isEmpty()) text += QStringLiteral("\n媒体文件：") + left.media;
    return text;
}

bool MakeJournal::setMedia(const QString& path, QString* error) {
    m_mediaPath = path;
    return m_media.replace({path}, error);
}

void MakeJournal::discard() {
    m_lines.remove();
    if (!m_stamps.path().isEmpty()) m_stamps.remove();
    m_media.remove();
}

TextFile::WriteResult MakeJournal::saveUserFile(const QString& path, const QStringList& lines,
                                                TextFile::OutputEncoding encoding) {
    TextFile::WriteResult result;
    // The first callback keeps the whole WriteResult, while ok is set again from what
    // saveThenDiscard returns.
    result.ok = Timing::saveThenDiscard(
        [&](QString* error) {
            result = MakeFiles::saveUserFile(path, lines, encoding);
            if (error) *error = result.error;
            return result.ok;
        },
        [this] { discard(); }, &result.error);
    return result;
}
