// Reads every file of a corpus of generated lyric files through the program's own decoding (byte
// order mark, ASCII, detection) and counts, per encoding and length, the files whose text is the
// text written. Corpus layout: CORPUS/<encoding>/<n>/<k>.lrc with the expected text in <k>.txt
// (UTF-8) beside it, n being the number of non-ASCII characters.
//
//   bench_encodingcorpus CORPUS [PEERS] [--misses]
//   bench_encodingcorpus --each FOLDER
//
// PEERS is a table of other detectors' counts, one line per cell: "<encoding> <n>" followed by
// pairs "<detector> <count>" (the hand-run comparison script's table); their counts are printed
// beside ours, with "<" after any cell where ours is below the best of them. --misses lists every
// file read wrong, with the encoding chosen and the text read. --each prints, for every file under
// FOLDER, the encoding chosen and a checksum of the text read: two builds' lists, compared, show
// which real files a change of the detection reads differently.
#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

#include "common/textfile.h"

namespace {

using Cell = QPair<QString, int>;  // encoding, non-ASCII characters

struct Peers {
    QStringList names;
    QMap<Cell, QMap<QString, int>> counts;
};

Peers readPeers(const QString& path) {
    Peers peers;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return peers;
    }
    const QRegularExpression blanks(QStringLiteral("\\s+"));
    while (!f.atEnd()) {
        const QStringList words = QString::fromUtf8(f.readLine()).split(blanks, Qt::SkipEmptyParts);
        bool number = false;
        const int n = words.size() >= 2 ? words[1].toInt(&number) : 0;
        if (!number) continue;
        for (qsizetype k = 2; k + 1 < words.size(); k += 2) {
            // Our own earlier columns ("before", "after") are not peers.
            if (words[k] == u"before" || words[k] == u"after") continue;
            if (!peers.names.contains(words[k])) peers.names << words[k];
            peers.counts[{words[0], n}][words[k]] = words[k + 1].toInt();
        }
    }
    return peers;
}

int listEach(const QString& folder) {
    QTextStream out(stdout);
    QStringList paths;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        paths << it.next();
    paths.sort();
    for (const QString& path : paths) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const TextFile::Decoded d = TextFile::decode(f.readAll());
        const QByteArray sum = QCryptographicHash::hash(d.text.toUtf8(), QCryptographicHash::Sha1).toHex();
        out << d.encoding << (d.lossy ? " lossy " : " ") << sum.left(12) << ' ' << path << '\n';
    }
    return 0;
}

QString oneLine(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" | ")).trimmed();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool misses = args.removeAll(QStringLiteral("--misses")) > 0;
    if (args.size() == 2 && args[0] == u"--each") return listEach(args[1]);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: bench_encodingcorpus CORPUS [PEERS] [--misses] | --each FOLDER\n");
        return 2;
    }
    const QDir corpus(args[0]);
    const Peers peers = args.size() > 1 ? readPeers(args[1]) : Peers{};

    QMap<Cell, int> right, files;
    QTextStream out(stdout);
    for (const QString& encoding : corpus.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir byEncoding(corpus.filePath(encoding));
        for (const QString& length : byEncoding.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QDir cell(byEncoding.filePath(length));
            const Cell key{encoding, length.toInt()};
            for (const QString& name : cell.entryList({QStringLiteral("*.lrc")}, QDir::Files, QDir::Name)) {
                QFile lrc(cell.filePath(name)), txt(cell.filePath(name.chopped(4) + QStringLiteral(".txt")));
                if (!lrc.open(QIODevice::ReadOnly) || !txt.open(QIODevice::ReadOnly)) continue;
                const TextFile::Decoded d = TextFile::decode(lrc.readAll());
                const QString expected = QString::fromUtf8(txt.readAll());
                ++files[key];
                if (d.text == expected) {
                    ++right[key];
                } else if (misses) {
                    out << encoding << ' ' << length << ' ' << name << ": " << d.encoding << " \""
                        << oneLine(d.text) << "\" for \"" << oneLine(expected) << "\"\n";
                }
            }
        }
    }

    int total = 0;
    QMap<QString, int> peerTotals;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const Cell& key = it.key();
        const int ours = right.value(key);
        total += ours;
        out << QStringLiteral("%1 %2  tonvelle %3").arg(key.first, -13).arg(key.second, 4).arg(ours, 3);
        int best = 0;
        for (const QString& peer : peers.names) {
            const int count = peers.counts.value(key).value(peer);
            best = std::max(best, count);
            peerTotals[peer] += count;
            out << QStringLiteral("  %1 %2").arg(peer).arg(count, 3);
        }
        out << (ours < best ? "  <" : "") << "  of " << it.value() << '\n';
    }
    out << "totals: tonvelle " << total;
    for (const QString& peer : peers.names)
        out << ' ' << peer << ' ' << peerTotals[peer];
    out << '\n';
    return 0;
}
