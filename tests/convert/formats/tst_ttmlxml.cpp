// The TTML reader's XML scanner against QXmlStreamReader: whatever the scanner takes as
// well-formed it must read token for token as Qt does, and it must take the usual shapes of
// lyric files (so that they do not all fall back to the slow reader).
#include <QFile>
#include <QTest>
#include <QXmlStreamReader>

#include "convert/formats/ttmlxml.h"
#include "support/testsupport.h"

namespace {

// Both overloads of attributesOf walk this list in this order, so the order of the attributes in
// the source does not affect the comparison. The names are local ones, without a prefix; an
// attribute not listed here, such as xmlns, is left out of both readings.
const char16_t* const kAttributes[] = {u"begin", u"end",   u"role",  u"key",
                                       u"for",   u"agent", u"value", u"lang"};

// A null value is taken as an absent attribute, while an empty one still prints, as "key=", so a
// present but empty attribute counts when the two readings are compared.
QString attributesOf(const TtmlXml& x) {
    QStringList s;
    for (const char16_t* a : kAttributes)
        if (const QString v = x.attribute(a); !v.isNull()) s << QString::fromUtf16(a) + u'=' + v;
    return s.join(u' ');
}

QString attributesOf(const QXmlStreamReader& x) {
    QStringList s;
    for (const char16_t* a : kAttributes)
        for (const QXmlStreamAttribute& at : x.attributes()) {
            const QStringView q = at.qualifiedName();
            const qsizetype colon = q.indexOf(u':');
            // The scanner is asked by local name, so Qt's name is cut after its first colon:
            // "ttm:agent" has the colon at 3 and gives "agent", while "begin" has none and is
            // compared whole.
            if ((colon < 0 ? q : q.mid(colon + 1)) == QStringView(a)) {
                s << QString::fromUtf16(a) + u'=' + at.value().toString();
                // One entry per listed name: if two prefixes share a local name, the first in
                // source order is the one printed.
                break;
            }
        }
    return s.join(u' ');
}

// The tokens inside the root element, one per entry; "error" last when the XML is refused.
QStringList scanned(const QString& text) {
    TtmlXml x(text);
    QStringList out;
    while (!x.atEnd()) {
        switch (x.readNext()) {
            case TtmlXml::StartElement:
                // byQt builds its entries with the same expressions, which is what makes the two
                // lists comparable. The blank after the name stays even without attributes, so
                // <br/> gives "<br >" and then "</br>".
                out << u'<' + x.qualifiedName().toString() + u' ' + attributesOf(x) + u'>';
                break;
            case TtmlXml::EndElement:
                out << QStringLiteral("</") + x.qualifiedName().toString() + u'>';
                break;
            case TtmlXml::Characters:
                // The quotes mark where one text token ends. Text split in two where Qt reports it
                // whole would be a mismatch, even though the joined characters are the same.
                out << u'"' + x.text().toString() + u'"';
                break;
            case TtmlXml::Error:
                out << QStringLiteral("error");
                break;
            case TtmlXml::EndDocument:
            case TtmlXml::Other:
                break;
        }
    }
    return out;
}

QStringList byQt(const QString& text) {
    QXmlStreamReader x(text);
    // With namespace processing on, Qt refuses a prefix that was not declared and keeps the xmlns
    // declarations apart from the attributes. Off, it hands out names as they are written.
    x.setNamespaceProcessing(false);
    QStringList out;
    // Counts the open elements, so that text reported while none is open, such as a line break
    // after the root, is dropped; the list holds only what lies inside the root.
    int depth = 0;
    while (!x.atEnd()) {
        switch (x.readNext()) {
            case QXmlStreamReader::StartElement:
                ++depth;
                out << u'<' + x.qualifiedName().toString() + u' ' + attributesOf(x) + u'>';
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                out << QStringLiteral("</") + x.qualifiedName().toString() + u'>';
                break;
            case QXmlStreamReader::Characters:
                if (depth > 0) out << u'"' + x.text().toString() + u'"';
                break;
            default:
                break;
        }
    }
    // atEnd() also turns true on an error, so the loop simply stops there and the refusal has to
    // be asked for afterwards. It goes last, as in the scanner's list.
    if (x.hasError()) out << QStringLiteral("error");
    return out;
}

// Either the scanner refuses the text (and Qt's reading stands), or both read it alike.
void checkAgainstQt(const QString& text, const char* what) {
    const QStringList mine = scanned(text);
    // Only a refusal by the scanner ends the check here. Where the scanner accepts what Qt
    // refuses, Qt's list ends in "error", the lists differ and the test fails. The isEmpty() test
    // guards last().
    if (!mine.isEmpty() && mine.last() == u"error") return;
    const QStringList qt = byQt(text);
    if (mine != qt)
        QFAIL(qPrintable(QStringLiteral("%1\n%2\nscanner: %3\nQt:      %4")
                             .arg(QString::fromLatin1(what), text, mine.join(u' '), qt.join(u' '))));
}

}  // namespace

