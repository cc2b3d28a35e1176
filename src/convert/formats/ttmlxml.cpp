/*
 * A small pull scanner for XML held in memory, strict about what it accepts: at anything malformed
 * or outside its subset it stops for good with Error, and the caller can turn to a full parser.
 * readNext looks at the character at m_pos and hands over to startTag, endTag, characters or
 * skipMarkup, each of which moves m_pos past what it read. m_open holds the names of the open
 * elements and, with m_state, decides what may come next. Text and attribute values stay views
 * into the source where they read as they stand; otherwise resolve builds the changed text.
 */
#include "convert/formats/ttmlxml.h"

namespace {

// The four characters XML counts as white space; QChar::isSpace would also take others, such as
// the no-break space.
bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Of a name without its prefix; ':' is the prefix's mark only.
bool isNameStart(QChar c) {
    const char16_t u = c.unicode();
    // From 0xC0 up every code unit counts as a letter, halves of surrogate pairs included.
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_' || u >= 0xC0;
}

bool isNameChar(QChar c) {
    const char16_t u = c.unicode();
    return isNameStart(c) || (u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == 0xB7;
}

// What XML allows in a document; a surrogate pair is taken as the character it makes.
bool isXmlChar(char16_t u) {
    // Halves of surrogate pairs pass here; whether they pair up is for the caller to check.
    return u >= 0x20 ? u != 0xFFFE && u != 0xFFFF : u == u'\t' || u == u'\n' || u == u'\r';
}

bool isXmlChar(char32_t u) {
    // Here a surrogate value is refused: a reference such as &#xD800; names no character.
    return u <= 0xFFFF ? isXmlChar(char16_t(u)) && !(u >= 0xD800 && u <= 0xDFFF) : u <= 0x10FFFF;
}

// "&name;" at i: the character it stands for, and where the reference ends; 0 when it is none.
char32_t reference(QStringView s, qsizetype i, qsizetype* after) {
    // Twelve characters are enough for the longest plain form, &#x10FFFF; with its ten, and keep a
    // stray '&' from searching the whole text.
    const qsizetype semi = s.mid(i, 12).indexOf(u';');
    // Covers both a missing semicolon (-1) and the empty "&;" (1), so name has at least one
    // character below.
    if (semi < 2) return 0;
    const QStringView name = s.mid(i + 1, semi - 1);
    *after = i + semi + 1;
    if (name == u"lt") return u'<';
    if (name == u"gt") return u'>';
    if (name == u"amp") return u'&';
    if (name == u"quot") return u'"';
    if (name == u"apos") return u'\'';
    // Names beyond the five built-in ones are refused, since entities declared by a document are
    // not read.
    if (name[0] != u'#' || name.size() < 2) return 0;
    const bool hex = name[1] == u'x';
    const QStringView digits = name.mid(hex ? 2 : 1);
    if (digits.isEmpty()) return 0;
    char32_t v = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        int d;
        if (u >= u'0' && u <= u'9')
            d = u - u'0';
        else if (hex && u >= u'a' && u <= u'f')
            d = u - u'a' + 10;
        else if (hex && u >= u'A' && u <= u'F')
            d = u - u'A' + 10;
        else
            return 0;
        // For &#x41; v goes 4, then 4 * 16 + 1 = 65, the letter A.
        v = v * (hex ? 16 : 10) + char32_t(d);
        // Tested after each digit, so v stays far below the 32-bit limit however many digits
        // follow.
        if (v > 0x10FFFF) return 0;
    }
    // &#0; also ends as 0, which callers take as no reference.
    return isXmlChar(v) ? v : 0;
}

}  // namespace

TtmlXml::Token TtmlXml::fail() {
    // With the state at Done, readNext answers Error from now on, so a caller that misses the
    // first one still sees it.
    m_error = true;
    m_state = Done;
    return Error;
}

// True when the range can be used as a view just as it stands. False is not yet an error: the
// range may merely need changes, and resolve decides which it is.
bool TtmlXml::plainText(qsizetype from, qsizetype to, bool attributeValue) const {
    for (qsizetype i = from; i < to; ++i) {
        const char16_t u = m_text[i].unicode();
        if (u >= 0x20 && u < 0xD800 && u != u'&' && u != u']') continue;  // nearly every character
        if (u == u'&' || u == u'\r' || (attributeValue && (u == u'\t' || u == u'\n'))) return false;
        if (u < 0x20 && u != u'\t' && u != u'\n') return false;
        if (u >= 0xD800 && u <= 0xDFFF) {
            // A pair must start with its high half and have the low half inside the range; the
            // pair is then stepped over as one.
            if (u >= 0xDC00 || i + 1 >= to || !m_text[i + 1].isLowSurrogate()) return false;
            ++i;
        } else if (u >= 0xFFFE) {
            return false;
        }
        // "]]>" may not stand in text; in an attribute it may.
        if (!attributeValue && u == u']' && m_text.mid(i, 3) == u"]]>") return false;
    }
    return true;
}

