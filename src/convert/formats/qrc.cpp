/*
 * Reads and writes lyric lines held in an XML attribute, leaving the syntax of the lines
 * themselves to ParenLines. Reading joins the source lines, cuts the attribute value out, turns
 * its entities back into characters and passes the result on with the number of the source line it
 * begins at. Writing goes the other way: ParenLines makes the lines, each is escaped, and a fixed
 * XML wrapper goes around them. Encrypted data is only recognised here, by its first bytes, not
 * decoded.
 */
#include "convert/formats/qrc.h"

#include <algorithm>

#include "convert/formats/parenlines.h"

using namespace WordTiming;

namespace Qrc {

namespace {

// Ends with the opening quote, so the value starts right behind a match; write() emits the same
// string.
const QString kContent = QStringLiteral("LyricContent=\"");

QString unescapeXml(QStringView s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'&') {
            // The text up to the next entity in one go.
            qsizetype amp = s.indexOf(u'&', i);
            if (amp < 0) amp = s.size();
            out += s.mid(i, amp - i);
            // One short of the ampersand, because the loop's own ++i then lands on it.
            i = amp - 1;
            continue;
        }
        const qsizetype semi = s.indexOf(u';', i + 1);
        const QStringView name = semi < 0 ? QStringView() : s.mid(i + 1, semi - i - 1);
        QString value;
        if (name == u"amp")
            value = QStringLiteral("&");
        else if (name == u"lt")
            value = QStringLiteral("<");
        else if (name == u"gt")
            value = QStringLiteral(">");
        else if (name == u"quot")
            value = QStringLiteral("\"");
        else if (name == u"apos")
            value = QStringLiteral("'");
        else if (name.startsWith(u'#')) {
            bool ok;
            const uint code = name.startsWith(u"#x") || name.startsWith(u"#X") ? name.mid(2).toUInt(&ok, 16)
                                                                               : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF)
                value = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        }
        // An unknown name, a bad number or a missing semicolon leaves value null. The ampersand
        // then stays as plain text and the scan goes on behind it, so "a & b" comes through
        // unchanged.
        if (value.isNull()) {
            out += s[i];
            continue;
        }
        out += value;
        // Continues behind the entity, so its result is not decoded a second time.
        i = semi;
    }
    return out;
}

QString escapeXml(const QString& s) {
    // Most lines hold nothing to escape; they go out shared, uncopied.
    if (std::none_of(s.begin(), s.end(),
                     [](QChar c) { return c == u'&' || c == u'<' || c == u'>' || c == u'"'; }))
        return s;
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
            case u'&':
                out += QStringLiteral("&amp;");
                break;
            case u'<':
                out += QStringLiteral("&lt;");
                break;
            case u'>':
                out += QStringLiteral("&gt;");
                break;
            case u'"':
                out += QStringLiteral("&quot;");
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The lines of the LyricContent attribute. Decrypted files keep real line breaks inside the
// attribute, which an XML parser would fold into spaces, so the value is cut out by hand: it
// runs to the first quote, which the XML must escape inside it.
QStringList contentLines(const QStringList& lines, int* firstLine) {
    const QString text = lines.join(u'\n');
    const qsizetype at = text.indexOf(kContent);
    *firstLine = 1;
    if (at < 0) return lines;
    *firstLine += int(QStringView(text).left(at).count(u'\n'));
    const qsizetype from = at + kContent.size();
    const qsizetype to = text.indexOf(u'"', from);
    // Decoding comes before the split, so an encoded line feed starts a new line too. Without a
    // closing quote the value runs to the end of the text.
    return unescapeXml(QStringView(text).mid(from, (to < 0 ? text.size() : to) - from)).split(u'\n');
}

}  // namespace

bool isEncrypted(const QByteArray& head) {
    // A head shorter than these 11 bytes never matches.
    static const QByteArray magic = QByteArray::fromHex("9825b0ace3028368e8fc6c");
    return head.startsWith(magic);
}

bool read(const QStringList& lines, SubtitleDocument& doc) {
    int firstLine;
    const QStringList content = contentLines(lines, &firstLine);
    return ParenLines::read(content, ParenLines::Layout::Qrc, doc, firstLine);
}

QStringList write(const SubtitleDocument& doc, const WriteOptions& options) {
    const QStringList content = ParenLines::write(doc, ParenLines::Layout::Qrc, options);
    QStringList out = {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
        QStringLiteral("<QrcInfos>"),
        QStringLiteral("<QrcHeadInfo SaveTime=\"0\" Version=\"100\"/>"),
        QStringLiteral("<LyricInfo LyricCount=\"1\">"),
    };
    QString first = QStringLiteral("<Lyric_1 LyricType=\"1\" ") + kContent;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const QString line = escapeXml(content[i]);
        if (i == 0) first += line;
        if (i == 0)
            out.append(first);
        else
            out.append(line);
    }
    // Even with no lines the opening tag must go out, since the closing quote is appended to
    // whatever line is last.
    if (content.isEmpty()) out.append(first);
    out.last() += QStringLiteral("\"/>");
    out << QStringLiteral("</LyricInfo>") << QStringLiteral("</QrcInfos>");
    return out;
}

}  // namespace Qrc
