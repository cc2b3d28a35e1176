#pragma once

// The format tests' base: documents into readers and out of writers, and the checks every format
// repeats (broken sources refused, no more lines than the document holds, a failed write), run
// from each format's own cases.
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <utility>

#include "buildconfig.h"
#include "convert/driver.h"
#include "convert/formats/registry.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"
#include "convert/targettypes.h"
#include "support/testsupport.h"

Q_DECLARE_METATYPE(WriterFn)

namespace FormatTest {

// File text: lines joined by CR LF, each line ended by one; no lines, no bytes.
inline QByteArray crlf(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

// A reset document with no message yet, header kept, 5 s for a last line, written in UTF-8 so
// that expected bytes can be spelled as text.
inline void prepare(SubtitleDocument& doc) {
    doc.reset();
    doc.report.errorMessage.clear();
    doc.report.messages.clear();
    doc.options.keepHeader = true;
    doc.options.lastLineMs = 5000;
    doc.options.outputEncoding = TextFile::OutputEncoding::Utf8;
}

// Every read starts as the driver starts one: the document reset, nothing left from a read before.
inline void startRead(SubtitleDocument& doc) {
    doc.reset();
    doc.report.errorMessage.clear();
    doc.report.messages.clear();
}

// Lines as the driver hands them over once it has prepared a source: no file, no detection.
inline void readLines(SubtitleDocument& doc, ReaderFn reader, const QStringList& lines,
                      const QString& name = QStringLiteral("source.txt")) {
    startRead(doc);
    SourceFile source(name);
    source.setPreparedLines(lines);
    reader(doc, source);
}

// A file read by the reader itself, with encoding detection and every kind of line end.
inline void readFile(SubtitleDocument& doc, ReaderFn reader, const QString& path) {
    startRead(doc);
    SourceFile source(path);
    reader(doc, source);
}

// Bytes read from a scratch file.
inline void readBytes(SubtitleDocument& doc, ReaderFn reader, const QByteArray& bytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.txt"));
    TestSupport::writeBytes(path, bytes);
    readFile(doc, reader, path);
}

// Reads a fixture under tests/data; returns what the reader reported (nothing when it read).
inline QStringList readFixture(SubtitleDocument& doc, ReaderFn reader, const QString& name) {
    readFile(doc, reader, TestSupport::dataPath(name));
    return doc.takeMessages();
}

inline void addLine(SubtitleDocument& doc, TimeCode start, TimeCode end, const QString& text) {
    TimedLine& l = *doc.lines.append();
    l.start = start;
    l.end = end;
    l.text = text;
}

// A line of a format that writes starts only.
inline void addLine(SubtitleDocument& doc, TimeCode start, const QString& text) {
    addLine(doc, start, {}, text);
}

// Runs writer into a fresh file and returns what it wrote.
inline QByteArray written(SubtitleDocument& doc, WriterFn writer) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out"));
    writer(doc, path);
    return TestSupport::readBytes(path);
}

// Writes doc with writer and reads the file back with reader into again.
inline void writeAndReadBack(SubtitleDocument& doc, WriterFn writer, ReaderFn reader,
                             SubtitleDocument& again) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("again"));
    writer(doc, path);
    readFile(again, reader, path);
}

// A fixture under tests/data converted by the driver as a window converts it, to the target of
// that command-line name, in UTF-8. Returns the output's text, empty when the conversion failed.
inline QString convertFixture(const QString& name, const QString& target, const QString& output) {
    SubtitleDocument doc;
    doc.options.targetType = TargetTypes::fromCliName(target);
    doc.options.targetChosen = true;
    OptionInput options;
    options.encoding = TextFile::OutputEncoding::Utf8;
    const ConversionOutcome outcome = runSingleConversion(doc, {TestSupport::dataPath(name), output, options},
                                                          [](const QString&) { return true; });
    if (outcome.result != ConversionResult::Succeeded) return {};
    return QString::fromUtf8(TestSupport::readBytes(output));
}

// A read-failure message as this build words it: the head, the format's own lines, and where to
// send the file only when the build names a support address.
inline QString readFailureText(const QString& format, const QStringList& details = {}) {
    QStringList lines{format + QStringLiteral("源文件格式错误！")};
    lines += details;
    const QString address = QString::fromUtf8(BuildConfig::kSupportEmail);
    if (!address.isEmpty())
        lines << QStringLiteral("如果您确信%1源文件格式正确，").arg(format)
              << QStringLiteral("请将该文件发送给%1。谢谢！").arg(address);
    return lines.join(QStringLiteral("/\\"));
}

