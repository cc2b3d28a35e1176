// What a reader says when it refuses a file: the format's message, then the line it stopped at
// and what was wrong there (or what the whole file lacks), for every format and every broken
// file kept among the test data.
#include <QDirIterator>
#include <QTest>

#include "convert/formats/krc.h"
#include "convert/formats/ksc.h"
#include "convert/formats/lrc.h"
#include "convert/formats/qly.h"
#include "convert/formats/registry.h"
#include "convert/formats/smi.h"
#include "convert/formats/snc.h"
#include "convert/formats/srt.h"
#include "convert/formats/ssa.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"
#include "support/testsupport.h"

namespace {

// An empty result means the reader did not refuse the file. Messages from a successful read are
// left out, and several messages of a failed one are joined with a bar.
QString readFailure(ReaderFn reader, const QString& path) {
    SubtitleDocument doc;
    doc.reset();
    SourceFile source(path);
    reader(doc, source);
    return doc.report.readFailed ? doc.report.messages.join(u'|') : QString();
}

// The part after the format's own text: what the user learns about this file.
QString tail(const QString& message) {
    // Index -1 picks the piece after the last separator. A message without a separator comes back
    // whole, which is why the fixture test below also checks that the format's own text is not in
    // the result.
    return message.section(QStringLiteral("/\\"), -1);
}

}  // namespace

class TstReadFailures : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void namesTheLineAndTheReason_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QByteArray twelve;
        for (int i = 0; i < 11; ++i)
            twelve += "[00:" + QByteArray::number(10 + i) + ".00]line\r\n";
        QTest::newRow("lrc, a bad tag on line 12") << "a.lrc" << twelve + "[00:00:01:02]oops\r\n"
                                                   << "第 12 行：时间标签“[00:00:01:02]”无法识别";
        QTest::newRow("lrc, lone LF lines count as lines")
            << "b.lrc" << QByteArray("[00:01.00]a\n[00:02.00]b\n[00:0") << "第 3 行：标签“[00:0”缺少“]”";
        QTest::newRow("lrc, nothing timed")
            << "c.lrc" << QByteArray("[ti:歌]\r\n") << "文件中没有带时间标签的歌词行";
        QTest::newRow("srt, a bad time line")
            << "d.srt"
            << QByteArray(
                   "1\r\n00:00:01,000 --> 00:00:02,000\r\na\r\n\r\n2\r\n00:00:01,5000 --> "
                   "00:00:04,000\r\nb\r\n")
            << "第 6 行：时间行“00:00:01,5000 --> 00:00:04,000”无法识别";
        // The start has no hundredths while the end has them, so the message must blame the start
        // field and quote it alone.
        QTest::newRow("ssa, a bad start")
            << "e.ssa"
            << QByteArray(
                   "[Script Info]\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, "
                   "MarginV, Effect, Text\r\nDialogue: 0,0:00:01,0:00:02.00,Default,,0,0,0,,a\r\n")
            << "第 4 行：开始时间“0:00:01”无法识别";
        QTest::newRow("ksc, a bad end")
            << "f.ksc"
            << QByteArray("karaoke.add := 1;\r\nkaraoke.add('00:01.000', '01:04', 'a', '1000');\r\n")
            << "第 2 行：结束时间“01:04”无法识别";
        // The literal is split after \xA9 because a hex escape takes in as many hex digits as
        // follow it. Joined up, the zeros of the time would become part of the escape.
        QTest::newRow("snc, a time line without its text") << "g.snc"
                                                           << QByteArray(
                                                                  "\xE2\x91\xA9"
                                                                  "00000100\xE2\x91\xAB\r\n")
                                                           << "第 1 行：时间行之后缺少歌词行";
        QTest::newRow("krc, a bad time")
            << "h.krc" << QByteArray("<song>\r\n<line begin=\"01:02\">a</line>\r\n")
            << "第 2 行：时间“01:02”无法识别";
        // What is wrong here is missing from the whole file, so the reason carries no line number.
        QTest::newRow("smi, no SYNC")
            << "i.smi" << QByteArray("<SAMI><BODY></BODY></SAMI>\r\n") << "文件中没有 <SYNC Start=…> 标签";
        // The unclosed tag is 68 characters long. Only its beginning is quoted, with an ellipsis
        // in place of the rest.
        QTest::newRow("a long piece is cut short") << "j.lrc" << QByteArray("[00:01.0") + QByteArray(60, 'x')
                                                   << "第 1 行：标签“[00:01.0xxxxxxxxxxxxxxxxxxxxxx…”缺少“]”";
    }
    void namesTheLineAndTheReason() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // The row's file name keeps its suffix on disk, since readerForSource() is given nothing
        // but the path.
        const QString path = dir.filePath(name);
        TestSupport::writeBytes(path, bytes);
        const ReaderFn reader = readerForSource(path);
        // A null reader has to end the test here, because readFailure() calls it without looking.
        QVERIFY(reader);
        const QString message = readFailure(reader, path);
        QVERIFY2(message.contains(QStringLiteral("源文件格式错误！")), qPrintable(name + u' ' + message));
        QCOMPARE(tail(message), reason);
    }

    // Every file of the test data that its reader refuses says where and why.
    void everyBrokenFixtureSaysWhy() {
        int refused = 0;
        QDirIterator it(TestSupport::dataPath(QStringLiteral("")), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Lower case lets a file named .LRC match the list below.
            const QString suffix = QFileInfo(path).suffix().toLower();
            static const QStringList kOriginal{"lrc",  "srt", "utf", "ssa", "ass", "smi",
                                               "sami", "ksc", "krc", "qly", "snc"};
            if (!kOriginal.contains(suffix)) continue;
            const ReaderFn reader = readerForSource(path);
            if (!reader) continue;
            const QString message = readFailure(reader, path);
            // Two kinds of file are passed over: those the reader accepts, and those whose failure
            // message lacks the format error text.
            if (message.isEmpty() || !message.contains(QStringLiteral("源文件格式错误！"))) continue;
            ++refused;
            const QString why = tail(message);
            // If no reason was added at the end, tail() returns the format error itself or the
            // closing sentence with its thanks. Either one, or an empty tail, means the user isn't
            // told what was wrong.
            QVERIFY2(!why.contains(QStringLiteral("源文件格式错误！")) &&
                         !why.contains(QStringLiteral("谢谢")) && !why.isEmpty(),
                     qPrintable(path + QStringLiteral(": ") + message));
        }
        // Without this count the test would also pass when the data folder is empty or no file in
        // it is refused.
        QVERIFY2(refused > 0, "no broken fixture found");
    }
};

QTEST_MAIN(TstReadFailures)
#include "tst_readfailures.moc"
