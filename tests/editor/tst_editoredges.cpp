/*
 * Edits the start, end or whole of one timed line and checks that its syllables follow. A
 * three-syllable line goes into an EditorSession, applyEdit turns a table row into the matching
 * session call, and the result is compared as text, as the row two lyric formats write for it, and
 * after a single undo. The other two tests cover a half-tapped line, whose missing times must stay
 * missing, and a move that would go below zero.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "convert/formattable.h"
#include "editor/editorfiles.h"
#include "editor/editorsession.h"

using namespace Editor;

namespace {

// 夜 and 风 back to back, a gap, then 吹 to the line's end.
Line tappedLine() {
    // The third number of a syllable is its length: 风 ends at 10500 + 500 = 11000, so 200 ms stay
    // empty before 吹 at 11200, which ends at 11200 + 800 = 12000, exactly the line's end. The
    // expected strings below depend on these numbers.
    Line l = makeLine(10000, 12000, QStringLiteral("夜风吹"));
    l.syllables = {{QStringLiteral("夜"), 10000, 500},
                   {QStringLiteral("风"), 10500, 500},
                   {QStringLiteral("吹"), 11200, 800}};
    return l;
}

// Writes each syllable as "text start-end". A missing time prints as -1, so a syllable with a
// start but no end reads "风 10800--1" and one without either reads "吹 -1--1".
QString syllablesText(const Line& l) {
    QStringList out;
    for (const Syllable& s : l.syllables)
        out << QStringLiteral("%1 %2-%3").arg(s.text).arg(s.startMs).arg(endOf(s));
    return out.join(QStringLiteral(", "));
}

enum class Edit {
    TypedStart,
    TypedEnd,
    MarkStart,
    MarkEnd,
    NudgeStart,
    NudgeEnd,
    DragStart,
    DragEnd,
    MoveLine
};

// For the typed, marked and dragged edits ms is the new time; for the nudges and the line move it
// is a signed step. Only setStart and setEnd name row 0, so the other calls rely on the first row
// being the current one after setLines.
Step applyEdit(EditorSession& s, Edit e, qint64 ms) {
    switch (e) {
        case Edit::TypedStart:
            return s.setStart(0, ms);
        case Edit::TypedEnd:
            return s.setEnd(0, ms);
        case Edit::MarkStart:
            return s.markStart(ms / 1000.0);
        case Edit::MarkEnd:
            return s.markEnd(ms / 1000.0);
        case Edit::NudgeStart:
            return s.nudgeStart(ms);
        case Edit::NudgeEnd:
            return s.nudgeEnd(ms);
        case Edit::MoveLine:
            return s.nudgeLine(ms);
        case Edit::DragStart:
        case Edit::DragEnd: {
            // A drag goes in through handle(), which takes seconds and answers with its own step
            // type, so only the refused flag is carried over into the Step the caller expects.
            Timing::Input in;
            in.action = e == Edit::DragStart ? Timing::Action::DragStart : Timing::Action::DragEnd;
            in.seconds = ms / 1000.0;
            Step out;
            out.refused = s.handle(in).refused;
            return out;
        }
    }
    // Reached only by a value outside the enum; the refusal then fails the caller's check.
    return Step::refusal();
}

// The line of a saved file that holds the lyric.
QString savedLine(const Line& l, const char* format, const QString& path) {
    QString error;
    // A failure comes back as text in place of the row, so the caller's comparison prints the
    // reason beside the row it expected.
    if (!saveFile({l}, path, Formats::targetTypeOf(QLatin1String(format)), TextFile::OutputEncoding::Utf8,
                  &error))
        return QStringLiteral("not saved: ") + error;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("not readable");
    // Header rows lack the lyric, so the first row holding 夜 is the one wanted; trimming drops a
    // carriage return left by the split at line feeds.
    for (const QString& row : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (row.contains(QStringLiteral("夜"))) return row.trimmed();
    return {};
}

}  // namespace

// Needed for Edit to be a column type in the test table. It has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class TstEditorEdges : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void syllablesFollowTheEdges_data();
    void syllablesFollowTheEdges();
    void untappedSyllablesStayUntapped();
    void lineMoveHeldAtZero();
};

// The two saved rows show the gap differently. The elrc row gives 风 an end stamp of its own,
// <00:11.00>, before the next start <00:11.20>. The ksc row has only lengths, each running to the
// next syllable's start, so 风 counts 11200 - 10500 = 700 there, not 500.
void TstEditorEdges::syllablesFollowTheEdges_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<qint64>("ms");  // the new time, or the step of a nudge
    QTest::addColumn<QString>("syllables");
    QTest::addColumn<QString>("elrc");
    QTest::addColumn<QString>("ksc");

    QTest::newRow("typed start later: the first syllable is shorter")
        << Edit::TypedStart << qint64(10200) << "夜 10200-10500, 风 10500-11000, 吹 11200-12000"
        << "[00:10.20]<00:10.20>夜<00:10.50>风<00:11.00><00:11.20>吹<00:12.00>"
        << "karaoke.add('000:10.200', '000:12.000', '夜风吹', '300,700,800');";
    // 10700 lies past the end of 夜 at 10500, so both its edges land on 10700 and its length is 0.
    // 风 loses its first 200 ms but keeps its end, which makes its ksc length 11200 - 10700 = 500.
    QTest::newRow("typed start past the first syllable squeezes it")
        << Edit::TypedStart << qint64(10700) << "夜 10700-10700, 风 10700-11000, 吹 11200-12000"
        << "[00:10.70]<00:10.70>夜<00:10.70>风<00:11.00><00:11.20>吹<00:12.00>"
        << "karaoke.add('000:10.700', '000:12.000', '夜风吹', '0,500,800');";
    QTest::newRow("typed start earlier: the first syllable is longer")
        << Edit::TypedStart << qint64(9500) << "夜 9500-10500, 风 10500-11000, 吹 11200-12000"
        << "[00:09.50]<00:09.50>夜<00:10.50>风<00:11.00><00:11.20>吹<00:12.00>"
        << "karaoke.add('000:09.500', '000:12.000', '夜风吹', '1000,700,800');";
    // 12500 is later than the old end of the line, so every syllable collapses onto the new start.
    // They stay in the line with length 0, and without a gap the elrc row needs no extra stamp.
    QTest::newRow("typed start past every syllable loses none")
        << Edit::TypedStart << qint64(12500) << "夜 12500-12500, 风 12500-12500, 吹 12500-12500"
        << "[00:12.50]<00:12.50>夜<00:12.50>风<00:12.50>吹<00:12.50>"
        << "karaoke.add('000:12.500', '000:12.500', '夜风吹', '0,0,0');";
    // The new end falls in the gap before 吹, so 吹 is pulled back from 11200 to 11100 with length
    // 0. The ksc length of 风 shrinks with it: 11100 - 10500 = 600.
    QTest::newRow("typed end earlier squeezes the syllable after it")
        << Edit::TypedEnd << qint64(11100) << "夜 10000-10500, 风 10500-11000, 吹 11100-11100"
        << "[00:10.00]<00:10.00>夜<00:10.50>风<00:11.00><00:11.10>吹<00:11.10>"
        << "karaoke.add('000:10.000', '000:11.100', '夜风吹', '500,600,0');";
    QTest::newRow("typed end in the last syllable shortens it")
        << Edit::TypedEnd << qint64(11700) << "夜 10000-10500, 风 10500-11000, 吹 11200-11700"
        << "[00:10.00]<00:10.00>夜<00:10.50>风<00:11.00><00:11.20>吹<00:11.70>"
        << "karaoke.add('000:10.000', '000:11.700', '夜风吹', '500,700,500');";
    QTest::newRow("typed end later: the last syllable is longer")
        << Edit::TypedEnd << qint64(12600) << "夜 10000-10500, 风 10500-11000, 吹 11200-12600"
        << "[00:10.00]<00:10.00>夜<00:10.50>风<00:11.00><00:11.20>吹<00:12.60>"
        << "karaoke.add('000:10.000', '000:12.600', '夜风吹', '500,700,1400');";
    QTest::newRow("F9 re-mark") << Edit::MarkStart << qint64(10100)
                                << "夜 10100-10500, 风 10500-11000, 吹 11200-12000"
                                << "[00:10.10]<00:10.10>夜<00:10.50>风<00:11.00><00:11.20>吹<00:12.00>"
                                << "karaoke.add('000:10.100', '000:12.000', '夜风吹', '400,700,800');";
    QTest::newRow("F10 re-mark") << Edit::MarkEnd << qint64(11800)
                                 << "夜 10000-10500, 风 10500-11000, 吹 11200-11800"
                                 << "[00:10.00]<00:10.00>夜<00:10.50>风<00:11.00><00:11.20>吹<00:11.80>"
                                 << "karaoke.add('000:10.000', '000:11.800', '夜风吹', '500,700,600');";
    // The number is a step here: 10000 - 100 gives a start of 9900, and 夜 grows to 600 while its
    // end stays at 10500.
    QTest::newRow("start nudged earlier")
        << Edit::NudgeStart << qint64(-100) << "夜 9900-10500, 风 10500-11000, 吹 11200-12000"
        << "[00:09.90]<00:09.90>夜<00:10.50>风<00:11.00><00:11.20>吹<00:12.00>"
        << "karaoke.add('000:09.900', '000:12.000', '夜风吹', '600,700,800');";
    QTest::newRow("end nudged later")
        << Edit::NudgeEnd << qint64(500) << "夜 10000-10500, 风 10500-11000, 吹 11200-12500"
        << "[00:10.00]<00:10.00>夜<00:10.50>风<00:11.00><00:11.20>吹<00:12.50>"
        << "karaoke.add('000:10.000', '000:12.500', '夜风吹', '500,700,1300');";
    QTest::newRow("start dragged on the strip")
        << Edit::DragStart << qint64(10300) << "夜 10300-10500, 风 10500-11000, 吹 11200-12000"
        << "[00:10.30]<00:10.30>夜<00:10.50>风<00:11.00><00:11.20>吹<00:12.00>"
        << "karaoke.add('000:10.300', '000:12.000', '夜风吹', '200,700,800');";
    QTest::newRow("end dragged on the strip")
        << Edit::DragEnd << qint64(11500) << "夜 10000-10500, 风 10500-11000, 吹 11200-11500"
        << "[00:10.00]<00:10.00>夜<00:10.50>风<00:11.00><00:11.20>吹<00:11.50>"
        << "karaoke.add('000:10.000', '000:11.500', '夜风吹', '500,700,300');";
    // A move shifts every time by the same step, so the gap and all three ksc lengths stay as they
    // were; only the two line times differ.
    QTest::newRow("whole line later")
        << Edit::MoveLine << qint64(500) << "夜 10500-11000, 风 11000-11500, 吹 11700-12500"
        << "[00:10.50]<00:10.50>夜<00:11.00>风<00:11.50><00:11.70>吹<00:12.50>"
        << "karaoke.add('000:10.500', '000:12.500', '夜风吹', '500,700,800');";
    QTest::newRow("whole line earlier")
        << Edit::MoveLine << qint64(-1000) << "夜 9000-9500, 风 9500-10000, 吹 10200-11000"
        << "[00:09.00]<00:09.00>夜<00:09.50>风<00:10.00><00:10.20>吹<00:11.00>"
        << "karaoke.add('000:09.000', '000:11.000', '夜风吹', '500,700,800');";
}

void TstEditorEdges::syllablesFollowTheEdges() {
    QFETCH(Edit, edit);
    QFETCH(qint64, ms);
    QFETCH(QString, syllables);
    QFETCH(QString, elrc);
    QFETCH(QString, ksc);
    EditorSession s;
    // Until the media is ready the session refuses marks, which would fail the F9 and F10 rows.
    s.mediaReady(600);
    s.setLines({tappedLine()});
    QVERIFY(!applyEdit(s, edit, ms).refused);
    const Line& l = s.lines()[0];
    QCOMPARE(syllablesText(l), syllables);
    // Nothing of the line is outside its edges once they are set.
    QCOMPARE(l.syllables.front().startMs, startMs(l));
    // A start typed past the end can leave the line's end before its start. The syllables then sit
    // at the start, so the end is compared only when the two are in order.
    if (endMs(l) >= startMs(l)) QCOMPARE(endOf(l.syllables.back()), endMs(l));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(savedLine(l, "elrc", dir.filePath(QStringLiteral("a.lrc"))), elrc);
    QCOMPARE(savedLine(l, "ksc", dir.filePath(QStringLiteral("a.ksc"))), ksc);

    // One undo step gives the line back as it was, syllables and all.
    QCOMPARE(s.historyDone(), 1);
    s.undo();
    // Compares the whole line, so a text, edge or syllable time that undo failed to restore would
    // show here.
    QCOMPARE(s.lines()[0], tappedLine());
}

void TstEditorEdges::untappedSyllablesStayUntapped() {
    // Half tapped: 夜 timed, 风 being sung, 吹 not yet.
    Line l = makeLine(10000, 12000, QStringLiteral("夜风吹"));
    // A length of -1 marks a syllable that has begun but not ended; untimedSyllable gives one with
    // neither start nor end.
    l.syllables = {{QStringLiteral("夜"), 10000, 500},
                   {QStringLiteral("风"), 10500, -1},
                   untimedSyllable(QStringLiteral("吹"))};
    EditorSession s;
    s.mediaReady(600);
    s.setLines({l});
    // The start passes the end of 夜 at 10500, so 夜 is squeezed to 10800-10800 and the start of 风
    // is lifted to 10800. 风 must not gain an end, nor 吹 a time.
    s.setStart(0, 10800);
    QCOMPARE(syllablesText(s.lines()[0]), QStringLiteral("夜 10800-10800, 风 10800--1, 吹 -1--1"));
    // A later end stretches the last syllable of a fully tapped line, but here the last timed one
    // is still open, so nothing changes.
    s.setEnd(0, 13000);
    QCOMPARE(syllablesText(s.lines()[0]), QStringLiteral("夜 10800-10800, 风 10800--1, 吹 -1--1"));
    // Only real times are shifted: 10800 + 200 = 11000, while -1 stays -1 and does not become 199.
    s.nudgeLine(200);
    QCOMPARE(syllablesText(s.lines()[0]), QStringLiteral("夜 11000-11000, 风 11000--1, 吹 -1--1"));
}

void TstEditorEdges::lineMoveHeldAtZero() {
    EditorSession s;
    s.setLines({tappedLine()});
    // The line starts at 10000, so only 10000 of the 60000 ms are taken. Cutting the step once for
    // the whole line, not each time separately, keeps the length of 2000 and the gap.
    s.nudgeLine(-60000);
    const Line& l = s.lines()[0];
    QCOMPARE(startMs(l), 0);
    QCOMPARE(endMs(l), 2000);
    QCOMPARE(syllablesText(l), QStringLiteral("夜 0-500, 风 500-1000, 吹 1200-2000"));
    // At 0 no part of an earlier step can be taken, so the move is refused and not accepted as an
    // empty change.
    QVERIFY(s.nudgeLine(-500).refused);
}

QTEST_GUILESS_MAIN(TstEditorEdges)
#include "tst_editoredges.moc"
