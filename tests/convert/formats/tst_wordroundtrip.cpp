// Word times through every word-timed format and back: a Chinese lyric timed per character and an
// English one timed per word, both with a translation under every line. Each piece must come back
// with its text, and its start and length within the format's unit (10 ms for the centisecond
// formats); every translation must come back where the format holds one; and a lyric taken from
// format A through B and back to A must be the lyric A gave.
#include <QTest>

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
#include "convert/subtitledocument.h"

using namespace WordTiming;

namespace {

struct Format {
    const char* name;
    bool (*read)(const QStringList&, SubtitleDocument&);
    QStringList (*write)(const SubtitleDocument&, const WriteOptions&);
    qint64 unitMs;
    bool translations;
};

const Format kFormats[] = {
    {"elrc", Elrc::read, Elrc::write, 10, true},
    {"vlrc", Vlrc::read, Vlrc::write, 1, true},
    {"krc-words", KrcWords::read, KrcWords::write, 1, true},
    {"qrc", Qrc::read, Qrc::write, 1, false},
    {"yrc", Yrc::read, Yrc::write, 1, false},
    {"lys", Lys::read, Lys::write, 1, false},
    {"ttml", Ttml::read, Ttml::write, 1, true},
    {"ass-karaoke", AssKaraoke::read, AssKaraoke::write, 10, true},
    {"vtt", Vtt::read, Vtt::write, 1, false},
};

// A small generator, so that the lyric is the same on every run.
struct Dice {
    quint32 state;
    int next(int below) {
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % quint32(below));
    }
};

SubtitleDocument lyric(bool chinese) {
    const QString hanzi = QStringLiteral(
        "长城内外惟余莽莽大河上下顿失滔滔山舞银蛇原驰蜡象欲与天公试比高须晴日看红装素裹分外妖娆");
    const QStringList words = {"Lately ",   "I've ",  "been ", "losing ",   "sleep ",
                               "dreaming ", "about ", "the ",  "things ",   "that ",
                               "we ",       "could ", "be ",   "counting ", "stars"};
    Dice dice{chinese ? 7u : 11u};
    SubtitleDocument y;
    y.title = chinese ? QStringLiteral("沁园春") : QStringLiteral("Stars");
    y.artist = QStringLiteral("Someone");
    qint64 at = 1230;
    for (int i = 0; i < 30; ++i) {
        TimedLine l = lineAt(at);
        const int n = 4 + dice.next(6);
        for (int k = 0; k < n; ++k) {
            const QString text =
                chinese ? QString(hanzi[dice.next(hanzi.size())]) : words[dice.next(words.size())];
            const qint64 length = 90 + dice.next(600);
            l.syllables.append({text, at, length});
            at += length;
            if (dice.next(4) == 0) at += 50 + dice.next(300);  // a breath between words
        }
        setEnd(l, l.syllables.last().endMs());
        l.text = joinedText(l.syllables);
        l.translation = chinese ? QStringLiteral("Line %1 of the translation").arg(i + 1)
                                : QStringLiteral("第%1行的译文").arg(i + 1);
        *y.appendLine() = l;
        at += 400 + dice.next(2000);
    }
    return y;
}

