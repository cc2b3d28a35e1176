// The word-timed formats as the converter meets them: files read by extension and by what they
// hold, encrypted player files named as such, real files from other projects, what a writer
// does with lines that have no word times, and what the user is told.
#include <QTemporaryDir>
#include <QTest>

#include "convert/formats/krc.h"
#include "convert/formats/lrc.h"
#include "convert/formats/srt.h"
#include "convert/formats/ssa.h"
#include "convert/formats/wordformats.h"
#include "convert/formattable.h"
#include "formattest.h"

using namespace FormatTest;

// QTest keeps column values as meta types, so the function pointer must be declared as one before
// addColumn<ReaderFn> is used.
Q_DECLARE_METATYPE(ReaderFn)

namespace {

int syllableCount(const SubtitleDocument& doc) {
    int n = 0;
    for (const TimedLine& l : doc.lines)
        n += int(l.syllables.size());
    return n;
}

int translationCount(const SubtitleDocument& doc) {
    int n = 0;
    for (const TimedLine& l : doc.lines)
        n += !l.translation.isEmpty();
    return n;
}

// Prints a line's words as text@start+duration in milliseconds. A blank that belongs to a word
// stays before the @, so "Lately " from 790 for 1072 reads "Lately @790+1072".
QString described(const TimedLine& l) {
    QStringList s;
    for (const Syllable& p : l.syllables)
        s << QStringLiteral("%1@%2+%3").arg(p.text).arg(p.startMs).arg(p.durationMs);
    return s.join(u' ');
}

}  // namespace

class TestWordFiles : public QObject {
    Q_OBJECT

    SubtitleDocument m_doc;

  private Q_SLOTS:
    void init() {
        // QTest calls init before each test function and each data row. Clearing the word options
        // here keeps what writerOptions or lrcPairsAsTranslation set from reaching the next test
        // through the shared m_doc.
        m_doc.options.words = {};
        prepare(m_doc);
    }

