#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include "common/gb18030.h"
#include "common/textfile.h"

// The remembered-code GB18030 path must give exactly what Qt's converter gives, and hand back
// to it whatever it does not handle itself.
class TstGb18030 : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void encodesLikeTheConverter_data();
    void encodesLikeTheConverter();
    void randomBytesDecodeLikeTheConverter();
    void randomTextEncodesLikeTheConverter();
    void bigFilesAreWeighedAgainWhenTheBeginningMisleads();
};

namespace {

struct Reference {
    QString text;
    bool error = false;
};

Reference referenceDecode(const QByteArray& bytes) {
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    Reference r;
    r.text = decoder.decode(bytes);
    r.error = decoder.hasError();
    return r;
}

QByteArray referenceEncode(const QString& text) {
    QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

// How many characters the converter reports it could not represent, asked one at a time.
qsizetype referenceErrors(const QString& text) {
    qsizetype errors = 0;
    for (QChar c : text) {
        QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
        encoder.encode(QStringView(&c, 1));
        errors += encoder.hasError();
    }
    return errors;
}

}  // namespace

void TstGb18030::encodesLikeTheConverter_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("handled");  // by the remembered codes, without the full converter
    QTest::newRow("ascii and CR LF") << QStringLiteral("[00:01.00]hello\r\n") << true;
    QTest::newRow("common Han and punctuation") << QStringLiteral("谢谢你，童话。") << true;
    QTest::newRow("traditional") << QStringLiteral("謝謝們") << true;
    QTest::newRow("four-byte BMP codes") << QStringLiteral("\u0080\u00E9\u20AC\uFFFD") << true;
    QTest::newRow("private use") << QStringLiteral("\uE000\uE5E5") << true;
    QTest::newRow("emoji") << QStringLiteral("爱😀") << false;
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("歌") << false;
}

void TstGb18030::encodesLikeTheConverter() {
    QFETCH(QString, text);
    QFETCH(bool, handled);
    QByteArray fast("prefix");
    QCOMPARE(Gb18030::appendEncoded(text, fast), handled);
    if (handled)
        QCOMPARE(fast, "prefix" + referenceEncode(text));
    else
        QCOMPARE(fast, QByteArray("prefix"));  // untouched on refusal
    qsizetype bad = -1;
    QCOMPARE(TextFile::encode(text, TextFile::OutputEncoding::GB18030, &bad), referenceEncode(text));
    QCOMPARE(bad, handled ? 0 : referenceErrors(text));

    // Piece by piece gives the same bytes as the whole (a surrogate pair is never split).
    TextFile::EncodedText pieces(TextFile::OutputEncoding::GB18030);
    for (QChar c : text)
        pieces.append(QStringView(&c, 1));
    if (handled) QCOMPARE(pieces.finish(), referenceEncode(text));
}

void TstGb18030::randomBytesDecodeLikeTheConverter() {
    // Bytes drawn from what GB18030 files and wrong guesses hold: ASCII, line ends, valid and
    // invalid lead/trail pairs, four-byte codes, the stray 0x80 and 0xFF, a cut-off last byte.
    QRandomGenerator random(20261215);
    const QByteArray pieces[] = {"a",        "\r\n",     "\xC4\xE3",         "\xB0\xA1",         "\xAD\xCC",
                                 "\x81\x40", "\xFE\xFE", "\x81\x30\x81\x30", "\x84\x31\xA4\x39", "\x80",
                                 "\xFF",     "\xA1\x7F", "\xAA\xA1",         "\xD7\xFA",         "\xA8\xBF",
                                 "\x81"};
    int handled = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        const int count = random.bounded(1, 12);
        for (int i = 0; i < count; ++i)
            bytes += pieces[random.bounded(int(std::size(pieces)))];
        const Reference reference = referenceDecode(bytes);
        const std::optional<QString> fast = Gb18030::decodeCommon(bytes);
        if (fast) {
            ++handled;
            QVERIFY2(!reference.error, bytes.toHex().constData());
            QCOMPARE(*fast, reference.text);
        }
        // Whatever path it takes, a chosen GB18030 reads as the converter reads.
        const TextFile::Decoded chosen = TextFile::decode(bytes, TextFile::SourceEncoding::GB18030);
        QCOMPARE(chosen.text, reference.text);
        QCOMPARE(chosen.lossy, reference.error);
    }
    // The fast path must actually carry the common case.
    QVERIFY(handled > 100);
}

void TstGb18030::randomTextEncodesLikeTheConverter() {
    QRandomGenerator random(42);
    for (int round = 0; round < 300; ++round) {
        QString text;
        for (int i = 0; i < 200; ++i) {
            const int kind = random.bounded(4);
            const char16_t u = kind == 0   ? char16_t(random.bounded(0x20, 0x7F))
                               : kind == 1 ? char16_t(random.bounded(0x4E00, 0x9FA6))
                               : kind == 2 ? char16_t(random.bounded(0x80, 0xD800))
                                           : char16_t(random.bounded(0xE000, 0x10000));
            text += QChar(u);
        }
        QCOMPARE(TextFile::encode(text, TextFile::OutputEncoding::GB18030), referenceEncode(text));
    }
}

void TstGb18030::bigFilesAreWeighedAgainWhenTheBeginningMisleads() {
    // The encoding is chosen on the first few KB of a big file. Here they are plain ASCII, so
    // GB18030 looks fine, but further down "我們" in Big5 is no valid GB18030 (0xADCC is a
    // user-defined code): the whole file must be weighed again, not read lossily.
    QByteArray bytes;
    while (bytes.size() < 40 * 1024)
        bytes += "[00:01.00]la la la la la la la la la la\r\n";
    QStringEncoder big5("Big5");
    bytes += "[00:02.00]" + big5.encode(QStringLiteral("我們的歌")) + "\r\n";
    const TextFile::Decoded d = TextFile::decode(bytes);
    QCOMPARE(d.encoding, QByteArray("Big5"));
    QVERIFY(!d.lossy);
    QVERIFY(d.text.endsWith(QStringLiteral("我們的歌\r\n")));

    // A big GBK file with one broken byte past the beginning stays GB18030, lossy, as a small one.
    QByteArray gbk;
    QStringEncoder gb("GB18030");
    while (gbk.size() < 40 * 1024)
        gbk += "[00:01.00]" + gb.encode(QStringLiteral("我们一起唱这首歌")) + "\r\n";
    gbk += "\x81\r\n";
    const TextFile::Decoded broken = TextFile::decode(gbk);
    QCOMPARE(broken.encoding, QByteArray("GB18030"));
    QVERIFY(broken.lossy);
}

QTEST_GUILESS_MAIN(TstGb18030)
#include "tst_gb18030.moc"
