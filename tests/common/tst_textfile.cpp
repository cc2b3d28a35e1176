/*
 * Checks how lyric and subtitle text gets from bytes on disk to lines and back. The reading tests
 * choose a source encoding or leave it to detection, split lines at every kind of line end, and
 * refuse sources that would block or never end. The writing tests cover the output encodings,
 * devices and pipes that must be written in place, and failures that must leave an old file whole.
 * Tests that need files make them in a temporary folder of their own, so the slots do not depend
 * on their order.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>

#include "common/textfile.h"
#include "support/edgefiles.h"
#include "support/faultpaths.h"
#include "support/testsupport.h"

// Data columns carry their values through Qt's meta-type system; these let addColumn and QFETCH
// use the enums.
Q_DECLARE_METATYPE(TextFile::ReadFailure)
Q_DECLARE_METATYPE(QStringConverter::Encoding)
Q_DECLARE_METATYPE(TextFile::SourceEncoding)

class TstTextFile : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // QtTest runs a _data slot first and then the slot of the same name once for each row. Only
    // the name ties the two together, so they must be renamed together.
    void chosenEncodingOverridesDetection_data();
    void chosenEncodingOverridesDetection();
    void parsesSourceEncodingNames();
    void splitsLines_data();
    void splitsLines();
    void readsUtf32WithBom_data();
    void readsUtf32WithBom();
    void refusesHostileSources_data();
    void refusesHostileSources();
    void readsUpToTheSizeLimit();
    void writesDevicesAndPipesInPlace_data();
    void writesDevicesAndPipesInPlace();
    void writesCrLfInGb18030AndUtf8();
    void writesUtf8WithOneBom();
    void parsesOutputEncodingNames_data();
    void parsesOutputEncodingNames();
    void halfSurrogatesWrittenAsQuestionMarks_data();
    void halfSurrogatesWrittenAsQuestionMarks();
    void failedWriteKeepsOldFile();
    void writeFailingPartwayLeavesNothingHalfDone_data();
    void writeFailingPartwayLeavesNothingHalfDone();
    void missingFileIsAnError();
};

// The encoding column is the name the result must report, which for UTF-16 also tells the byte
// order that was found. The lossy column says whether some bytes did not fit the encoding used.
void TstTextFile::chosenEncodingOverridesDetection_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextFile::SourceEncoding>("chosen");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("lossy");
    const QString song = QStringLiteral("你问我爱你有多深");
    const QString songT = QStringLiteral("你問我愛你有多深");
    const QByteArray gbkBytes = QStringEncoder("GB18030").encode(song);
    const QByteArray big5Bytes = QStringEncoder("Big5").encode(songT);
    // Big5's 童話 also decodes as GBK: the user knows better.
    QTest::newRow("big5 chosen") << QByteArray(QStringEncoder("Big5").encode(QStringLiteral("童話")))
                                 << TextFile::SourceEncoding::Big5 << QByteArray("Big5")
                                 << QStringLiteral("童話") << false;
    // The choice holds even where it is wrong: Big5 bytes read as GB18030 give other characters,
    // taken here from Qt's own decoder. They still form valid GB18030, so nothing counts as lost.
    QTest::newRow("gb18030 chosen on big5")
        << big5Bytes << TextFile::SourceEncoding::GB18030 << QByteArray("GB18030")
        << QString(QStringDecoder("GB18030").decode(big5Bytes)) << false;
    QTest::newRow("auto") << gbkBytes << TextFile::SourceEncoding::Auto << QByteArray("GB18030") << song
                          << false;
    // GBK bytes are not valid UTF-8, so the decoder puts U+FFFD where they fail. With the
    // Stateless flag a sequence cut off at the end becomes a replacement character at once instead
    // of being held back for a next call.
    QTest::newRow("utf-8 chosen on gbk is lossy")
        << gbkBytes << TextFile::SourceEncoding::Utf8 << QByteArray("UTF-8")
        << QString(QStringDecoder("UTF-8", QStringConverter::Flag::Stateless).decode(gbkBytes)) << true;
    // The mark EF BB BF must vanish; kept, it would stand as an invisible U+FEFF before the first
    // character.
    QTest::newRow("utf-8 bom dropped")
        << QByteArray("\xEF\xBB\xBF") + song.toUtf8() << TextFile::SourceEncoding::Utf8 << QByteArray("UTF-8")
        << song << false;
    QByteArray le, be;
    // Both byte orders are built by hand, without a mark: 你 is U+4F60, so le gets 60 4F and be
    // gets 4F 60.
    for (QChar c : song) {
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    // The length is given because the literals hold NULs: without it QByteArray would stop at the
    // first one, leaving "a" for one and nothing for the other. The zero follows the letter in
    // little-endian and precedes it in big-endian, a sign of the order where there is no mark.
    const QByteArray leAscii("a\0b\0", 4), beAscii("\0a\0b", 4);
    QTest::newRow("utf-16le without bom") << leAscii + le << TextFile::SourceEncoding::Utf16
                                          << QByteArray("UTF-16LE") << QStringLiteral("ab") + song << false;
    QTest::newRow("utf-16be without bom") << beAscii + be << TextFile::SourceEncoding::Utf16
                                          << QByteArray("UTF-16BE") << QStringLiteral("ab") + song << false;
    QTest::newRow("utf-16be bom") << QByteArray("\xFE\xFF") + be << TextFile::SourceEncoding::Utf16
                                  << QByteArray("UTF-16BE") << song << false;
    // The Windows-1250 bytes of "Łódź" read as "£ódŸ" in Windows-1252.
    QTest::newRow("windows-1250 chosen") << QByteArray(
                                                "\xA3\xF3"
                                                "d\x9F")
                                         << TextFile::SourceEncoding::Windows1250
                                         << QByteArray("Windows-1250") << QStringLiteral("Łódź") << false;
    QTest::newRow("shift-jis chosen") << QByteArray("\x82\xA0") << TextFile::SourceEncoding::ShiftJis
                                      << QByteArray("Shift-JIS") << QStringLiteral("あ") << false;
}

void TstTextFile::chosenEncodingOverridesDetection() {
    QFETCH(QByteArray, bytes);
    QFETCH(TextFile::SourceEncoding, chosen);
    QFETCH(QByteArray, encoding);
    QFETCH(QString, text);
    QFETCH(bool, lossy);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.lrc"));
    TestSupport::writeBytes(path, bytes);
    const TextFile::ReadResult r = TextFile::read(path, chosen);
    // A lossy read still counts as ok: damage is reported through the lossy flag and not as a
    // failure.
    QVERIFY(r.ok);
    QCOMPARE(r.encoding, encoding);
    QCOMPARE(r.lossy, lossy);
    // No row's text holds a line break, so the whole text is one line.
    QCOMPARE(r.lines, QStringList{text});
}

void TstTextFile::parsesSourceEncodingNames() {
    // Several names lead to one encoding: gbk counts as GB18030, cp932 as Shift-JIS, and UTF-8
    // goes with or without its hyphen.
    const struct {
        const char* name;
        TextFile::SourceEncoding encoding;
    } known[] = {{"auto", TextFile::SourceEncoding::Auto},
                 {"GB18030", TextFile::SourceEncoding::GB18030},
                 {"gbk", TextFile::SourceEncoding::GB18030},
                 {"Big5", TextFile::SourceEncoding::Big5},
                 {"utf-8", TextFile::SourceEncoding::Utf8},
                 {"UTF8", TextFile::SourceEncoding::Utf8},
                 {"utf-16", TextFile::SourceEncoding::Utf16},
                 {"Shift-JIS", TextFile::SourceEncoding::ShiftJis},
                 {"cp932", TextFile::SourceEncoding::ShiftJis},
                 {"CP949", TextFile::SourceEncoding::Cp949},
                 {"windows-1250", TextFile::SourceEncoding::Windows1250},
                 {"cp1251", TextFile::SourceEncoding::Windows1251},
                 {"Windows-1252", TextFile::SourceEncoding::Windows1252}};
    for (const auto& k : known) {
        TextFile::SourceEncoding e = TextFile::SourceEncoding::Auto;
        QVERIFY2(TextFile::parseSourceEncodingName(QString::fromLatin1(k.name), &e), k.name);
        QCOMPARE(e, k.encoding);
    }
    // An unknown name returns false and leaves the output variable alone, so a choice made
    // earlier, Big5 here, stays in force.
    TextFile::SourceEncoding e = TextFile::SourceEncoding::Big5;
    QVERIFY(!TextFile::parseSourceEncodingName(QStringLiteral("latin1"), &e));
    QCOMPARE(e, TextFile::SourceEncoding::Big5);
    // The suffix for automatic detection depends on the second argument: with Auto it follows the
    // name, with an explicit choice the name stands alone.
    QCOMPARE(TextFile::encodingCaption("GB18030", TextFile::SourceEncoding::Auto),
             QStringLiteral("编码：GB18030（自动）"));
    QCOMPARE(TextFile::encodingCaption("Big5", TextFile::SourceEncoding::Big5), QStringLiteral("编码：Big5"));
}

// CR, LF and CR LF each end a line, in any mixture. A break at the very end closes its line
// without opening another, so "a", "b" with a final CR LF gives two lines, the same as without it.
void TstTextFile::splitsLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("no final break") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("cr only") << "a\rb\r" << QStringList{"a", "b"};
    QTest::newRow("lf only") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("blank lines") << "a\r\n\r\n\r\nb" << QStringList{"a", "", "", "b"};
    QTest::newRow("blank lines, lf") << "a\n\n\nb" << QStringList{"a", "", "", "b"};
    QTest::newRow("blank lines, cr") << "a\r\r\rb" << QStringList{"a", "", "", "b"};
    // The CR LF is taken as one end, then the second CR closes an empty line: three lines.
    QTest::newRow("cr then lf then cr") << "a\r\n\rb" << QStringList{"a", "", "b"};
    // LF CR is two line ends, not one: the second line is empty.
    QTest::newRow("lf then cr") << "a\n\rb" << QStringList{"a", "", "b"};
    QTest::newRow("mixed in one file") << "a\nb\r\nc\rd" << QStringList{"a", "b", "c", "d"};
    // LF ends "a" and the CR LF closes an empty line. Nothing follows, so there are two lines and
    // not three.
    QTest::newRow("lf then crlf") << "a\n\r\n" << QStringList{"a", ""};
    // Empty text has no lines at all, not one empty line.
    QTest::newRow("empty") << "" << QStringList{};
    // Line ends on either side of eight-character blocks, and a CR LF split across two.
    QTest::newRow("long lines") << "[00:01.00]第一行歌词很长很长\r\n[00:02.00]second line\n1234567\r\n"
                                   "12345678\r\nabcdefghijklmnop\rq"
                                << QStringList{"[00:01.00]第一行歌词很长很长",
                                               "[00:02.00]second line",
                                               "1234567",
                                               "12345678",
                                               "abcdefghijklmnop",
                                               "q"};
}

void TstTextFile::splitsLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(TextFile::splitLines(text), lines);
    // The same through a real file.
    QTemporaryDir dir;
    const QString path = dir.filePath("x.txt");
    TestSupport::writeBytes(path, text.toUtf8());
    // No encoding is passed, so detection also has to cope with texts of a few bytes and with an
    // empty file.
    QCOMPARE(TextFile::read(path).lines, lines);
}

void TstTextFile::readsUtf32WithBom_data() {
    QTest::addColumn<QStringConverter::Encoding>("encoding");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("le") << QStringConverter::Utf32LE << QByteArray("UTF-32LE");
    QTest::newRow("be") << QStringConverter::Utf32BE << QByteArray("UTF-32BE");
}

void TstTextFile::readsUtf32WithBom() {
    QFETCH(QStringConverter::Encoding, encoding);
    QFETCH(QByteArray, name);
    // The LE mark FF FE 00 00 starts like the UTF-16 one; read as UTF-16 the text would be NULs.
    QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
    // The emoji is one four-byte unit in UTF-32 but two QChars in a QString, so decoding has to
    // build a surrogate pair.
    const QByteArray bytes = encoder.encode(QStringLiteral("[00:01.00]歌😀\n[00:02.00]b\n"));
    QTemporaryDir dir;
    const QString path = dir.filePath("u32.lrc");
    TestSupport::writeBytes(path, bytes);
    const TextFile::ReadResult r = TextFile::read(path);
    QVERIFY(r.ok);
    QCOMPARE(r.encoding, name);
    QVERIFY(!r.lossy);
    // The first line starts at its bracket: the mark must not be left over as a character in front
    // of it.
    QCOMPARE(r.lines, (QStringList{QStringLiteral("[00:01.00]歌😀"), QStringLiteral("[00:02.00]b")}));
}

void TstTextFile::refusesHostileSources_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<TextFile::ReadFailure>("failure");
    QTest::addColumn<QString>("message");
    const QString notRegular = EdgeFiles::notRegularMessage();
    const QString tooLarge = EdgeFiles::tooLargeMessage();
    // Without the test first, a FIFO blocks the open until a writer comes, forever.
    QTest::newRow("fifo") << "fifo" << TextFile::ReadFailure::NotRegular << notRegular;
    QTest::newRow("folder") << "folder" << TextFile::ReadFailure::NotRegular << notRegular;
    // Read to the end, /dev/zero never ends: the memory runs out first.
    QTest::newRow("link to /dev/zero") << "zero" << TextFile::ReadFailure::NotRegular << notRegular;
    QTest::newRow("65 MB") << "large" << TextFile::ReadFailure::TooLarge << tooLarge;
    // The limit must apply to the file behind the link, since a link itself is tiny.
    QTest::newRow("link to 65 MB") << "large link" << TextFile::ReadFailure::TooLarge << tooLarge;
    // A missing file is a failed open and not a refusal, so refusalMessage has nothing to say
    // about it. The read's own error text is checked in missingFileIsAnError.
    QTest::newRow("missing") << "missing" << TextFile::ReadFailure::CannotOpen << QString();
}

void TstTextFile::refusesHostileSources() {
    QFETCH(QString, kind);
    QFETCH(TextFile::ReadFailure, failure);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("source.lrc");
    QVERIFY(EdgeFiles::make(path, kind));
    // The verdict must be the same whether a caller asks for it beforehand or just calls read, and
    // a refused read hands over no lines.
    QCOMPARE(TextFile::checkSource(path), failure);
    const TextFile::ReadResult r = TextFile::read(path);
    QVERIFY(!r.ok);
    QCOMPARE(r.failure, failure);
    QVERIFY(r.lines.isEmpty());
    QCOMPARE(TextFile::refusalMessage(r.failure), message);
}

void TstTextFile::readsUpToTheSizeLimit() {
    QTemporaryDir dir;
    const QString path = dir.filePath("edge.lrc");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Growing the file by its size saves filling a buffer of that length; the new part reads as
    // zeros.
    QVERIFY(file.resize(TextFile::kMaxSourceBytes));
    file.close();
    TextFile::SourceBytes r = TextFile::readSource(path);
    // The limit is inclusive: a file of exactly kMaxSourceBytes is read whole, and one byte more
    // is refused.
    QCOMPARE(r.failure, TextFile::ReadFailure::None);
    QCOMPARE(r.bytes.size(), TextFile::kMaxSourceBytes);
    // QFile can resize a closed file by its name, so it need not be opened again.
    QVERIFY(file.resize(TextFile::kMaxSourceBytes + 1));
    QCOMPARE(TextFile::readSource(path).failure, TextFile::ReadFailure::TooLarge);
}

void TstTextFile::writesDevicesAndPipesInPlace_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("ok");
    QTest::newRow("link to /dev/null") << "null" << true;
    // /dev/full opens normally and then answers each write with "no space left", so the error
    // shows only once data is sent.
    QTest::newRow("link to /dev/full: the write fails") << "full" << false;
    QTest::newRow("fifo with a reader") << "fifo reader" << true;
    // Waiting for a reader would hang the program: the write fails at once instead.
    QTest::newRow("fifo without a reader") << "fifo" << false;
    QTest::newRow("folder") << "folder" << false;
}

void TstTextFile::writesDevicesAndPipesInPlace() {
    QFETCH(QString, kind);
    QFETCH(bool, ok);
    QTemporaryDir dir;
    const QString path = dir.filePath("out.lrc");
    const QByteArray name = QFile::encodeName(path);
    // -1 means that no reading end is open, so the pipe check further down is skipped.
    int reader = -1;
    if (kind == u"null" || kind == u"full") {
        QVERIFY(QFile::link(QStringLiteral("/dev/") + kind, path));
    } else if (kind.startsWith(u"fifo")) {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        // O_NONBLOCK lets the reading end open before there is a writer. A plain open would wait
        // for one, and the only writer comes later in this same thread.
        if (kind == u"fifo reader") reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    } else {
        // The output path is itself a folder here, which cannot be written as a file.
        QVERIFY(QDir().mkpath(path));
    }
    struct stat before;
    // lstat looks at the link and not at the device behind it, so a link replaced by a plain file
    // would be noticed.
    QCOMPARE(::lstat(name.constData(), &before), 0);

    const TextFile::WriteResult r =
        TextFile::write(path, {QStringLiteral("歌")}, TextFile::OutputEncoding::Utf8);
    QCOMPARE(r.ok, ok);
    // The error text is empty exactly when the write succeeded.
    QCOMPARE(r.error.isEmpty(), ok);
    if (reader >= 0) {
        char got[16] = {};
        // The pipe keeps the bytes after the writer has closed it, because this end is still open.
        // 歌 and its CR LF make five bytes, well within the buffer.
        const ssize_t n = ::read(reader, got, sizeof got);
        ::close(reader);
        // A failed read gives -1, which QByteArray would take as "up to the first NUL"; qMax makes
        // it an empty array.
        QCOMPARE(QByteArray(got, int(qMax<ssize_t>(n, 0))), QByteArray("\xE6\xAD\x8C\r\n"));
    }
    // Whatever was behind the path is still there, as it was: nothing was renamed over it.
    struct stat after;
    QCOMPARE(::lstat(name.constData(), &after), 0);
    QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    // A file renamed over the path would bring its own inode number, even if it were of the same
    // type.
    QCOMPARE(after.st_ino, before.st_ino);
    // Pipes are listed only with QDir::System. A temporary file left behind would show up as a
    // second entry.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{"out.lrc"});
    if (kind == u"null" || kind == u"full") {
        struct stat device;
        // stat follows the path to the device itself, to show that the write did not put a plain
        // file in its place, which could happen when the test runs as root.
        QCOMPARE(::stat(QFile::encodeName(QStringLiteral("/dev/") + kind).constData(), &device), 0);
        QVERIFY(S_ISCHR(device.st_mode));
    }
}

// A broken UTF-16 file can hold half of a surrogate pair; the encoders would write it silently as
// a control character (GB18030) or U+FFFD (UTF-8).
void TstTextFile::halfSurrogatesWrittenAsQuestionMarks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<int>("count");
    QTest::newRow("high alone") << QString(u'a') + QChar(0xD800) + u'b' << QByteArray("a?b") << 1;
    // DC00 has no high half before it and D83D has no low half after it. Each is replaced on its
    // own, so the count is 2.
    QTest::newRow("low alone, high at the end")
        << QString(QChar(0xDC00)) + u'x' + QChar(0xD83D) << QByteArray("?x?") << 2;
    // The emoji is the pair D83D DE00 in UTF-16. Its halves belong together, so it goes out as one
    // four-byte character and nothing is counted.
    QTest::newRow("whole pair kept") << QStringLiteral("😀") << QByteArray("\xF0\x9F\x98\x80") << 0;
}

void TstTextFile::halfSurrogatesWrittenAsQuestionMarks() {
    QFETCH(QString, text);
    QFETCH(QByteArray, utf8);
    QFETCH(int, count);
    // Starts at -1 so that a count which is never set cannot pass for 0.
    qsizetype unencodable = -1;
    QCOMPARE(TextFile::encode(text, TextFile::OutputEncoding::Utf8, &unencodable), utf8);
    QCOMPARE(unencodable, count);
    const QByteArray gb = TextFile::encode(text, TextFile::OutputEncoding::GB18030, &unencodable);
    QCOMPARE(unencodable, count);
    // Counting is enough here because no row's text has a question mark of its own. The byte 3F is
    // also never part of a longer GB18030 sequence, so each one found is a real question mark.
    QCOMPARE(gb.count('?'), count);
}

void TstTextFile::writesCrLfInGb18030AndUtf8() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.lrc"));
    const QStringList lines = {QStringLiteral("[00:01.00]歌词"), QStringLiteral("€ 😀")};

    TextFile::WriteResult r = TextFile::write(path, lines, TextFile::OutputEncoding::GB18030);
    QVERIFY(r.ok);
    QCOMPARE(r.unencodable, 0);
    // 歌词 is B8E8 B4CA in GBK; GB18030 holds € and the emoji as well, so nothing is lost.
    const QByteArray gb = TestSupport::readBytes(path);
    QVERIFY(gb.startsWith(QByteArray("[00:01.00]\xB8\xE8\xB4\xCA\r\n")));
    QVERIFY(gb.endsWith("\r\n"));
    // Read without naming an encoding: detection has to recognise GB18030 from the file's own
    // bytes, or the lines would differ.
    QCOMPARE(TextFile::read(path).lines, lines);

    r = TextFile::write(path, lines, TextFile::OutputEncoding::Utf8);
    QVERIFY(r.ok);
    // All bytes are compared, which also shows that plain Utf8 writes no mark and that nothing of
    // the first write is left.
    QCOMPARE(TestSupport::readBytes(path),
             (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

// The mark comes once, before the first line, however many pieces the text arrives in (more
// than the encoder's buffer holds here), and reading the file back leaves it out.
void TstTextFile::writesUtf8WithOneBom() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.srt"));
    QStringList lines;
    for (int i = 0; i < 5000; ++i)
        lines << QStringLiteral("第%1行").arg(i);
    QVERIFY(TextFile::write(path, lines, TextFile::OutputEncoding::Utf8Bom).ok);
    const QByteArray bytes = TestSupport::readBytes(path);
    // E7 AC AC is 第. The literal is split before the 0 because a hex escape runs on through every
    // hex digit that follows.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF\xE7\xAC\xAC" "0"));
    QCOMPARE(bytes.count("\xEF\xBB\xBF"), 1);
    // Each line is two three-byte characters, its number and CR LF. That is 5000 times 8 bytes
    // plus 18,890 digits, and 3 for the mark: 58,893. A mark repeated before a later piece would
    // add another 3.
    QCOMPARE(bytes.size(), 3 + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8().size());
    QCOMPARE(TextFile::read(path).lines, lines);
    // Encoding in memory adds the mark as well, not only writing to a file.
    QCOMPARE(TextFile::encode(QStringLiteral("a"), TextFile::OutputEncoding::Utf8Bom),
             QByteArray("\xEF\xBB\xBF"
                        "a"));
}

void TstTextFile::parsesOutputEncodingNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("encoding");  // -1: refused
    QTest::newRow("utf-8") << "utf-8" << int(TextFile::OutputEncoding::Utf8);
    QTest::newRow("UTF8") << "UTF8" << int(TextFile::OutputEncoding::Utf8);
    QTest::newRow("utf-8-bom") << "utf-8-bom" << int(TextFile::OutputEncoding::Utf8Bom);
    QTest::newRow("stored UTF-8-BOM") << "UTF-8-BOM" << int(TextFile::OutputEncoding::Utf8Bom);
    QTest::newRow("gbk") << "gbk" << int(TextFile::OutputEncoding::GB18030);
    QTest::newRow("GB18030") << "GB18030" << int(TextFile::OutputEncoding::GB18030);
    // Big5 is accepted as a source encoding but not as an output one, so the two parsers know
    // different names.
    QTest::newRow("big5 is no output") << "big5" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TstTextFile::parsesOutputEncodingNames() {
    QFETCH(QString, name);
    QFETCH(int, encoding);
    TextFile::OutputEncoding got = TextFile::OutputEncoding::GB18030;
    const bool known = TextFile::parseEncodingName(name, &got);
    QCOMPARE(known, encoding >= 0);
    // A refused name has no encoding to turn back into a name, so its row ends here.
    if (!known) return;
    QCOMPARE(int(got), encoding);
    // The stored name reads back as the same choice.
    TextFile::OutputEncoding again = TextFile::OutputEncoding::GB18030;
    // The round trip starts from the value and not from the name typed: gbk has become GB18030 by
    // now, and the name of that has to parse again.
    QVERIFY(TextFile::parseEncodingName(QString::fromLatin1(TextFile::encodingName(got)), &again));
    QCOMPARE(again, got);
}

void TstTextFile::failedWriteKeepsOldFile() {
    QTemporaryDir dir;
    // A name so long that the save's temporary file beside it cannot be created: the write fails
    // before the target is touched, whatever the permissions (root ignores read-only folders).
    const QString path = dir.filePath(QString(250, u'a') + QStringLiteral(".lrc"));
    // 250 letters and ".lrc" make 254 bytes, just under the usual limit of 255 for a name. The
    // file itself can be created, but not a name with two or more characters added.
    TestSupport::writeBytes(path, "old");
    const TextFile::WriteResult r =
        TextFile::write(path, {QStringLiteral("new")}, TextFile::OutputEncoding::Utf8);
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(TestSupport::readBytes(path), QByteArray("old"));
    // The one file is the old one: the failed save must not leave anything beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// The disk fills up (here: the file-size limit is reached, which stops root too) after part of
// the text is written: the half-written file is removed, a file that was there keeps every byte,
// and the caller hears why.
void TstTextFile::writeFailingPartwayLeavesNothingHalfDone_data() {
    QTest::addColumn<QByteArray>("old");  // empty: no file there before
    QTest::newRow("replacing a file") << QByteArray("[00:01.00]old line\r\n[00:02.00]kept\r\n");
    QTest::newRow("new file") << QByteArray();
}

void TstTextFile::writeFailingPartwayLeavesNothingHalfDone() {
    QFETCH(QByteArray, old);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.lrc"));
    if (!old.isEmpty()) TestSupport::writeBytes(path, old);
    // 2000 lines of 60 bytes: 120 kB against a limit of 16 kB, so the write stops a good way in.
    const QStringList lines(2000, QStringLiteral("[00:01.00]") + QString(48, u'x'));
    // Declared outside the block because the checks come after the limit object is gone.
    TextFile::WriteResult r;
    {
        // The block keeps the limit object alive for the write alone. The checks and the test log,
        // which may itself go to a file, come afterwards.
        const FaultPaths::FileSizeLimit limit(16 * 1024);
        QVERIFY(limit.ok());
        r = TextFile::write(path, lines, TextFile::OutputEncoding::Utf8);
    }
    QVERIFY(!r.ok);
    // EFBIG is the system's error for passing the file-size limit. Its text must reach the caller,
    // so that the message names the cause and not just a failed write.
    QVERIFY2(r.error.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(r.error));
    // Hidden and System widen the listing so that a temporary file whose name starts with a dot is
    // found too.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QCOMPARE(left, old.isEmpty() ? QStringList() : QStringList{QStringLiteral("out.lrc")});
    if (!old.isEmpty()) QCOMPARE(TestSupport::readBytes(path), old);
}

void TstTextFile::missingFileIsAnError() {
    // The folder does not exist either. The read has to supply an error text and not just a false
    // result.
    const TextFile::ReadResult r = TextFile::read(QStringLiteral("/nonexistent/file.lrc"));
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
}

// No application object is created, so what is tested here has to work without one.
QTEST_APPLESS_MAIN(TstTextFile)
#include "tst_textfile.moc"
