// Which encoding a user's file without a byte-order mark is read in: Chinese against UTF-8,
// the other legacy code pages against Chinese and against each other, UTF-16 without a mark.
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include "common/charfrequency.h"
#include "common/textfile.h"
#include "lyriccorpus.h"
#include "support/testsupport.h"

using TestSupport::dataPath;

class TstEncodingDetection : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void detectsEncoding_data();
    void detectsEncoding();
    void cutOffCharacterIsLossy();
    void detectsLyricCorpus_data();
    void detectsLyricCorpus();
    void detectsOtherLegacyEncodings_data();
    void detectsOtherLegacyEncodings();
    void chineseNeverLosesToOtherEncodings_data();
    void chineseNeverLosesToOtherEncodings();
    void tellsUtf8FromLegacyBytes_data();
    void tellsUtf8FromLegacyBytes();
    void settlesAmbiguousTexts_data();
    void settlesAmbiguousTexts();
    void commonHangulInKsRows();
    void readsUtf16WithoutBom_data();
    void readsUtf16WithoutBom();
};

void TstEncodingDetection::detectsEncoding_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("secondLine");
    const QString simplified = QStringLiteral("[00:01.00]你问我爱你有多深");
    // GBK bytes are reported under the name GB18030, which extends GBK, so expected values here
    // never say GBK.
    QTest::newRow("gbk") << "gbk.lrc" << QByteArray("GB18030") << simplified;
    QTest::newRow("big5") << "big5.lrc" << QByteArray("Big5") << QStringLiteral("[00:01.00]你問我愛你有多深");
    QTest::newRow("utf-8") << "utf8.lrc" << QByteArray("UTF-8") << simplified;
    // Expects the same name as the row without a mark: a byte-order mark does not show in the
    // reported encoding.
    QTest::newRow("utf-8 bom") << "utf8-bom.lrc" << QByteArray("UTF-8") << simplified;
    QTest::newRow("utf-16le bom") << "utf16le-bom.lrc" << QByteArray("UTF-16LE") << simplified;
    // Five characters, ten bytes: too short for statistical detectors.
    QTest::newRow("one-line gbk") << "gbk-oneline.lrc" << QByteArray("GB18030") << QString();
}

void TstEncodingDetection::detectsEncoding() {
    QFETCH(QString, file);
    QFETCH(QByteArray, encoding);
    QFETCH(QString, secondLine);
    const TextFile::ReadResult r = TextFile::read(dataPath(QStringLiteral("encodings/") + file));
    QVERIFY(r.ok);
    QCOMPARE(r.encoding, encoding);
    QVERIFY(!r.lossy);
    // An empty secondLine stands for the one-line file, whose whole text is compared instead.
    if (secondLine.isEmpty()) {
        QCOMPARE(r.lines, QStringList{QStringLiteral("五个汉字啊")});
    } else {
        // Checked first because the next lines index into the list.
        QCOMPARE(r.lines.size(), 3);
        // A mark that was decoded but not removed would stay as U+FEFF in front of the first line.
        QVERIFY(!r.lines[0].startsWith(QChar(0xFEFF)));
        QCOMPARE(r.lines[1], secondLine);
    }
}

void TstEncodingDetection::cutOffCharacterIsLossy() {
    const TextFile::ReadResult r = TextFile::read(dataPath(QStringLiteral("encodings/gbk-cut.lrc")));
    QVERIFY(r.ok);
    // A cut-off character does not make the read fail: ok stays true, lossy is set, and the text
    // before the cut is kept. What stands in place of the broken character is left open.
    QVERIFY(r.lossy);
    QVERIFY(r.lines.value(0).startsWith(QStringLiteral("[00:01.00]歌词")));
}

