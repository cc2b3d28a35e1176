// One-line lyric files of one to four common Chinese characters, the shortest texts a detector
// meets: GBK lines of the 3,500 characters of the national first-level list, Big5 lines of the
// 3,500 commonest Traditional characters. Every single character, and a fixed sample of the
// longer lines, must read as written. Where the same bytes are also a line of common characters
// in the other Chinese encoding (GBK's 丁 is Big5's 間), either Chinese reading is a fair answer:
// the detection must still not read such a line as Korean, Cyrillic or Latin.
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include "common/textfile.h"
#include "support/testsupport.h"

namespace {

QString commonCharacters(const char* name) {
    QFile f(TestSupport::dataPath(QStringLiteral("encodings/") + QString::fromUtf8(name)));
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", name);
    QString chars = QString::fromUtf8(f.readAll());
    chars.remove(u'\n');
    return chars;
}

// Every character for lines of one; for longer lines a sample drawn with a fixed seed, so that a
// failure can be repeated.
QStringList linesOf(const QString& chars, int length, int samples) {
    QStringList lines;
    if (length == 1) {
        for (QChar c : chars)
            lines << QString(c);
        return lines;
    }
    QRandomGenerator random(quint32(length) * 7919u);
    for (int i = 0; i < samples; ++i) {
        QString line;
        for (int k = 0; k < length; ++k)
            line += chars.at(random.bounded(int(chars.size())));
        lines << line;
    }
    return lines;
}

bool allIn(const QString& text, const QSet<QChar>& set) {
    for (QChar c : text)
        if (!set.contains(c)) return false;
    return !text.isEmpty();
}

}  // namespace

class TstShortChineseLines : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void readAsWritten_data();
    void readAsWritten();
};

void TstShortChineseLines::readAsWritten_data() {
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<int>("length");
    for (const char* encoding : {"GB18030", "Big5"})
        for (int length = 1; length <= 4; ++length)
            QTest::addRow("%s, %d character%s", encoding, length, length > 1 ? "s" : "")
                << QByteArray(encoding) << length;
}

void TstShortChineseLines::readAsWritten() {
    QFETCH(QByteArray, encoding);
    QFETCH(int, length);
    const bool gbk = encoding == "GB18030";
    const QString simplified = commonCharacters("common-simplified.txt");
    const QString traditional = commonCharacters("common-traditional.txt");
    QCOMPARE(simplified.size(), 3500);
    QCOMPARE(traditional.size(), 3500);
    // The common characters of the other encoding's script, for telling an ambiguous line.
    const QString& otherChars = gbk ? traditional : simplified;
    const QSet<QChar> other(otherChars.cbegin(), otherChars.cend());
    const char* otherCodec = gbk ? "Big5" : "GBK";

    QStringList misses;
    int ambiguous = 0, readAsOther = 0;
    const QStringList lines = linesOf(gbk ? simplified : traditional, length, 4000);
    for (const QString& line : lines) {
        QStringEncoder encoder(encoding.constData());
        const QByteArray bytes = encoder.encode(line);
        QVERIFY2(!encoder.hasError(), qPrintable(line));
        const TextFile::Decoded d = TextFile::decode(bytes + "\r\n");
        if (d.text == line + QStringLiteral("\r\n") && d.encoding == encoding) continue;
        QStringDecoder otherDecoder(otherCodec, QStringConverter::Flag::Stateless);
        const QString otherReading = otherDecoder.decode(bytes);
        const bool isAmbiguous = !otherDecoder.hasError() && allIn(otherReading, other);
        if (isAmbiguous && d.text == otherReading + QStringLiteral("\r\n")) {
            ++readAsOther;
            continue;
        }
        if (misses.size() < 20)
            misses << QStringLiteral("%1 read as %2 \"%3\"")
                          .arg(line, QString::fromLatin1(d.encoding), d.text.trimmed());
        else
            misses << QString();
    }
    for (const QString& line : lines) {
        QStringEncoder encoder(encoding.constData());
        QStringDecoder otherDecoder(otherCodec, QStringConverter::Flag::Stateless);
        ambiguous += allIn(otherDecoder.decode(encoder.encode(line)), other) && !otherDecoder.hasError();
    }
    qInfo("%lld lines, %d also common in %s, %d of them read so", qlonglong(lines.size()), ambiguous,
          otherCodec, readAsOther);
    QVERIFY2(misses.isEmpty(), qPrintable(QString::number(misses.size()) + QStringLiteral(" misread: ") +
                                          misses.mid(0, 20).join(QStringLiteral("; "))));
}

QTEST_GUILESS_MAIN(TstShortChineseLines)
#include "tst_shortchineselines.moc"
