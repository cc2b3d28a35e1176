// Inline styles between SRT tags and SSA override blocks, both ways.
#include <QTest>

#include "convert/markup.h"

// Qt Test runs a slot once for every row of the table slot that bears its name plus _data, and
// QFETCH reads the columns by name. A column's name and type therefore have to agree in both
// places.
class TstMarkup : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void srtToSsa_data() {
        QTest::addColumn<QString>("srt");
        QTest::addColumn<QString>("ssa");
        QTest::newRow("italic") << "<i>斜体</i>"
                                << "{\\i1}斜体{\\i0}";
        QTest::newRow("bold underline strike, any case") << "<B>b</B> <u>u</u> <s>s</s>"
                                                         << "{\\b1}b{\\b0} {\\u1}u{\\u0} {\\s1}s{\\s0}";
        // The three byte pairs swap ends, so FF 80 00 is written as 00 80 FF. The closing tag
        // turns into a bare \c, which names no colour.
        QTest::newRow("colour as RRGGBB becomes BBGGRR") << "<font color=\"#FF8000\">橙</font>色"
                                                         << "{\\c&H0080FF&}橙{\\c}色";
        // Short hex doubles its digits before the swap: f00 is FF0000, written 0000FF. Yellow is
        // FFFF00, hence 00FFFF.
        QTest::newRow("short hex, no quotes, a name")
            << "<font color=#f00>r</font><font color='yellow'>y</font>"
            << "{\\c&H0000FF&}r{\\c}{\\c&H00FFFF&}y{\\c}";
        // A bare \c at the inner closing tag would lose the outer blue as well. The outer colour
        // is written again there, and the bare \c waits for the last closing tag.
        QTest::newRow("nested fonts go back to the outer colour")
            << "<font color=\"#0000FF\">a<font color=\"#00FF00\">b</font>c</font>"
            << "{\\c&HFF0000&}a{\\c&H00FF00&}b{\\c&HFF0000&}c{\\c}";
        // The closing tag has to stay silent too, so a font that set no colour must still be
        // matched with its own end.
        QTest::newRow("font without a colour writes nothing") << "<font face=\"Arial\">a</font>"
                                                              << "a";
        QTest::newRow("other tags and brackets stay") << "a < b <br> <3 <ruby>"
                                                      << "a < b <br> <3 <ruby>";
        QTest::newRow("a blank after < is text") << "a < b > c < /i>"
                                                 << "a < b > c < /i>";
        QTest::newRow("break kept") << "<i>one\\ntwo</i>"
                                    << "{\\i1}one\\ntwo{\\i0}";
    }
    void srtToSsa() {
        QFETCH(QString, srt);
        QFETCH(QString, ssa);
        QCOMPARE(Markup::srtToSsa(srt), ssa);
    }

    void ssaToSrt_data() {
        QTest::addColumn<QString>("ssa");
        QTest::addColumn<QString>("srt");
        QTest::newRow("italic") << "{\\i1}斜体{\\i0}"
                                << "<i>斜体</i>";
        // Bold opened first, so it is the outer tag. To end it at \b0 while italic goes on, both
        // tags are closed and italic is opened again before the y.
        QTest::newRow("several in one block, others dropped") << "{\\pos(10,20)\\b1\\fs30\\i1}x{\\b0}y"
                                                              << "<b><i>x</i></b><i>y</i>";
        QTest::newRow("left open: closed at the end") << "{\\u1}under"
                                                      << "<u>under</u>";
        // \b takes a font weight as well as 0 or 1: 700 counts as bold, 400 as normal.
        QTest::newRow("weight as bold") << "{\\b700}w{\\b400}n"
                                        << "<b>w</b>n";
        // Of the eight digits the leading 00 is the alpha and is dropped. The remaining 0080FF
        // swaps back to FF8000.
        QTest::newRow("colour with alpha, reset by \\c") << "{\\c&H000080FF&}o{\\c}n"
                                                         << "<font color=\"#FF8000\">o</font>n";
        // \1c means the same as \c. The second colour replaces the first, so the open font is
        // closed before the next one starts instead of nesting inside it.
        QTest::newRow("1c and a second colour")
            << "{\\1c&HFF0000&}b{\\1c&H0000FF&}r"
            << "<font color=\"#0000FF\">b</font><font color=\"#FF0000\">r</font>";
        QTest::newRow("\\r closes everything") << "{\\i1\\b1}a{\\r}b"
                                               << "<i><b>a</b></i>b";
        // These names begin like \c, \s and \b, so matching a style by its first letter alone
        // would turn them into colour, strike and bold.
        QTest::newRow("clip and shadow are no styles") << "{\\clip(0,0,5,5)\\shad2\\blur1\\be1}t"
                                                       << "t";
        QTest::newRow("animated style sets nothing") << "{\\t(0,500,\\i1)}t"
                                                     << "t";
        // Between \p1 and \p0 the text is made of drawing commands, not words, and must not reach
        // the subtitle.
        QTest::newRow("drawing stays out") << "a{\\p1}m 0 0 l 100 0 100 100{\\p0}b"
                                           << "ab";
        QTest::newRow("breaks") << "One\\NTwo\\nThree"
                                << "One\\nTwo\\nThree";
        QTest::newRow("unclosed block drops the rest") << "ok{\\i1"
                                                       << "ok";
        // The first closing brace ends the block, whatever was opened inside it. That removes
        // {a{b} and leaves the second brace as text.
        QTest::newRow("blocks do not nest") << "{a{b}c}"
                                            << "c}";
    }
    void ssaToSrt() {
        QFETCH(QString, ssa);
        QFETCH(QString, srt);
        QCOMPARE(Markup::ssaToSrt(ssa), srt);
    }

    // What ssaToSrt() adds, withoutTags() takes away: the plain text of a line is known again.
    void tagsComeOff_data() {
        QTest::addColumn<QString>("ssa");
        QTest::addColumn<QString>("plain");
        QTest::newRow("styles") << "{\\i1}a{\\b1}b{\\c&HFF&}c"
                                << "abc";
        // ssaToSrt() leaves a typed tag as it is, and withoutTags() can't tell it from one that
        // the conversion wrote.
        QTest::newRow("literal tag text also comes off") << "x<i>y"
                                                         << "xy";
        QTest::newRow("nothing") << "plain"
                                 << "plain";
    }
    void tagsComeOff() {
        QFETCH(QString, ssa);
        QFETCH(QString, plain);
        QCOMPARE(Markup::withoutTags(Markup::ssaToSrt(ssa)), plain);
    }
};

QTEST_GUILESS_MAIN(TstMarkup)
#include "tst_markup.moc"