// Empty when b holds a's pieces and translations as the unit allows; else what differs first.
QString difference(const SubtitleDocument& a, const SubtitleDocument& b, qint64 unitMs, bool translations) {
    if (a.lineCount() != b.lineCount())
        return QStringLiteral("%1 lines, then %2").arg(a.lineCount()).arg(b.lineCount());
    // A time printed in a coarser unit is cut down, so it comes back as much as one unit early.
    auto close = [&](qint64 x, qint64 y) { return y <= x && x - y < unitMs; };
    for (int i = 0; i < a.lineCount(); ++i) {
        const TimedLine& x = a.line(i + 1);
        const TimedLine& y = b.line(i + 1);
        if (!close(startMs(x), startMs(y)))
            return QStringLiteral("line %1 starts at %2, then %3").arg(i + 1).arg(startMs(x)).arg(startMs(y));
        if (x.text != y.text) return QStringLiteral("line %1: %2 / %3").arg(i + 1).arg(x.text, y.text);
        if (x.syllables.size() != y.syllables.size())
            return QStringLiteral("line %1: %2 pieces, then %3")
                .arg(i + 1)
                .arg(x.syllables.size())
                .arg(y.syllables.size());
        for (qsizetype k = 0; k < x.syllables.size(); ++k) {
            const Syllable& p = x.syllables[k];
            const Syllable& q = y.syllables[k];
            if (p.text != q.text || !close(p.startMs, q.startMs) || !close(p.endMs(), q.endMs()))
                return QStringLiteral("line %1 piece %2: %3@%4+%5, then %6@%7+%8")
                    .arg(i + 1)
                    .arg(k + 1)
                    .arg(p.text)
                    .arg(p.startMs)
                    .arg(p.durationMs)
                    .arg(q.text)
                    .arg(q.startMs)
                    .arg(q.durationMs);
        }
        if (translations && x.translation != y.translation)
            return QStringLiteral("line %1 translation: %2 / %3")
                .arg(i + 1)
                .arg(x.translation, y.translation);
    }
    return QString();
}

SubtitleDocument through(const SubtitleDocument& y, const Format& f, const WriteOptions& o = WriteOptions()) {
    SubtitleDocument back;
    if (!f.read(f.write(y, o), back)) back.lines.clear();
    return back;
}

}  // namespace

class TestWordRoundTrip : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void everyFormat_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("chinese");
        for (int f = 0; f < int(std::size(kFormats)); ++f) {
            QTest::addRow("%s Chinese", kFormats[f].name) << f << true;
            QTest::addRow("%s English", kFormats[f].name) << f << false;
        }
    }
    void everyFormat() {
        QFETCH(int, format);
        QFETCH(bool, chinese);
        const Format& f = kFormats[format];
        const SubtitleDocument y = lyric(chinese);
        const SubtitleDocument back = through(y, f);
        QCOMPARE(difference(y, back, f.unitMs, f.translations), QString());
        if (f.write != Vtt::write) QCOMPARE(back.title, y.title);  // WebVTT has no title
    }

    // The ESLyric layout and the same-tag layout both bring translations back.
    void lrcLayouts_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("layout");
        for (int f : {0, 1}) {
            QTest::addRow("%s same tag", kFormats[f].name) << f << int(TranslationLayout::SameTag);
            QTest::addRow("%s before next", kFormats[f].name) << f << int(TranslationLayout::BeforeNext);
        }
    }
    void lrcLayouts() {
        QFETCH(int, format);
        QFETCH(int, layout);
        WriteOptions o;
        o.layout = TranslationLayout(layout);
        const SubtitleDocument y = lyric(true);
        QCOMPARE(difference(y, through(y, kFormats[format], o), kFormats[format].unitMs, true), QString());
    }

    void everyPair_data() {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        for (int a = 0; a < int(std::size(kFormats)); ++a)
            for (int b = 0; b < int(std::size(kFormats)); ++b)
                if (a != b) QTest::addRow("%s via %s", kFormats[a].name, kFormats[b].name) << a << b;
    }
    void everyPair() {
        QFETCH(int, a);
        QFETCH(int, b);
        const Format& fa = kFormats[a];
        const Format& fb = kFormats[b];
        for (bool chinese : {true, false}) {
            const SubtitleDocument fromA = through(lyric(chinese), fa);
            const SubtitleDocument again = through(through(fromA, fb), fa);
            QCOMPARE(
                difference(fromA, again, std::max(fa.unitMs, fb.unitMs), fa.translations && fb.translations),
                QString());
        }
    }
};

QTEST_GUILESS_MAIN(TestWordRoundTrip)
#include "tst_wordroundtrip.moc"
