/*
 * Converts between the editor's lines and the text of word-timed lyric formats. A format id minus
 * kFirstWordTarget indexes both the format list and the codec table, so the two must keep the same
 * order. Reading picks a codec by extension and, where it has one, its sniffer, then sorts the
 * lines, fills in absent ends and applies the file's offset. Writing converts the lines and hands
 * them to the codec of the id.
 */
#include "editor/wordfiles.h"

#include "convert/formats/asskaraoke.h"
#include "convert/formats/elrc.h"
#include "convert/formats/krcwords.h"
#include "convert/formats/lys.h"
#include "convert/formats/qrc.h"
#include "convert/formats/ttml.h"
#include "convert/formats/vlrc.h"
#include "convert/formats/vtt.h"
#include "convert/formats/wordtiming.h"
#include "convert/formats/yrc.h"

namespace Editor {

namespace {

using ReadFn = bool (*)(const QStringList&, WordTiming::Lyric&);
using WriteFn = QStringList (*)(const WordTiming::Lyric&, const WordTiming::WriteOptions&);
using SniffFn = bool (*)(const QStringList&);

struct Codec {
    ReadFn read;
    WriteFn write;
    SniffFn sniff;  // for an extension another format uses too; nullptr: the extension says it
};

// In the order of wordFormats().
const Codec kCodecs[] = {
    {Elrc::read, Elrc::write, Elrc::looksLike},
    {Vlrc::read, Vlrc::write, Vlrc::looksLike},
    {KrcWords::read, KrcWords::write, KrcWords::looksLike},
    {Qrc::read, Qrc::write, nullptr},
    {Yrc::read, Yrc::write, nullptr},
    {Lys::read, Lys::write, nullptr},
    {Ttml::read, Ttml::write, nullptr},
    {AssKaraoke::read, AssKaraoke::write, AssKaraoke::looksLike},
    {Vtt::read, Vtt::write, nullptr},
};

// Syllable times go out as writtenSpans() gives them, turned from start and end into start and
// duration: a span of 1000 to 1400 becomes a piece at 1000 lasting 400.
WordTiming::Line toWords(const Line& l) {
    WordTiming::Line w;
    w.startMs = l.startMs;
    // An end before the start is raised to the start, so the line's length is never negative.
    w.endMs = std::max(l.endMs, l.startMs);
    w.text = l.text;
    w.translation = l.translation;
    const auto spans = writtenSpans(l);
    for (qsizetype k = 0; k < spans.size(); ++k)
        w.pieces.append({l.syllables[k].text, spans[k].first, spans[k].second - spans[k].first});
    return w;
}

Line fromWords(const WordTiming::Line& w, qint64 nextStart) {
    Line l;
    l.startMs = w.startMs;
    // A negative end counts as absent. The line then runs to nextStart, or for 5 seconds when that
    // is not later: start 12000 with nextStart -1 or 12000 ends at 17000.
    l.endMs = w.endMs >= 0 ? w.endMs : (nextStart > w.startMs ? nextStart : w.startMs + 5000);
    l.text = w.text;
    l.translation = w.translation;
    for (const WordTiming::Piece& p : w.pieces)
        l.syllables.append({p.text, p.startMs, p.endMs()});
    // The syllables must spell out the line's text exactly; otherwise they are dropped and the
    // line keeps only its timing as a whole.
    if (WordTiming::joinedText(w.pieces) != w.text) l.syllables.clear();
    return l;
}

}  // namespace

const QList<WordFormat>& wordFormats() {
    static const QList<WordFormat> formats = {
        {kFirstWordTarget + 0, "elrc", QStringLiteral("增强型LRC逐字歌词"), QStringLiteral("lrc")},
        {kFirstWordTarget + 1, "vlrc", QStringLiteral("逐字LRC歌词"), QStringLiteral("lrc")},
        {kFirstWordTarget + 2, "krcwords", QStringLiteral("酷狗KRC逐字歌词（文本）"), QStringLiteral("krc")},
        {kFirstWordTarget + 3, "qrc", QStringLiteral("QRC逐字歌词（文本）"), QStringLiteral("qrc")},
        {kFirstWordTarget + 4, "yrc", QStringLiteral("YRC逐字歌词"), QStringLiteral("yrc")},
        {kFirstWordTarget + 5, "lys", QStringLiteral("LYS逐字歌词"), QStringLiteral("lys")},
        {kFirstWordTarget + 6, "ttml", QStringLiteral("TTML逐字歌词"), QStringLiteral("ttml")},
        {kFirstWordTarget + 7, "asskaraoke", QStringLiteral("ASS卡拉OK字幕"), QStringLiteral("ass")},
        {kFirstWordTarget + 8, "vtt", QStringLiteral("WebVTT字幕"), QStringLiteral("vtt")},
    };
    return formats;
}

// The pointer leads into the static list, so callers must not delete it. Ids 100 to 108 are found;
// 99 or 109 gives nullptr.
const WordFormat* wordFormat(int id) {
    const int i = id - kFirstWordTarget;
    return i >= 0 && i < wordFormats().size() ? &wordFormats()[i] : nullptr;
}

int wordFormatNamed(const QString& name) {
    for (const WordFormat& f : wordFormats())
        if (name == QLatin1String(f.name)) return f.id;
    return -1;
}

bool readWordTimed(const QString& extension, const QStringList& text, QList<Line>* lines) {
    const QString ext = extension.toLower();
    for (const WordFormat& f : wordFormats()) {
        const Codec& c = kCodecs[f.id - kFirstWordTarget];
        if (f.extension != ext || (c.sniff && !c.sniff(text))) continue;
        WordTiming::Lyric lyric;
        // A codec that fails or yields no lines leaves the text to the next format with this
        // extension; the caller's list stays untouched until one succeeds.
        if (!c.read(text, lyric) || lyric.lines.isEmpty()) continue;
        // Sorting comes first because an absent end is taken from the following line's start.
        WordTiming::sortLines(lyric.lines);
        lines->clear();
        for (qsizetype i = 0; i < lyric.lines.size(); ++i) {
            const qint64 next = i + 1 < lyric.lines.size() ? lyric.lines[i + 1].startMs : -1;
            Line l = fromWords(lyric.lines[i], next);
            // A positive [offset:] moves the lyric earlier, the whole line with its syllables.
            const qint64 shift = -qint64(lyric.offsetMs);
            if (shift != 0) {
                // Times stop at zero: with an offset of 500, a line from 300 to 2000 becomes 0 to
                // 1500.
                l.startMs = std::max<qint64>(0, l.startMs + shift);
                l.endMs = std::max<qint64>(0, l.endMs + shift);
                for (Syllable& y : l.syllables) {
                    y.startMs = std::max<qint64>(0, y.startMs + shift);
                    y.endMs = std::max<qint64>(0, y.endMs + shift);
                }
            }
            lines->append(l);
        }
        return true;
    }
    return false;
}

QStringList writeWordTimed(int id, const QList<Line>& lines) {
    const WordFormat* f = wordFormat(id);
    if (!f) return {};
    WordTiming::Lyric lyric;
    for (const Line& l : lines)
        lyric.lines.append(toWords(l));
    return kCodecs[id - kFirstWordTarget].write(lyric, WordTiming::WriteOptions());
}

}  // namespace Editor