bool TtmlXml::resolve(qsizetype from, qsizetype to, QString* into, bool attributeValue) const {
    // The result is never longer than its source, since even the shortest reference takes more
    // characters than it yields.
    into->reserve(into->size() + (to - from));
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = m_text[i];
        const char16_t u = c.unicode();
        if (u == u'&') {
            qsizetype after;
            // The text is cut at to, so a reference cannot run past the end of the value, while i
            // keeps its meaning as an index.
            const char32_t v = reference(m_text.mid(0, to), i, &after);
            if (v == 0) return false;
            *into += QChar::fromUcs4(v);
            // after is one past the semicolon; the loop's own step makes up for the 1. The
            // character is not looked at again, so &#10; in an attribute stays a line feed while a
            // literal one becomes a space.
            i = after - 1;
        } else if (u == u'\r') {
            // Line ends are read as one LF, as XML says.
            if (i + 1 < to && m_text[i + 1] == u'\n') ++i;
            *into += attributeValue ? u' ' : u'\n';
        } else if (attributeValue && (u == u'\t' || u == u'\n')) {
            *into += u' ';
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            if (u >= 0xDC00 || i + 1 >= to || !m_text[i + 1].isLowSurrogate()) return false;
            *into += c;
            *into += m_text[++i];
        } else {
            if (!isXmlChar(u)) return false;
            if (!attributeValue && u == u']' && m_text.mid(i, 3) == u"]]>") return false;
            *into += c;
        }
    }
    return true;
}

bool TtmlXml::readName(QStringView* name) {
    // "name" or "prefix:name", as a namespace-aware reader takes them even when it does not
    // resolve the prefixes.
    const qsizetype from = m_pos;
    // For "itunes:key" the first round takes "itunes" and steps over the colon, the second takes
    // "key". A colon with no name behind it fails at the start of the second round.
    for (int part = 0; part < 2; ++part) {
        if (m_pos >= m_text.size() || !isNameStart(m_text[m_pos])) return false;
        while (m_pos < m_text.size() && isNameChar(m_text[m_pos]))
            ++m_pos;
        if (part == 1 || m_pos >= m_text.size() || m_text[m_pos] != u':') break;
        ++m_pos;
    }
    // A second colon, as in "a:b:c", is refused. m_pos may have moved by then, which does no harm
    // because the callers give up on failure.
    if (m_pos < m_text.size() && m_text[m_pos] == u':') return false;
    *name = m_text.mid(from, m_pos - from);
    return true;
}

bool TtmlXml::skipMarkup() {
    const qsizetype start = m_pos;
    const QStringView rest = m_text.mid(start);
    if (rest.startsWith(u"<!--")) {
        // The search starts behind the opening, so the dashes of "<!-->" cannot serve as its end
        // too.
        const qsizetype end = rest.indexOf(u"-->", 4);
        if (end < 0) return false;
        // "--" inside a comment is not XML.
        const QStringView body = rest.mid(4, end - 4);
        if (body.contains(u"--") || body.endsWith(u'-')) return false;
        for (QChar c : body)
            if (!isXmlChar(c.unicode()) && !c.isSurrogate()) return false;
        m_pos = start + end + 3;
        return true;
    }
    if (rest.startsWith(u"<?")) {
        const qsizetype end = rest.indexOf(u"?>", 2);
        if (end < 0) return false;
        m_pos += 2;
        QStringView target;
        if (!readName(&target)) return false;
        // The target must be followed by a space or directly by "?>".
        if (m_pos != start + end && !isSpace(m_text[m_pos])) return false;
        // Compared without case so that "XML" or "Xml" lands here too and is refused; a target of
        // that name is reserved.
        if (target.compare(u"xml", Qt::CaseInsensitive) == 0) {
            // The XML declaration, only at the very start: version="1.x" and nothing unusual.
            if (start != 0 || target != u"xml") return false;
            const QStringView decl = m_text.mid(m_pos, start + end - m_pos).trimmed();
            if (!(decl.startsWith(u"version=\"1.") || decl.startsWith(u"version='1."))) return false;
            for (QChar c : decl)
                if (!(c.isLetterOrNumber() || c == u' ' || c == u'=' || c == u'"' || c == u'\'' ||
                      c == u'.' || c == u'-' || c == u'_'))
                    return false;
        }
        m_pos = start + end + 2;
        return true;
    }
    return false;  // a document type declaration, or markup this scanner does not know
}