namespace {

// text in codec, lines ended by CR LF; fails the test when the codec cannot hold a character.
QByteArray encodedFile(const QString& text, const char* codec) {
    // Adds a break after the last line too: "a\nb" becomes "a\r\nb\r\n". The tests compare with
    // text.split(u'\n'), which has no empty last entry, so they also require the line splitting to
    // drop that final break.
    QString withBreaks = text;
    withBreaks.replace(u'\n', QStringLiteral("\r\n"));
    // The codec is looked up by name at run time, and whether names such as Big5 or CP949 are
    // known depends on how Qt was built. No WriteBom flag is given, so UTF-16 comes out without a
    // mark, which readsUtf16WithoutBom needs.
    QStringEncoder encoder(codec);
    // encode() returns a lazy object; the conversion runs when it is turned into the QByteArray.
    // hasError() therefore means something only after this line.
    const QByteArray bytes = encoder.encode(withBreaks + QStringLiteral("\r\n"));
    if (encoder.hasError()) qFatal("%s cannot hold %s", codec, qPrintable(text));
    return bytes;
}

}  // namespace

void TstEncodingDetection::detectsLyricCorpus_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encoding");
    int n = 0;
    // Each whole corpus entry is one row, and the number in its name is the array index plus one:
    // "gbk 1" is kSimplified[0].
    for (const char16_t* text : LyricCorpus::kSimplified)
        QTest::addRow("gbk %d", ++n) << QString::fromUtf16(text) << QByteArray("GB18030");
    n = 0;
    for (const char16_t* text : LyricCorpus::kTraditional)
        QTest::addRow("big5 %d", ++n) << QString::fromUtf16(text) << QByteArray("Big5");
}

void TstEncodingDetection::detectsLyricCorpus() {
    QFETCH(QString, text);
    QFETCH(QByteArray, encoding);
    // A new directory for each row, removed with its file when the function returns, also when a
    // check fails.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.lrc"));
    TestSupport::writeBytes(path, encodedFile(text, encoding.constData()));
    const TextFile::ReadResult r = TextFile::read(path);
    QVERIFY(r.ok);
    QCOMPARE(r.encoding, encoding);
    QVERIFY(!r.lossy);
    // Comparing the lines as well catches a right encoding name with wrongly decoded text.
    QCOMPARE(r.lines, text.split(u'\n'));
}

// codec is the name given to Qt's encoder, encoding the name the detection reports. They may
// differ in case, as in windows-1251 and Windows-1251, and QByteArray compares case-sensitively,
// so they need separate columns.
void TstEncodingDetection::detectsOtherLegacyEncodings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("encoding");
    QTest::newRow("korean sami") << QStringLiteral(
                                        "<SAMI>\n<BODY>\n<SYNC Start=1000><P Class=KRCC>사랑해요 당신을\n"
                                        "<SYNC Start=4000><P Class=KRCC>우리 함께 있어요\n</BODY>\n</SAMI>")
                                 << QByteArray("CP949") << QByteArray("CP949");
    // Without the SAMI tags of the row above, the Hangul bytes alone have to tell the encoding.
    QTest::newRow("korean one line") << QStringLiteral("안녕하세요 여러분") << QByteArray("CP949")
                                     << QByteArray("CP949");
    QTest::newRow("russian srt") << QStringLiteral(
                                        "1\n00:00:01,000 --> 00:00:03,000\nПривет, как дела?\n\n"
                                        "2\n00:00:04,000 --> 00:00:06,000\nЯ люблю тебя.")
                                 << QByteArray("windows-1251") << QByteArray("Windows-1251");
    // СТОП is D1 D2 CE CF in Windows-1251, two byte pairs that are valid GBK as well, so valid
    // pairs alone do not settle it.
    QTest::newRow("russian capitals")
        << QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\nСТОП! Не двигайся.")
        << QByteArray("windows-1251") << QByteArray("Windows-1251");
    // Accented letters stand alone among ASCII here. The é and r of "chérie" are E9 72, which is
    // also a GBK pair, since a trail byte may lie in the ASCII range from 40 up.
    QTest::newRow("french srt") << QStringLiteral(
                                       "1\n00:00:01,000 --> 00:00:03,000\nJe t'aime, ma chérie.\n\n"
                                       "2\n00:00:04,000 --> 00:00:06,000\nC'était très beau, n'est-ce pas?")
                                << QByteArray("windows-1252") << QByteArray("Windows-1252");
    QTest::newRow("german srt") << QStringLiteral(
                                       "1\n00:00:01,000 --> 00:00:03,000\nSchöne Grüße aus München!")
                                << QByteArray("windows-1252") << QByteArray("Windows-1252");
    QTest::newRow("spanish") << QStringLiteral("¿Dónde está mi corazón? Mañana.")
                             << QByteArray("windows-1252") << QByteArray("Windows-1252");
}

