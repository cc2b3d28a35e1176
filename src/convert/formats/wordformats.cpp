/*
 * Connects the parsers and writers of the word-timed formats to files and to the converter's
 * document. Reads go through readWith, which loads the source and hands its lines to a parser;
 * writes go through writeWith, which first gives lines without syllables equal shares if that
 * option is on. For extensions that cover several formats, the ByContent readers inspect the lines
 * and pass the source to the matching reader. The notice functions compare what the document holds
 * with what a target can store.
 */
#include "convert/formats/wordformats.h"

#include <QFile>
#include <algorithm>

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

using ReadText = bool (*)(const QStringList&, SubtitleDocument&);
using WriteText = QStringList (*)(const SubtitleDocument&, const WriteOptions&);

// The first bytes of the file, for the encrypted formats that no text decoding can tell apart.
QByteArray fileHead(const SourceFile& source) {
    // Read straight from the disk, because the source's lines are already decoded text. A file
    // that cannot be opened gives an empty array here; the load that follows is where that failure
    // gets reported.
    QFile f(source.path());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(16);
}

// The document as the word-timed writers take it. A line that has only its own time gets its
// characters (words, for Latin text) timed in equal shares, counted in sharedOut; only then is a
// copy made.
const SubtitleDocument& withShares(const SubtitleDocument& doc, SubtitleDocument& copy, int* sharedOut) {
    *sharedOut = 0;
    if (!doc.options.words.shareLineTimes) return doc;
    auto needsShares = [](const TimedLine& t) { return !t.hasSyllables() && !t.text.isEmpty(); };
    if (std::none_of(doc.lines.begin(), doc.lines.end(), needsShares)) return doc;
    // The shares go into the copy, so the caller's document keeps its lines untimed. The returned
    // reference points to either doc or copy, and both must outlive its use.
    copy = doc;
    for (TimedLine& t : copy.lines) {
        if (!needsShares(t)) continue;
        const qint64 start = startMs(t);
        const QStringList parts = splitSyllables(t.text);
        const QList<qint64> lengths = equalShareDurations(endMs(t) - start, int(parts.size()));
        // Each part starts where the one before it ended. With three parts of 400 ms from 1000,
        // the starts are 1000, 1400 and 1800.
        qint64 at = start;
        // Both sizes bound the loop, so a shorter list of lengths is never read past its end.
        for (qsizetype k = 0; k < parts.size() && k < lengths.size(); ++k) {
            t.syllables.append({parts[k], at, lengths[k]});
            at += lengths[k];
        }
        if (t.hasSyllables()) ++*sharedOut;
    }
    return copy;
}

// The choice to share line times is not passed on, because withShares has already acted on it
// before a writer sees the document.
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
    // The parser's result can be dropped: on failure it has already recorded the reason in doc,
    // where the caller looks.
    read(source.lines(), doc);
}

void writeWith(SubtitleDocument& doc, const QString& path, WriteText write, const QString& formatName) {
    int shared = 0;
    // Declared here because the writer may be working on a reference to it.
    SubtitleDocument copy;
    const QStringList lines = write(withShares(doc, copy, &shared), writeOptions(doc));
    // A failed write returns before the notice, so the user is not told about shared times in a
    // file that was not written.
    if (!writeDocumentLines(doc, path, lines, formatName)) return;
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

// Used for both enhanced and verbatim LRC, so messages call either one simply LRC.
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
    // The target's flag is tested first, so the lines are searched only when a loss is possible.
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
        // The limit of 128 is needed because isLetter is also true for Chinese characters, which
        // would otherwise join the name.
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
    // Tested on the raw bytes before any text is loaded, so an encrypted file gets its own message
    // and not a parse error. The check stands here as well as in readKrcByContent, since this
    // reader can be called directly.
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

// Enhanced if any line holds a word tag, else verbatim if any holds a stamp after its text. One
// look at each character passes over the lines without a '<' and with one '[' at most, unparsed:
// nearly all of a plain lyric.
LrcKind lrcKind(const QStringList& lines) {
    bool verbatim = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        bool angle = false;
        int brackets = 0;
        for (QChar c : line) {
            const char16_t u = c.unicode();
            // Both characters sought, "<" and "[", are not above "[" in code order, so one
            // comparison dismisses the rest.
            if (u > u'[') continue;  // letters, CJK: most of a line
            angle |= u == u'<';
            brackets += u == u'[';
        }
        // One enhanced line settles the whole file at once, while a verbatim line is only
        // remembered, since an enhanced one may still follow.
        if (angle && Elrc::lineLooksLike(line)) return LrcKind::Enhanced;
        // Text between two stamps needs at least two opening brackets. The whole list is passed
        // because the verdict also depends on the next timed line.
        if (!verbatim && brackets >= 2) verbatim = Vlrc::lineLooksLike(lines, i);
    }
    return verbatim ? LrcKind::Verbatim : LrcKind::Plain;
}

void readLrcByContent(SubtitleDocument& doc, SourceFile& source) {
    // A source that fails to load skips the inspection and goes to readLRC below, as a plain file
    // does.
    if (source.load()) {
        switch (lrcKind(source.lines())) {
            case LrcKind::Enhanced:
                return readElrc(doc, source);
            case LrcKind::Verbatim:
                return readVlrc(doc, source);
            case LrcKind::Plain:
                break;
        }
    }
    readLRC(doc, source);
    // Only plain files get this far; the enhanced and verbatim cases have returned above.
    if (doc.report.readFailed || !doc.options.words.lrcPairsAsTranslation) return;
    // Many sites give a translated lyric as pairs of lines under one time tag: the second of each
    // pair is the translation. Read so only when the user says so; it is not what LRC means.
    std::vector<bool> isTranslation(size_t(doc.lineCount()), false);
    // Lines count from 1 and flags from 0, so the flag of line i is at i - 1 and that of the line
    // after it at i.
    for (int i = 1; i < doc.lineCount(); ++i) {
        TimedLine& a = doc.line(i);
        const TimedLine& b = doc.line(i + 1);
        // A line already taken as a translation cannot take one itself. Of four lines with one
        // start, the second goes to the first and the fourth to the third; of three, the last
        // stays a line of its own.
        if (isTranslation[size_t(i - 1)] || !(a.start == b.start) || !a.translation.isEmpty()) continue;
        a.translation = b.text;
        isTranslation[size_t(i)] = true;
    }
    size_t at = 0;
    // Removal waits until the pairing is done, so the indices above stay valid. The counter
    // matches flags to lines only if the predicate is called once per line, in order.
    doc.lines.removeUnless([&](const TimedLine&) { return !isTranslation[at++]; });
}

void readKrcByContent(SubtitleDocument& doc, SourceFile& source) {
    if (KrcWords::isEncrypted(fileHead(source))) {
        doc.failRead(encryptedKrcMessage());
        return;
    }
    // Lines that do not look like the word-timed kind, and a source that did not load, both go on
    // to readKRC.
    if (source.load() && KrcWords::looksLike(source.lines())) return readKrcWords(doc, source);
    readKRC(doc, source);
}

void readSsaByContent(SubtitleDocument& doc, SourceFile& source) {
    // Without karaoke tags the file goes to the reader for ordinary subtitles, as does one that
    // failed to load.
    if (source.load() && AssKaraoke::looksLike(source.lines())) return readAssKaraoke(doc, source);
    readSSAWithTranslations(doc, source);
}

}  // namespace WordFormats