TtmlXml::Token TtmlXml::startTag() {
    if (m_state == Epilog) return fail();  // a second root element
    ++m_pos;
    QStringView name;
    if (!readName(&name)) return fail();
    m_attributes.clear();
    for (;;) {
        // Remembered to tell whether any space was passed before the next attribute.
        const qsizetype before = m_pos;
        while (m_pos < m_text.size() && isSpace(m_text[m_pos]))
            ++m_pos;
        if (m_pos >= m_text.size()) return fail();
        if (m_text[m_pos] == u'>') {
            ++m_pos;
            break;
        }
        if (m_text[m_pos] == u'/') {
            if (m_pos + 1 >= m_text.size() || m_text[m_pos + 1] != u'>') return fail();
            m_pos += 2;
            // "<br/>" is reported as a start and an end: readNext delivers the EndElement on its
            // next call, so callers need no special case.
            m_pendingEnd = true;
            break;
        }
        if (m_pos == before) return fail();  // attributes are set apart by spaces
        Attribute a;
        if (!readName(&a.name)) return fail();
        while (m_pos < m_text.size() && isSpace(m_text[m_pos]))
            ++m_pos;
        if (m_pos >= m_text.size() || m_text[m_pos] != u'=') return fail();
        ++m_pos;
        while (m_pos < m_text.size() && isSpace(m_text[m_pos]))
            ++m_pos;
        if (m_pos >= m_text.size() || (m_text[m_pos] != u'"' && m_text[m_pos] != u'\'')) return fail();
        const QChar quote = m_text[m_pos++];
        // The value ends at the same kind of quote that opened it; the other kind may stand
        // inside.
        const qsizetype close = m_text.indexOf(quote, m_pos);
        if (close < 0) return fail();
        a.raw = m_text.mid(m_pos, close - m_pos);
        const qsizetype colon = a.name.indexOf(u':');
        a.local = colon < 0 ? a.name : a.name.mid(colon + 1);
        if (a.raw.contains(u'<')) return fail();
        a.plain = plainText(m_pos, close, true);
        // Resolved here only to find faults while the tag is read; the result is thrown away and
        // attributeView builds it again if asked.
        if (!a.plain) {
            QString scratch;
            if (!resolve(m_pos, close, &scratch, true)) return fail();
        }
        // Compared with the prefix, so "ttm:role" and "role" may stand in one tag; attributeView
        // then gives the first.
        for (const Attribute& b : m_attributes)
            if (b.name == a.name) return fail();
        m_attributes.append(a);
        m_pos = close + 1;
    }
    m_state = InRoot;
    m_open.append(name);
    m_name = name;
    return StartElement;
}

TtmlXml::Token TtmlXml::endTag() {
    m_pos += 2;
    QStringView name;
    if (!readName(&name)) return fail();
    while (m_pos < m_text.size() && isSpace(m_text[m_pos]))
        ++m_pos;
    if (m_pos >= m_text.size() || m_text[m_pos] != u'>') return fail();
    ++m_pos;
    // The name must match the innermost open element, prefix included. The test for an empty list
    // comes first, for an end tag with nothing open.
    if (m_open.isEmpty() || m_open.last() != name) return fail();
    m_open.removeLast();
    // The root has been closed; from here on a further element is refused.
    if (m_open.isEmpty()) m_state = Epilog;
    m_name = name;
    return EndElement;
}

TtmlXml::Token TtmlXml::characters() {
    qsizetype end = m_text.indexOf(u'<', m_pos);
    // Text running to the end of the input is still delivered; the next call then fails because
    // the root is open.
    if (end < 0) end = m_text.size();
    const qsizetype from = m_pos;
    m_pos = end;
    m_textIsBuffer = false;
    if (plainText(from, end, false)) {
        m_textView = m_text.mid(from, end - from);
        return Characters;
    }
    // The buffer is shared with CDATA sections and rewritten by the next text that needs it, so a
    // view of it must not be kept across tokens.
    m_buffer.clear();
    if (!resolve(from, end, &m_buffer, false)) return fail();
    m_textIsBuffer = true;
    return Characters;
}

