#include "convert/formats/wordformats.h"

#include <QFile>

#include "convert/formats/asskaraoke.h"
#include "convert/formats/elrc.h"
#include "convert/formats/krc.h"
#include "convert/formats/krcwords.h"
#include "convert/formats/lrc.h"
#include "convert/formats/lys.h"
#include "convert/formats/qrc.h"
#include "convert/formats/ssa.h"
#include "convert/formats/ttml.h"
#include "convert/formats/vlrc.h"
#include "convert/formats/vtt.h"
#include "convert/formats/yrc.h"
#include "convert/formattable.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"
#include "convert/syllablesplit.h"

using namespace WordTiming;

namespace WordFormats {

namespace {

using ReadText = bool (*)(const QStringList&, Lyric&);
using WriteText = QStringList (*)(const Lyric&, const WriteOptions&);

// The first bytes of the file, for the encrypted formats that no text decoding can tell apart.
QByteArray fileHead(const SourceFile& source) {
    QFile f(source.path());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(16);
}

void toDocument(Lyric& y, SubtitleDocument& doc) {
    doc.title = y.title;
    doc.artist = y.artist;
    doc.album = y.album;
    doc.editor = y.editor;
    doc.offsetMs = y.offsetMs;
    for (qsizetype i = 0; i < y.lines.size(); ++i) {
        Line& l = y.lines[i];
        TimedLine* t = doc.appendLine();
        if (!t) return;
        qint64 end = l.endMs;
        if (end < l.startMs) {
            // No end in the source: the next line's start, or the last-line length.
            end = i + 1 < y.lines.size() ? y.lines[i + 1].startMs : l.startMs + doc.options.lastLineMs;
            if (!l.pieces.isEmpty()) end = std::max(end, l.pieces.last().startMs);
            end = std::max(end, l.startMs);
        }
        // A piece that the source left open (text after the last stamp) lasts to the line's end.
        for (Piece& p : l.pieces)
            if (p.durationMs < 0) p.durationMs = std::max<qint64>(end - p.startMs, 0);
        t->start = TimeCode::fromTotalMs(l.startMs);
        t->end = TimeCode::fromTotalMs(end);
        t->text = l.pieces.isEmpty() ? l.text : joinedText(l.pieces);
        t->syllables = std::move(l.pieces);
        t->translation = std::move(l.translation);
        t->romanisation = std::move(l.romanisation);
        t->voice = l.voice;
        normaliseSyllables(*t);
    }
}

// The document as the word-timed writers take it. A line that has only its own time gets its
// characters (words, for Latin text) timed in equal shares, counted in sharedOut.
Lyric fromDocument(const SubtitleDocument& doc, int* sharedOut) {
    Lyric y;
    y.title = doc.title;
    y.artist = doc.artist;
    y.album = doc.album;
    y.editor = doc.editor;
    y.lines.reserve(doc.lineCount());
    *sharedOut = 0;
    for (const TimedLine& t : doc.lines) {
        Line l;
        l.startMs = t.start.totalMs();
        l.endMs = std::max(t.end.totalMs(), l.startMs);
        l.text = t.text;
        l.translation = t.translation;
        l.romanisation = t.romanisation;
        l.voice = t.voice;
        if (t.hasSyllables()) {
            l.pieces = t.syllables;
        } else if (!t.text.isEmpty() && doc.options.words.shareLineTimes) {
            const QStringList parts = splitSyllables(t.text);
            const QList<qint64> lengths = equalShareDurations(l.endMs - l.startMs, int(parts.size()));
            qint64 at = l.startMs;
            for (qsizetype k = 0; k < parts.size() && k < lengths.size(); ++k) {
                l.pieces.append({parts[k], at, lengths[k]});
                at += lengths[k];
            }
            if (!l.pieces.isEmpty()) ++*sharedOut;
        }
        y.lines.append(std::move(l));
    }
    return y;
}

WriteOptions writeOptions(const SubtitleDocument& doc) {
    WriteOptions o;
    o.keepHeader = doc.options.keepHeader;
    o.layout = doc.options.words.lrcTranslationLayout;
    o.separator = doc.options.words.lrcTranslationSeparator;
    o.karaokeTag = doc.options.words.assKaraokeTag;
    return o;
}

void readWith(SubtitleDocument& doc, SourceFile& source, ReadText read, const QString& formatName) {
    if (!source.load()) {
        doc.failRead(readFailureMessage(formatName));
        return;
    }
    Lyric y;
    if (!read(source.lines(), y)) {
        doc.failRead(readFailureMessage(formatName));
        return;
    }
    toDocument(y, doc);
}

void writeWith(SubtitleDocument& doc, const QString& path, WriteText write, const QString& formatName) {
    int shared = 0;
    const Lyric y = fromDocument(doc, &shared);
    if (!writeDocumentLines(doc, path, write(y, writeOptions(doc)), formatName)) return;
    if (shared > 0)
        doc.report.notices.append(
            QStringLiteral("有 %1 行没有逐字时间，写入 %2 时每行的时间按字平分").arg(shared).arg(formatName));
}

bool anySyllables(const SubtitleDocument& doc) {
    for (const TimedLine& l : doc.lines)
        if (l.hasSyllables()) return true;
    return false;
}

bool anyTranslation(const SubtitleDocument& doc) {
    for (const TimedLine& l : doc.lines)
        if (!l.translation.isEmpty()) return true;
    return false;
}

const QString kElrc = QStringLiteral("LRC");
const QString kKrc = QStringLiteral("KRC");
const QString kQrc = QStringLiteral("QRC");
const QString kYrc = QStringLiteral("YRC");
const QString kLys = QStringLiteral("LYS");
const QString kTtml = QStringLiteral("TTML");
const QString kAss = QStringLiteral("ASS");
const QString kVtt = QStringLiteral("WebVTT");

}  // namespace

QString encryptedKrcMessage() {
    return QStringLiteral(
        "此文件是酷狗音乐加密的 KRC 歌词（以 krc1 开头），并没有损坏；/\\"
        "本软件只能读取解密后的 KRC 文本，请先用解密工具把它转成文本。");
}

QString encryptedQrcMessage() {
    return QStringLiteral(
        "此文件是 QQ 音乐加密的 QRC 歌词，并没有损坏；/\\"
        "本软件只能读取解密后的 QRC 文本，请先用解密工具把它转成文本。");
}

QStringList lossNotices(const SubtitleDocument& doc, const QString& formatName, bool targetHoldsSyllables,
                        bool targetHoldsTranslations) {
    QStringList out;
    if (!targetHoldsSyllables && anySyllables(doc))
        out.append(QStringLiteral("逐字时间未写入：") + formatName + QStringLiteral(" 只保存整句时间"));
    if (!targetHoldsTranslations && anyTranslation(doc))
        out.append(QStringLiteral("译文未写入：") + formatName + QStringLiteral(" 不保存译文"));
    return out;
}

QStringList targetNotices(const SubtitleDocument& doc, int targetType) {
    const Formats::FormatRow* row = Formats::target(targetType);
    if (!row) return {};
    // The format's name as the caption spells it, its first run of Latin letters: "SRT字幕文件" ->
    // "SRT", "双行SMI文件" -> "SMI", "ASS卡拉OK字幕" -> "ASS".
    QString name;
    for (QChar c : row->caption) {
        if (c.unicode() < 128 && c.isLetter())
            name += c;
        else if (!name.isEmpty())
            break;
    }
    return lossNotices(doc, name, row->holds.testFlag(Formats::Holds::Syllables),
                       row->holds.testFlag(Formats::Holds::Translations));
}

void readElrc(SubtitleDocument& doc, SourceFile& source) {
    readWith(doc, source, Elrc::read, kElrc);
}
void writeElrc(SubtitleDocument& doc, const QString& path) {
    writeWith(doc, path, Elrc::write, kElrc);
}
void readVlrc(SubtitleDocument& doc, SourceFile& source) {
    readWith(doc, source, Vlrc::read, kElrc);
}
void writeVlrc(SubtitleDocument& doc, const QString& path) {
    writeWith(doc, path, Vlrc::write, kElrc);
}
void readKrcWords(SubtitleDocument& doc, SourceFile& source) {
    if (KrcWords::isEncrypted(fileHead(source))) {
        doc.failRead(encryptedKrcMessage());
        return;
    }
    readWith(doc, source, KrcWords::read, kKrc);
}
void writeKrcWords(SubtitleDocument& doc, const QString& path) {
    writeWith(doc, path, KrcWords::write, kKrc);
}
void readQrc(SubtitleDocument& doc, SourceFile& source) {
    if (Qrc::isEncrypted(fileHead(source))) {
        doc.failRead(encryptedQrcMessage());
        return;
    }
    readWith(doc, source, Qrc::read, kQrc);
}
void writeQrc(SubtitleDocument& doc, const QString& path) {
    writeWith(doc, path, Qrc::write, kQrc);
}
void readYrc(SubtitleDocument& doc, SourceFile& source) {
    readWith(doc, source, Yrc::read, kYrc);
}
void writeYrc(SubtitleDocument& doc, const QString& path) {
    writeWith(doc, path, Yrc::write, kYrc);
}
void readLys(SubtitleDocument& doc, SourceFile& source) {
    readWith(doc, source, Lys::read, kLys);
}
void writeLys(SubtitleDocument& doc, const QString& path) {
    writeWith(doc, path, Lys::write, kLys);
}
void readTtml(SubtitleDocument& doc, SourceFile& source) {
    readWith(doc, source, Ttml::read, kTtml);
}
void writeTtml(SubtitleDocument& doc, const QString& path) {
    writeWith(doc, path, Ttml::write, kTtml);
}
void readAssKaraoke(SubtitleDocument& doc, SourceFile& source) {
    readWith(doc, source, AssKaraoke::read, kAss);
}
void writeAssKaraoke(SubtitleDocument& doc, const QString& path) {
    writeWith(doc, path, AssKaraoke::write, kAss);
}
void readVtt(SubtitleDocument& doc, SourceFile& source) {
    readWith(doc, source, Vtt::read, kVtt);
}
void writeVtt(SubtitleDocument& doc, const QString& path) {
    writeWith(doc, path, Vtt::write, kVtt);
}

void readLrcByContent(SubtitleDocument& doc, SourceFile& source) {
    if (source.load()) {
        if (Elrc::looksLike(source.lines())) return readElrc(doc, source);
        if (Vlrc::looksLike(source.lines())) return readVlrc(doc, source);
    }
    readLRC(doc, source);
    if (doc.report.readFailed || !doc.options.words.lrcPairsAsTranslation) return;
    // Many sites give a translated lyric as pairs of lines under one time tag: the second of each
    // pair is the translation. Read so only when the user says so; it is not what LRC means.
    std::vector<bool> isTranslation(size_t(doc.lineCount()), false);
    for (int i = 1; i < doc.lineCount(); ++i) {
        TimedLine& a = doc.line(i);
        const TimedLine& b = doc.line(i + 1);
        if (isTranslation[size_t(i - 1)] || !(a.start == b.start) || !a.translation.isEmpty()) continue;
        a.translation = b.text;
        isTranslation[size_t(i)] = true;
    }
    size_t at = 0;
    doc.lines.removeUnless([&](const TimedLine&) { return !isTranslation[at++]; });
}

void readKrcByContent(SubtitleDocument& doc, SourceFile& source) {
    if (KrcWords::isEncrypted(fileHead(source))) {
        doc.failRead(encryptedKrcMessage());
        return;
    }
    if (source.load() && KrcWords::looksLike(source.lines())) return readKrcWords(doc, source);
    readKRC(doc, source);
}

void readSsaByContent(SubtitleDocument& doc, SourceFile& source) {
    if (source.load() && AssKaraoke::looksLike(source.lines())) return readAssKaraoke(doc, source);
    readSSA(doc, source);
}

}  // namespace WordFormats