void TstEncodingDetection::detectsOtherLegacyEncodings() {
    QFETCH(QString, text);
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, encoding);
    // No source encoding is passed, so the detection has to choose; the file system plays no part.
    const TextFile::Decoded d = TextFile::decode(encodedFile(text, codec.constData()));
    QCOMPARE(d.encoding, encoding);
    QVERIFY(!d.lossy);
    QCOMPARE(TextFile::splitLines(d.text), text.split(u'\n'));
}

// Chinese texts whose bytes also decode cleanly as CP949, Windows-1251 or Windows-1252: names
// with rare characters, single characters, Latin words between Chinese ones.
void TstEncodingDetection::chineseNeverLosesToOtherEncodings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encoding");
    QTest::newRow("rare name") << QStringLiteral("[ar:饕餮]") << QByteArray("GB18030");
    QTest::newRow("rare characters") << QStringLiteral("[00:01.00]魑魅魍魉 饕餮 貔貅")
                                     << QByteArray("GB18030");
    QTest::newRow("one character") << QStringLiteral("[00:01.00]啊") << QByteArray("GB18030");
    QTest::newRow("latin between") << QStringLiteral("[00:01.00]Baby 我爱你 oh yeah")
                                   << QByteArray("GB18030");
    QTest::newRow("big5 latin between")
        << QStringLiteral("[00:01.00]Baby 我愛你 oh yeah") << QByteArray("Big5");
    QTest::newRow("big5 one character") << QStringLiteral("[00:01.00]愛") << QByteArray("Big5");
    // The bytes of Russian "он": a common character alone stays Chinese.
    QTest::newRow("common character that is also a russian word")
        << QStringLiteral("[00:01.00]铐") << QByteArray("GB18030");
    QTest::newRow("fullwidth punctuation")
        << QStringLiteral("[00:01.00]「你好」，再见！") << QByteArray("GB18030");
}

void TstEncodingDetection::chineseNeverLosesToOtherEncodings() {
    QFETCH(QString, text);
    QFETCH(QByteArray, encoding);
    const TextFile::Decoded d = TextFile::decode(encodedFile(text, encoding.constData()));
    QCOMPARE(d.encoding, encoding);
    QCOMPARE(TextFile::splitLines(d.text), text.split(u'\n'));
}

void TstEncodingDetection::tellsUtf8FromLegacyBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("encoding");
    QTest::newRow("four-byte utf-8") << QByteArray("a\xF0\x9F\x98\x80") << QByteArray("UTF-8");
    QTest::newRow("three-byte utf-8") << QByteArray("\xE6\xAD\x8C") << QByteArray("UTF-8");
    // Valid GBK pairs that are not UTF-8: an overlong form and an encoded surrogate.
    // (C1 A1 was the overlong example once; its Big5 薄 is commoner in Traditional text than
    // its GBK 痢 in Simplified, so it now reads as Big5: C1 CB is GBK's 了.)
    QTest::newRow("overlong") << QByteArray("\xC1\xCB") << QByteArray("GB18030");
    QTest::newRow("overlong, commoner as big5") << QByteArray("\xC1\xA1") << QByteArray("Big5");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\xB0\xA1") << QByteArray("GB18030");
    QTest::newRow("utf-8 cut at the end") << QByteArray("\xE6\xAD") << QByteArray("GB18030");
}

void TstEncodingDetection::tellsUtf8FromLegacyBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, encoding);
    QCOMPARE(TextFile::decode(bytes).encoding, encoding);
}