class TestTtmlXml : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void readsAsQtDoes_data() {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("fast");  // the scanner must take it
        QTest::newRow("declaration, namespaces, attributes in both quotes")
            << R"(<?xml version="1.0" encoding="utf-8"?><tt xmlns="x" xmlns:ttm='y'>)"
               R"(<p begin="1.5" ttm:agent='v1'>a</p></tt>)"
            << true;
        QTest::newRow("entities and character references")
            << R"(<tt><p>&lt;a&gt; &amp; &quot;&apos; &#20320;&#x597D;&#x1F600;</p></tt>)" << true;
        // By the XML rules a literal tab or line break in an attribute value becomes a space,
        // while one given as &#10; stays a line feed.
        QTest::newRow("references in attributes, spaces in them normalised")
            << "<tt><p key=\"a&amp;b&#10;c\td\nx\">z</p></tt>" << true;
        // References are not resolved inside CDATA, so &amp; stays five characters there.
        QTest::newRow("CDATA is text of its own") << "<tt><p>a<![CDATA[<b>&amp;]]>c</p></tt>" << true;
        QTest::newRow("comments and instructions between texts")
            << "<tt><!-- note --><p>a<!--x-->b<?pi data?>c</p></tt>" << true;
        QTest::newRow("empty elements and spaces inside tags")
            << "<tt ><p begin = \"1\" ><br/><br /><span\nend='2'/></p ></tt>" << true;
        QTest::newRow("indentation and a space between spans")
            << "<tt>\n  <p>\n    <span begin=\"1\">a</span> <span begin=\"2\">b</span>\n  </p>\n</tt>\n"
            << true;
        QTest::newRow("surrogate pairs and CJK") << QStringLiteral("<tt><p>𠮷野家 😀</p></tt>") << true;
        QTest::newRow("unknown entity") << "<tt><p>&nbsp;</p></tt>" << false;
        QTest::newRow("mismatched end tag") << "<tt><p>a</span></tt>" << false;
        QTest::newRow("unclosed root") << "<tt><p>a</p>" << false;
        QTest::newRow("two roots") << "<tt/><tt/>" << false;
        QTest::newRow("text outside the root") << "x<tt/>" << false;
        QTest::newRow("< in an attribute") << "<tt a=\"<\"/>" << false;
        QTest::newRow("attribute twice") << "<tt a=\"1\" a=\"2\"/>" << false;
        QTest::newRow("attributes without a space") << "<tt a=\"1\"b=\"2\"/>" << false;
        QTest::newRow("unquoted attribute") << "<tt a=1/>" << false;
        QTest::newRow("control character") << QStringLiteral("<tt>a\u0001b</tt>") << false;
        QTest::newRow("]]> in text") << "<tt>a]]>b</tt>" << false;
        QTest::newRow("-- in a comment") << "<tt><!-- a -- b --></tt>" << false;
        QTest::newRow("declaration not first") << " <?xml version=\"1.0\"?><tt/>" << false;
        // This is well-formed XML, yet the scanner is expected to give it up. The rows with false
        // thus fix what is left to Qt, not only what is broken.
        QTest::newRow("document type") << "<!DOCTYPE tt [<!ENTITY x \"y\">]><tt>&x;</tt>" << false;
        QTest::newRow("bad character reference") << "<tt>&#0;&#xD800;</tt>" << false;
        QTest::newRow("lone & in text") << "<tt>a & b</tt>" << false;
        QTest::newRow("empty document") << "" << false;
    }
    void readsAsQtDoes() {
        QFETCH(QString, xml);
        QFETCH(bool, fast);
        const QStringList mine = scanned(xml);
        // Checked in both directions: a row with true must not be refused, and a row with false
        // must be. Without this, a scanner that refused everything would pass checkAgainstQt.
        QCOMPARE(!mine.isEmpty() && mine.last() == u"error", !fast);
        checkAgainstQt(xml, "");
    }

    // A real lyric file cut and changed at many places: wherever the scanner goes on, it must
    // read what Qt reads.
    void damagedFilesReadAsQtDoes() {
        QFile f(TestSupport::dataPath(QStringLiteral("ttml/amll-sigma.ttml")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString base = QString::fromUtf8(f.readAll());
        // If the untouched file were refused, its damaged copies could mostly be refused too, and
        // the loop below would compare next to nothing.
        QVERIFY(scanned(base).last() != u"error");
        const QString pieces[] = {"<",     ">",  "&",  ";",         "\"",    "'",    "/",
                                  "=",     " ",  "\n", "<![CDATA[", "]]>",   "<!--", "-->",
                                  "&amp;", "&#", "x",  "</p>",      "<br/>", "?>"};
        // A fixed seed makes the same 3000 texts on each run, so a failure can be repeated. The
        // product wraps at 32 bits, and the shift by 8 drops the low bits, which vary least in
        // such a generator.
        quint32 seed = 12345;
        auto next = [&](quint32 below) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % below;
        };
        for (int n = 0; n < 3000; ++n) {
            QString s = base;
            for (int k = 0, edits = 1 + int(next(3)); k < edits; ++k) {
                // The length is asked again for each edit, as the one before may have changed it.
                // The position is below the length, so s[at] exists.
                const qsizetype at = next(quint32(s.size()));
                switch (next(3)) {
                    case 0:
                        s.insert(at, pieces[next(std::size(pieces))]);
                        break;
                    case 1:
                        s.remove(at, 1 + next(4));
                        break;
                    default:
                        // Puts in just the first character of the piece, "<" for "<![CDATA[", so
                        // the length stays the same.
                        s[at] = pieces[next(std::size(pieces))][0];
                        break;
                }
            }
            checkAgainstQt(s, "damaged fixture");
        }
    }
};

QTEST_GUILESS_MAIN(TestTtmlXml)
#include "tst_ttmlxml.moc"