TtmlXml::Token TtmlXml::readNext() {
    // Both outcomes repeat for as long as the caller goes on asking.
    if (m_state == Done) return m_error ? Error : EndDocument;
    // Comes before any look at m_pos, which is already past the "/>".
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_name = m_open.takeLast();
        if (m_open.isEmpty()) m_state = Epilog;
        return EndElement;
    }
    for (;;) {
        if (m_pos >= m_text.size()) {
            if (m_state != Epilog) return fail();  // no root, or one left open
            m_state = Done;
            return EndDocument;
        }
        if (m_text[m_pos] != u'<') {
            // A comment or CDATA section splits the text around it, so one element's text may come
            // as several Characters tokens.
            if (m_state == InRoot) return characters();
            // Outside the root element only spaces may stand.
            while (m_pos < m_text.size() && isSpace(m_text[m_pos]))
                ++m_pos;
            if (m_pos < m_text.size() && m_text[m_pos] != u'<') return fail();
            continue;
        }
        if (m_pos + 1 >= m_text.size()) return fail();
        const QChar next = m_text[m_pos + 1];
        if (next == u'/') return endTag();
        // Must be tested before the general '!' case, where skipMarkup would refuse it.
        if (next == u'!' && m_text.mid(m_pos, 9) == u"<![CDATA[") {
            if (m_state != InRoot) return fail();
            const qsizetype end = m_text.indexOf(u"]]>", m_pos + 9);
            if (end < 0) return fail();
            const qsizetype from = m_pos + 9;
            m_pos = end + 3;
            m_buffer.clear();
            // Nothing is a reference inside CDATA; line ends still read as LF.
            for (qsizetype i = from; i < end; ++i) {
                const char16_t u = m_text[i].unicode();
                if (u == u'\r') {
                    if (i + 1 < end && m_text[i + 1] == u'\n') ++i;
                    m_buffer += u'\n';
                    continue;
                }
                if (!isXmlChar(u) && !QChar::isSurrogate(u)) return fail();
                m_buffer += QChar(u);
            }
            m_textIsBuffer = true;
            return Characters;
        }
        if (next == u'!' || next == u'?') {
            if (!skipMarkup()) return fail();
            continue;
        }
        return startTag();
    }
}

QStringView TtmlXml::attributeView(QStringView local, QString* scratch) const {
    for (const Attribute& a : m_attributes) {
        if (a.local != local) continue;
        // An attribute that is there but empty gives a view that is empty and not null; null is
        // kept for one that is missing.
        if (a.plain) return a.raw.isNull() ? QStringView(u"") : a.raw;
        // raw is a view into m_text, so the distance between the pointers is its position there.
        const qsizetype from = a.raw.data() - m_text.data();
        scratch->clear();
        resolve(from, from + a.raw.size(), scratch, true);  // checked when the tag was read
        return *scratch;
    }
    return QStringView();
}

QString TtmlXml::attribute(QStringView local) const {
    QString scratch;
    const QStringView v = attributeView(local, &scratch);
    // Copied before scratch goes away, as the view may point into it. The difference between
    // missing (null) and empty is kept.
    return v.isNull() ? QString() : v.toString();
}

QString TtmlXml::readElementText() {
    QString out;
    int depth = 0;
    for (;;) {
        switch (readNext()) {
            case Characters:
                out += text();
                break;
            case StartElement:
                ++depth;
                break;
            case EndElement:
                // Call it right after a StartElement. For a<b>c</b> inside the element, depth goes
                // to 1 at <b> and back to 0 at </b>, and the next end tag, met at 0, is the
                // element's own: the result is "ac".
                if (depth-- == 0) return out;
                break;
            case Error:
            case EndDocument:
                // Returns what was gathered so far; the caller learns of the failure from the
                // error state, not from the text.
                return out;
            case Other:
                break;
        }
    }
}

void TtmlXml::skipCurrentElement() {
    int depth = 0;
    for (;;) {
        switch (readNext()) {
            case StartElement:
                ++depth;
                break;
            case EndElement:
                // Counts as readElementText does; afterwards the next token is the one behind the
                // element's end tag.
                if (depth-- == 0) return;
                break;
            case Error:
            case EndDocument:
                return;
            case Characters:
            case Other:
                break;
        }
    }
}