// One row per kind of text the detection once got wrong; each is a small lyric or subtitle
// line in its encoding, ending in CR LF.
void TstEncodingDetection::settlesAmbiguousTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("encoding");
    const QByteArray gbk("GB18030"), utf8("UTF-8"), w1252("windows-1252"), w1250("windows-1250");
    // Short GBK texts whose bytes are also UTF-8 of two-byte characters.
    QTest::newRow("gbk 谢谢, valid utf-8") << QStringLiteral("[00:01.00]谢谢") << gbk << gbk;
    QTest::newRow("gbk 哦 alone") << QStringLiteral("哦") << gbk << gbk;
    QTest::newRow("gbk 需要, valid utf-8") << QStringLiteral("[00:02.50]需要") << gbk << gbk;
    // Short lines of common characters that another script reads too: CP949 as "면풍", GB as
    // "懒睱" (of which only 懒 is common).
    QTest::newRow("gbk 搁浅, also cp949") << QStringLiteral("搁浅") << gbk << gbk;
    QTest::newRow("big5 擱淺, also gbk")
        << QStringLiteral("擱淺") << QByteArray("Big5") << QByteArray("Big5");
    // Two-byte UTF-8 that is really European.
    QTest::newRow("utf-8 french") << QStringLiteral("[00:01.00]Café crème") << utf8 << utf8;
    QTest::newRow("utf-8 à alone") << QStringLiteral("à la") << utf8 << utf8;
    QTest::newRow("utf-8 russian") << QStringLiteral("Привет, мир") << utf8 << utf8;
    QTest::newRow("utf-8 polish") << QStringLiteral("Zażółć gęślą jaźń") << utf8 << utf8;
    QTest::newRow("utf-8 pinyin") << QStringLiteral("[00:01.00]nǐ hǎo") << utf8 << utf8;
    QTest::newRow("utf-8 greek") << QStringLiteral("Καλημέρα κόσμε") << utf8 << utf8;
    // GB2312 symbols as the only non-ASCII characters.
    QTest::newRow("snc circled numbers") << QStringLiteral("⑩01020345⑿") << gbk << gbk;
    QTest::newRow("numbered list") << QStringLiteral("①②③ ⑴ ⒈ Ⅰ Ⅱ") << gbk << gbk;
    QTest::newRow("stars and marks") << QStringLiteral("[00:01.00]★ ※ →") << gbk << gbk;
    QTest::newRow("gbk pinyin") << QStringLiteral("[00:01.00]nǐ hǎo") << gbk << gbk;
    QTest::newRow("ksc full-width space and digit")
        << QStringLiteral("karaoke.add('00:01.000', '00:02.000', '　１', '500,500');") << gbk << gbk;
    // Windows-1252 quotes and dashes beside letters.
    QTest::newRow("1252 apostrophe") << QStringLiteral("[00:01.00]Don’t stop") << w1252
                                     << QByteArray("Windows-1252");
    QTest::newRow("1252 quotes") << QStringLiteral("“Let it be”, she said – again…") << w1252
                                 << QByteArray("Windows-1252");
    QTest::newRow("1252 beats lossy gb18030")
        << QStringLiteral("[00:01.00]Beyoncé") << w1252 << QByteArray("Windows-1252");
    // An accented letter and the plain letter after it are one GBK character ("ür" as 點): inside
    // a Latin word it is no Chinese.
    QTest::newRow("1252 ü inside a word")
        << QStringLiteral("[00:01.00]Komm zurück zu mir") << w1252 << QByteArray("Windows-1252");
    QTest::newRow("1252 ü inside a word and at the start of one")
        << QStringLiteral("[00:01.00]Wir fahren über die Brücke") << w1252 << QByteArray("Windows-1252");
    QTest::newRow("gbk character between latin letters stays")
        << QStringLiteral("[00:01.00]你问我爱你 Oh我baby") << gbk << gbk;
    // Windows-1250 against Windows-1252, which reads the same bytes as other letters.
    QTest::newRow("1250 polish") << QStringLiteral("Zażółć gęślą jaźń") << w1250
                                 << QByteArray("Windows-1250");
    QTest::newRow("1250 czech") << QStringLiteral("Děkuji, že jsi přišel.") << w1250
                                << QByteArray("Windows-1250");
    QTest::newRow("1250 hungarian") << QStringLiteral("Árvíztűrő tükörfúrógép") << w1250
                                    << QByteArray("Windows-1250");
    QTest::newRow("1250 romanian") << QStringLiteral("Ştiu că eşti aici") << w1250
                                   << QByteArray("Windows-1250");
    QTest::newRow("1252 spanish stays")
        << QStringLiteral("¿Dónde está? Mañana.") << w1252 << QByteArray("Windows-1252");
    QTest::newRow("1252 french stays")
        << QStringLiteral("C'était très beau, à côté") << w1252 << QByteArray("Windows-1252");
    // One letter that both code pages read as a common letter of theirs: the plain letter beside
    // it tells the language ("př" is Czech, "pø" hardly Nordic; "ię" Polish).
    QTest::newRow("1250 ř after p") << QStringLiteral("[00:01.00]Most přes vodu") << w1250
                                    << QByteArray("Windows-1250");
    QTest::newRow("1250 ř after t, before i")
        << QStringLiteral("[00:01.00]TŘI DNY") << w1250 << QByteArray("Windows-1250");
    QTest::newRow("1250 ę after i") << QStringLiteral("[00:01.00]Zobaczymy się jutro") << w1250
                                    << QByteArray("Windows-1250");
    QTest::newRow("1250 ć after a vowel")
        << QStringLiteral("[00:01.00]Musisz to zrobić") << w1250 << QByteArray("Windows-1250");
    QTest::newRow("1250 č before k") << QStringLiteral("[00:01.00]Kde je ta kočka") << w1250
                                     << QByteArray("Windows-1250");
    QTest::newRow("1250 ń before c") << QStringLiteral("[00:01.00]Do samego końca") << w1250
                                     << QByteArray("Windows-1250");
    QTest::newRow("1250 ś before w") << QStringLiteral("[00:01.00]Ten świat") << w1250
                                     << QByteArray("Windows-1250");
    QTest::newRow("1252 õ before e") << QStringLiteral("[00:01.00]As lições da vida") << w1252
                                     << QByteArray("Windows-1252");
    // The same bytes in the other family's pairs: Danish "kø" is Czech "kř", Portuguese "iê"
    // Polish "ię", French "èt" and "èl" Czech "čt" and "čl", Spanish "ñ" + vowel Polish "ń".
    QTest::newRow("1252 ø before a consonant stays")
        << QStringLiteral("[00:01.00]Jeg vil købe den") << w1252 << QByteArray("Windows-1252");
    QTest::newRow("1252 iê before n stays")
        << QStringLiteral("[00:01.00]A ciência do amor") << w1252 << QByteArray("Windows-1252");
    QTest::newRow("1252 è before t stays")
        << QStringLiteral("[00:01.00]Sur la planète bleue") << w1252 << QByteArray("Windows-1252");
    QTest::newRow("1252 è before l stays")
        << QStringLiteral("[00:01.00]Reste fidèle") << w1252 << QByteArray("Windows-1252");
    QTest::newRow("1252 ñ before a vowel stays")
        << QStringLiteral("[00:01.00]Hasta mañana") << w1252 << QByteArray("Windows-1252");
    // Shift-JIS.
    QTest::newRow("shift-jis lyric") << QStringLiteral("[00:01.00]こんにちは世界") << QByteArray("Shift_JIS")
                                     << QByteArray("Shift-JIS");
    QTest::newRow("shift-jis katakana")
        << QStringLiteral("[00:01.00]カラオケ ソング") << QByteArray("Shift_JIS") << QByteArray("Shift-JIS");
    // Two letters whose only Chinese reading is one rare character (ул as 箅, こん as 倀).
    QTest::newRow("1251 two letters")
        << QStringLiteral("[00:01.00]ул") << QByteArray("windows-1251") << QByteArray("Windows-1251");
    // "мы" is GBK's 禧, common in Traditional text only: no character of the reading is common in
    // its own script, and the Russian word wins.
    QTest::newRow("1251 two letters against a traditional-only character")
        << QStringLiteral("[00:01.00]мы") << QByteArray("windows-1251") << QByteArray("Windows-1251");
    QTest::newRow("1251 one-letter word stays")
        << QStringLiteral("[00:01.00]я") << QByteArray("windows-1251") << QByteArray("Windows-1251");
    // French "à" is Russian "а" byte for byte: alone or among plain words, it is the French one.
    QTest::newRow("1252 à alone") << QStringLiteral("[00:01.00]à") << w1252 << QByteArray("Windows-1252");
    QTest::newRow("1252 à among plain words")
        << QStringLiteral("[00:01.00]Just à la carte") << w1252 << QByteArray("Windows-1252");
    QTest::newRow("shift-jis two kana")
        << QStringLiteral("[00:01.00]こん") << QByteArray("Shift_JIS") << QByteArray("Shift-JIS");
    // Currency signs and ordinals stand by a number; elsewhere they are another code page's letter.
    QTest::newRow("1250 Ł after a stop")
        << QStringLiteral("[00:01.00]dy. Ł") << w1250 << QByteArray("Windows-1250");
    QTest::newRow("1250 Ş after a stop")
        << QStringLiteral("[00:01.00]. Ş") << w1250 << QByteArray("Windows-1250");
    QTest::newRow("1252 pound before an amount stays")
        << QStringLiteral("[00:01.00]£5 a pint") << w1252 << QByteArray("Windows-1252");
    QTest::newRow("1252 ordinal stays")
        << QStringLiteral("[00:01.00]la 1ª vez") << w1252 << QByteArray("Windows-1252");
}