    // Files of Lyricify Lyrics Helper and of the AMLL TTML database (see the READMEs beside them),
    // and our own: every line and every timed word the file holds is read.
    void realFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<ReaderFn>("reader");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("syllables");
        QTest::addColumn<int>("translations");
        using namespace WordFormats;
        // The cast gives the value the column's exact type, which QTest insists on. The counts
        // need not agree with each other: here 98 lines carry 96 translations, so two lines have
        // none.
        QTest::newRow("KuGou KRC text")
            << "krc/kugou-lyricify-krcdemo.krc" << ReaderFn(readKrcByContent) << 98 << 523 << 96;
        QTest::newRow("QRC lines") << "qrc/lyricify-qrcdemo.qrc" << ReaderFn(readQrc) << 39 << 312 << 0;
        QTest::newRow("QRC, AMLL export") << "qrc/amll-sigma.qrc" << ReaderFn(readQrc) << 5 << 14 << 0;
        QTest::newRow("YRC with JSON credits")
            << "yrc/lyricify-yrcdemo.yrc" << ReaderFn(readYrc) << 102 << 579 << 0;
        QTest::newRow("YRC, AMLL export") << "yrc/amll-sigma.yrc" << ReaderFn(readYrc) << 5 << 14 << 0;
        QTest::newRow("LYS with a BOM")
            << "lys/lyricify-syllabledemo.lys" << ReaderFn(readLys) << 55 << 401 << 0;
        QTest::newRow("TTML with translations")
            << "ttml/amll-sigma.ttml" << ReaderFn(readTtml) << 5 << 12 << 5;
        QTest::newRow("verbatim LRC, by content")
            << "vlrc/amll-sigma.lrc" << ReaderFn(readLrcByContent) << 5 << 14 << 0;
        QTest::newRow("enhanced LRC, by content")
            << "elrc/own-enhanced.lrc" << ReaderFn(readLrcByContent) << 3 << 11 << 2;
        QTest::newRow("ASS karaoke, by content")
            << "ssa/own-karaoke.ass" << ReaderFn(readSsaByContent) << 3 << 12 << 1;
        QTest::newRow("WebVTT word times") << "vtt/own-words.vtt" << ReaderFn(readVtt) << 4 << 11 << 0;
    }
    void realFiles() {
        QFETCH(QString, file);
        QFETCH(ReaderFn, reader);
        QFETCH(int, lines);
        QFETCH(int, syllables);
        QFETCH(int, translations);
        // readFixture returns the messages the read left behind, so an empty list means the file
        // was read without a complaint.
        QCOMPARE(readFixture(m_doc, reader, file), QStringList());
        QCOMPARE(m_doc.lineCount(), lines);
        QCOMPARE(syllableCount(m_doc), syllables);
        QCOMPARE(translationCount(m_doc), translations);
        for (const TimedLine& l : m_doc.lines) {
            QVERIFY2(syllablesMatchText(l), qPrintable(l.text));
            // A line of no length is accepted; only one that ends before it starts is not.
            QVERIFY(l.end.totalMs() >= l.start.totalMs());
        }
    }

    void kugouLineAsInTheFile() {
        readFixture(m_doc, WordFormats::readKrcByContent, QStringLiteral("krc/kugou-lyricify-krcdemo.krc"));
        // [790,3661]<0,1072,0>Lately <1072,533,0>I've ...
        const TimedLine& l = m_doc.line(3);
        QCOMPARE(l.start.totalMs(), 790);
        // The second number of the line's tag is a length, not an end, so the line ends at 790 +
        // 3661 = 4451.
        QCOMPARE(l.end.totalMs(), 790 + 3661);
        // Word offsets count from the line's start: the second word has offset 1072, and 790 +
        // 1072 = 1862.
        QVERIFY(described(l).startsWith(QStringLiteral("Lately @790+1072 I've @1862+533")));
        QCOMPARE(m_doc.artist, QStringLiteral("OneRepublic"));
    }

    // Same extension, other formats: each goes to its own reader.
    void readsByContent_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<ReaderFn>("reader");
        QTest::addColumn<ReaderFn>("expected");
        using namespace WordFormats;
        QTest::newRow("plain LRC") << "lrc/shared-stamps.lrc" << ReaderFn(readLrcByContent)
                                   << ReaderFn(readLRC);
        QTest::newRow("plain KRC of 快乐影音")
            << "krc/read.krc" << ReaderFn(readKrcByContent) << ReaderFn(readKRC);
        QTest::newRow("plain ASS") << "ssa/v4plus.ass" << ReaderFn(readSsaByContent) << ReaderFn(readSSA);
    }
    void readsByContent() {
        QFETCH(QString, file);
        QFETCH(ReaderFn, reader);
        QFETCH(ReaderFn, expected);
        SubtitleDocument direct;
        prepare(direct);
        // The reader that looks at the content and the expected one read the same file into two
        // documents; equal messages, times and texts show that the first handed the file on
        // rightly.
        QCOMPARE(readFixture(m_doc, reader, file), readFixture(direct, expected, file));
        QCOMPARE(m_doc.lineCount(), direct.lineCount());
        // Without this, two documents that both stayed empty would count as equal.
        QVERIFY(m_doc.lineCount() > 0);
        for (int i = 1; i <= m_doc.lineCount(); ++i) {
            QCOMPARE(m_doc.line(i).start, direct.line(i).start);
            QCOMPARE(m_doc.line(i).end, direct.line(i).end);
            QCOMPARE(m_doc.line(i).text, direct.line(i).text);
        }
    }

    void encryptedFilesNamedAsSuch_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<ReaderFn>("reader");
        QTest::addColumn<QString>("message");
        QTest::newRow("KuGou krc1") << "krc/own-encrypted.krc" << ReaderFn(WordFormats::readKrcByContent)
                                    << WordFormats::encryptedKrcMessage();
        // The text reader, called directly, must recognise the encrypted file as well and give the
        // same message as the reader that chooses by content.
        QTest::newRow("KuGou krc1, KRC text reader")
            << "krc/own-encrypted.krc" << ReaderFn(WordFormats::readKrcWords)
            << WordFormats::encryptedKrcMessage();
        QTest::newRow("QQ Music") << "qrc/own-encrypted.qrc" << ReaderFn(WordFormats::readQrc)
                                  << WordFormats::encryptedQrcMessage();
    }
    void encryptedFilesNamedAsSuch() {
        QFETCH(QString, file);
        QFETCH(ReaderFn, reader);
        QFETCH(QString, message);
        QCOMPARE(readFixture(m_doc, reader, file), QStringList{message});
        QVERIFY(m_doc.report.readFailed);
        // The message must not be the general one about a format error, since the file is not
        // damaged but encrypted.
        QVERIFY(!message.contains(QStringLiteral("格式错误")));
    }

    // The format's message, then the line and what is wrong there.
    void brokenTextGetsTheFormatMessage() {
        readLines(m_doc, WordFormats::readTtml, {"<tt>", "<p begin=\"1\">x</tt>"});
        const QStringList messages = m_doc.takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith(readFailureMessage(QStringLiteral("TTML")) +
                                        QStringLiteral("/\\第 2 行：")),
                 qPrintable(messages[0]));
    }

    // A line read without its end (text after the last word tag) lasts to the next line.
    void openWordEndsWithTheNextLine() {
        readLines(m_doc, WordFormats::readElrc,
                  {"[00:01.00]<00:01.00>a<00:01.50>b", "[00:03.00]<00:03.00>c<00:03.40>"});
        // No tag closes b, so it runs from 1500 to the start of the next line at 3000, a length of
        // 1500. The second line does have a closing tag, at 3400, and that tag is its end.
        QCOMPARE(described(m_doc.line(1)), QStringLiteral("a@1000+500 b@1500+1500"));
        QCOMPARE(m_doc.line(1).end.totalMs(), 3000);
        QCOMPARE(m_doc.line(2).end.totalMs(), 3400);
    }

    void lysMarkKeptThroughTheDocument() {
        readLines(m_doc, WordFormats::readLys, {"[7]I'm (28494,692)here(29186,588)", "[2]go(30000,100)"});
        QCOMPARE(m_doc.line(1).voice, 7);
        QCOMPARE(written(m_doc, WordFormats::writeLys),
                 crlf({"[7]I'm (28494,692)here(29186,588)", "[2]go(30000,100)"}));
    }

    // A line-timed source into a word-timed format: the line's length shared out by character
    // (by word for Latin text), and the user told once.
    void lineTimesSharedOut() {
        addLine(m_doc, {0, 1, 0}, {0, 2, 0}, QStringLiteral("你好"));
        addLine(m_doc, {0, 3, 0}, {0, 4, 1}, QStringLiteral("Hi you"));
        // The first line's 1000 ms make two shares of 500. The second has 1001 ms for two words:
        // the first gets 500 and the last takes the remainder, 501, so the shares add up to the
        // line. The blank stays with "Hi".
        QCOMPARE(written(m_doc, WordFormats::writeKrcWords),
                 crlf({"[1000,1000]<0,500,0>你<500,500,0>好", "[3000,1001]<0,500,0>Hi <500,501,0>you"}));
        // One notice counts both lines; a notice per line would flood the user for a whole song.
        QCOMPARE(m_doc.report.notices,
                 QStringList{QStringLiteral("有 2 行没有逐字时间，写入 KRC 时每行的时间按字平分")});
    }

    void lostWordTimesAndTranslations() {
        readFixture(m_doc, WordFormats::readTtml, QStringLiteral("ttml/amll-sigma.ttml"));
        using WordFormats::targetNotices;
        // What is lost depends on the target: SRT keeps the translation and loses the word times,
        // TXT loses both and gets two messages, QRC loses only the translation, and TTML keeps
        // both and gets none.
        QCOMPARE(targetNotices(m_doc, Formats::targetTypeOf(QStringLiteral("srt"))),
                 QStringList{QStringLiteral("逐字时间未写入：SRT 只保存整句时间")});
        QCOMPARE(targetNotices(m_doc, Formats::targetTypeOf(QStringLiteral("txt"))),
                 (QStringList{QStringLiteral("逐字时间未写入：TXT 只保存整句时间"),
                              QStringLiteral("译文未写入：TXT 不保存译文")}));
        QCOMPARE(targetNotices(m_doc, Formats::targetTypeOf(QStringLiteral("qrc"))),
                 QStringList{QStringLiteral("译文未写入：QRC 不保存译文")});
        QCOMPARE(targetNotices(m_doc, Formats::targetTypeOf(QStringLiteral("ttml"))), QStringList());
        // Its fourth line has no word times.
        written(m_doc, WordFormats::writeQrc);
        QCOMPARE(m_doc.report.notices,
                 QStringList{QStringLiteral("有 1 行没有逐字时间，写入 QRC 时每行的时间按字平分")});
    }

    // The translation layouts and the karaoke tag come from the conversion's options.
    void writerOptions() {
        readLines(m_doc, WordFormats::readElrc, {"[00:01.00]<00:01.00>你<00:01.50>", "[00:01.00]you"});
        m_doc.options.words.lrcTranslationLayout = WordTiming::TranslationLayout::Joined;
        m_doc.options.words.lrcTranslationSeparator = QStringLiteral(" // ");
        // The Joined layout puts the translation on the line's own row, after the closing word tag
        // and the separator.
        QCOMPARE(written(m_doc, WordFormats::writeElrc), crlf({"[00:01.00]<00:01.00>你<00:01.50> // you"}));
        m_doc.options.words.assKaraokeTag = WordTiming::KaraokeTag::KO;
        // The word lasts from 1000 to 1500 ms, and karaoke tags count in hundredths of a second,
        // hence 50.
        QVERIFY(written(m_doc, WordFormats::writeAssKaraoke).contains("{\\ko50}"));
    }

    // The plain LRC writer places translations as the enhanced one does.
    void plainLrcTranslationLayouts() {
        readLines(m_doc, WordFormats::readElrc,
                  {"[00:01.00]<00:01.00>你<00:01.50>", "[00:01.00]you", "[00:03.00]<00:03.00>他<00:03.50>"});
        QCOMPARE(written(m_doc, writeLRC), crlf({"[00:01.00]你", "[00:01.00]you", "[00:03.00]他"}));
        m_doc.options.words.lrcTranslationLayout = WordTiming::TranslationLayout::BeforeNext;
        // The next line starts at 3.00 and LRC stamps have two decimals, so the translation goes
        // one hundredth earlier, at 2.99.
        QCOMPARE(written(m_doc, writeLRC), crlf({"[00:01.00]你", "[00:02.99]you", "[00:03.00]他"}));
    }

    // SRT puts a translation on the caption's last row, SSA into events of a style of its own.
    void translationsUnderTheCaption() {
        readLines(m_doc, WordFormats::readElrc, {"[00:01.00]<00:01.00>你<00:01.50>", "[00:01.00]you"});
        QCOMPARE(written(m_doc, writeSRT), crlf({"1", "00:00:01,000 --> 00:00:01,500", "你", "you", ""}));
        const QByteArray ssa = written(m_doc, writeSSA);
        QVERIFY(ssa.contains("\r\nStyle: Translation,"));
        // Both events carry the same times, so the translation shows together with its line; only
        // the style tells them apart.
        QVERIFY(
            ssa.endsWith(crlf({"Dialogue: 0,0:00:01.00,0:00:01.50,*Default,NTP,0000,0000,0000,,你",
                               "Dialogue: 0,0:00:01.00,0:00:01.50,Translation,NTP,0000,0000,0000,,you"})));
    }

    // A same-stamp pair in a plain LRC: a translation only when the user asks for it.
    void lrcPairsAsTranslation() {
        const QStringList lines = {"[00:01.00]你好", "[00:01.00]Hello", "[00:03.00]再见", "[00:03.00]Bye"};
        readLines(m_doc, WordFormats::readLrcByContent, lines);
        QCOMPARE(m_doc.lineCount(), 4);
        m_doc.options.words.lrcPairsAsTranslation = true;
        readLines(m_doc, WordFormats::readLrcByContent, lines);
        // The same document is read into again and must hold 2 lines, not 6: the second read
        // starts afresh.
        QCOMPARE(m_doc.lineCount(), 2);
        QCOMPARE(m_doc.line(1).text, QStringLiteral("你好"));
        QCOMPARE(m_doc.line(1).translation, QStringLiteral("Hello"));
        // The end comes from the next pair's stamp. The translation's own stamp, equal to the
        // line's start, must not count as the next line, or the line would have no length.
        QCOMPARE(m_doc.line(1).end.totalMs(), 3000);
        QCOMPARE(m_doc.line(2).translation, QStringLiteral("Bye"));
    }
};

QTEST_GUILESS_MAIN(TestWordFiles)
#include "tst_wordfiles.moc"