// What reading lines comes to: "<n> lines", or what the reader reported when it refused them.
// A reader gets its lines from a file or from the driver, and both must come to the same: when
// they do not, both outcomes are returned.
inline QStringList readOutcome(ReaderFn reader, const QStringList& lines) {
    const auto outcome = [](const SubtitleDocument& doc) {
        return doc.report.readFailed ? doc.report.messages
                                     : QStringList{QStringLiteral("%1 lines").arg(doc.lineCount())};
    };
    SubtitleDocument doc;
    prepare(doc);
    readLines(doc, reader, lines);
    const QStringList handedOver = outcome(doc);
    readBytes(doc, reader, crlf(lines));
    const QStringList fromFile = outcome(doc);
    if (fromFile == handedOver) return fromFile;
    return QStringList{QStringLiteral("handed over:")} + handedOver +
           QStringList{QStringLiteral("from a file:")} + fromFile;
}

// What a writer reports when its target lies in a folder that does not exist (with a one-line
// document); "<not failed>" when it did not set writeFailed.
inline QStringList writeFailureMessages(WriterFn writer) {
    SubtitleDocument doc;
    prepare(doc);
    addLine(doc, {0, 1, 9}, {0, 2, 0}, QStringLiteral("x"));
    QTemporaryDir dir;
    writer(doc, dir.filePath(QStringLiteral("missing/out")));
    return doc.report.writeFailed ? doc.report.messages : QStringList{QStringLiteral("<not failed>")};
}

// One format's cases for the checks every format repeats.
struct Format {
    ReaderFn reader = nullptr;
    // The message every source the reader refuses starts with (the reason follows).
    QString readFailure = {};
    // Sources to refuse, by row name.
    QList<std::pair<const char*, QStringList>> broken = {};
    // A long source: lead, then entry(0), entry(1), ..., each entry one line of the document.
    QStringList lead = {};
    std::function<QStringList(int)> entry = {};
    // Entries after the last that only end it (SMI's closing SYNC).
    int closingEntries = 0;
    // Every writer of the format, by row name, and what each reports when the disk fails it.
    QList<std::pair<const char*, WriterFn>> writers = {};
    QString writeFailure = {};
};

// The base class of a format's test: runs the shared checks on the format's cases before the
// format's own test functions.
class FormatTestBase : public QObject {
    Q_OBJECT

  protected:
    explicit FormatTestBase(Format format) : m_format(std::move(format)) {}

  private Q_SLOTS:
    void refusesBrokenInput_data() {
        QTest::addColumn<QStringList>("lines");
        for (const auto& [name, lines] : m_format.broken)
            QTest::addRow("%s", name) << lines;
    }
    // The format's message, then on a line of its own what was wrong (and where, when one line
    // was): "第 3 行：时间标签“[00:6x.00]”无法识别", or a reason about the whole file.
    void refusesBrokenInput() {
        QFETCH(QStringList, lines);
        const QStringList outcome = readOutcome(m_format.reader, lines);
        QVERIFY2(outcome.size() == 1, qPrintable(outcome.join(u'\n')));
        const QString head = m_format.readFailure + QStringLiteral("/\\");
        QVERIFY2(outcome[0].startsWith(head), qPrintable(outcome[0]));
        const QString reason = outcome[0].mid(head.size());
        QVERIFY2(!reason.isEmpty() && !reason.contains(QStringLiteral("/\\")), qPrintable(reason));
    }

    void refusesMoreLinesThanTheDocumentHolds() {
        QStringList lines = m_format.lead;
        for (int i = 0; i < SubtitleDocument::kMaxLines + m_format.closingEntries; ++i)
            lines += m_format.entry(i);
        QCOMPARE(readOutcome(m_format.reader, lines),
                 QStringList{QStringLiteral("%1 lines").arg(SubtitleDocument::kMaxLines)});
        // Too many lines is no damage: the user is told the limit, not that the file is broken.
        lines += m_format.entry(SubtitleDocument::kMaxLines + m_format.closingEntries);
        QCOMPARE(readOutcome(m_format.reader, lines), QStringList{LineStore::tooManyLinesMessage()});
    }

    void failedWriteReportsDiskError_data() {
        QTest::addColumn<WriterFn>("writer");
        for (const auto& [name, writer] : m_format.writers)
            QTest::addRow("%s", name) << writer;
    }
    void failedWriteReportsDiskError() {
        QFETCH(WriterFn, writer);
        QCOMPARE(writeFailureMessages(writer), QStringList{m_format.writeFailure});
    }

  private:
    Format m_format;
};

}  // namespace FormatTest