void TstEncodingDetection::settlesAmbiguousTexts() {
    QFETCH(QString, text);
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, encoding);
    const TextFile::Decoded d = TextFile::decode(encodedFile(text, codec.constData()));
    QCOMPARE(d.encoding, encoding);
    QVERIFY(!d.lossy);
    // The text is compared as a single line, so a row with a line break in it would fail here;
    // such texts belong in the tests that split.
    QCOMPARE(TextFile::splitLines(d.text), QStringList{text});
}

// The detection skips decoding CP949 when too few byte pairs lie in KS X 1001's Hangul rows,
// which holds only while every listed common syllable is there.
void TstEncodingDetection::commonHangulInKsRows() {
    int listed = 0;
    for (char32_t c = 0xAC00; c <= 0xD7A3; ++c) {
        if (CharFrequency::hangulRank(c) < 0) continue;
        ++listed;
        QStringEncoder encoder("windows-949");
        const QByteArray b = encoder.encode(QString::fromUcs4(&c, 1));
        QVERIFY(!encoder.hasError());
        const auto lead = static_cast<unsigned char>(b.at(0)), trail = static_cast<unsigned char>(b.at(1));
        QVERIFY2(b.size() == 2 && lead >= 0xB0 && lead <= 0xC8 && trail >= 0xA1 && trail <= 0xFE,
                 qPrintable(QString::fromUcs4(&c, 1) + u' ' + QString::fromLatin1(b.toHex())));
    }
    QVERIFY(listed >= 1000);
}

void TstEncodingDetection::readsUtf16WithoutBom_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("codec");
    QTest::newRow("le lyric") << QStringLiteral("[00:01.00]你问我爱你有多深\n[00:05.00]我爱你有几分")
                              << QByteArray("UTF-16LE");
    QTest::newRow("be lyric") << QStringLiteral("[00:01.00]你问我爱你有多深") << QByteArray("UTF-16BE");
    // With plain ASCII every second byte is zero, and the side on which the zeros fall gives the
    // byte order.
    QTest::newRow("le ascii") << QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\nHello")
                              << QByteArray("UTF-16LE");
    // None of these characters contains a zero byte; the zeros come just from the line breaks, 0D
    // 00 0A 00 in this byte order.
    QTest::newRow("le chinese only") << QStringLiteral("你好\n再见") << QByteArray("UTF-16LE");
}

void TstEncodingDetection::readsUtf16WithoutBom() {
    QFETCH(QString, text);
    QFETCH(QByteArray, codec);
    const TextFile::Decoded d = TextFile::decode(encodedFile(text, codec.constData()));
    // One column serves as codec and as expected name, so the reported name has to be spelled
    // exactly as UTF-16LE or UTF-16BE, byte order included.
    QCOMPARE(d.encoding, codec);
    QVERIFY(!d.lossy);
    QCOMPARE(TextFile::splitLines(d.text), text.split(u'\n'));
    // Zero bytes that are no UTF-16 (a binary file) are not read as it.
    QVERIFY(TextFile::decode(QByteArray("\x01\x00\x02\x00", 4)).encoding != codec);
}

QTEST_APPLESS_MAIN(TstEncodingDetection)
#include "tst_encodingdetection.moc"
