#include "convert/markup.h"

#include <QList>
#include <QRegularExpression>

namespace Markup {
namespace {

// The four on/off styles, by the letter both families name them with.
constexpr char16_t kStyles[] = {u'i', u'b', u'u', u's'};

int styleIndex(QChar letter) {
    for (int k = 0; k < 4; ++k)
        if (letter == kStyles[k]) return k;
    return -1;
}

// SRT colours as HTML writes them, to SSA's &HBBGGRR& order.
QString ssaColour(const QString& rrggbb) {
    return QStringLiteral("&H") + rrggbb.mid(4, 2) + rrggbb.mid(2, 2) + rrggbb.left(2) + u'&';
}

// The names SRT files use besides "#RRGGBB" (the HTML basic colours most editors offer).
QString namedColour(const QString& name) {
    static const QList<QPair<QString, QString>> kNames = {
        {QStringLiteral("white"), QStringLiteral("FFFFFF")},
        {QStringLiteral("black"), QStringLiteral("000000")},
        {QStringLiteral("red"), QStringLiteral("FF0000")},
        {QStringLiteral("lime"), QStringLiteral("00FF00")},
        {QStringLiteral("green"), QStringLiteral("008000")},
        {QStringLiteral("blue"), QStringLiteral("0000FF")},
        {QStringLiteral("yellow"), QStringLiteral("FFFF00")},
        {QStringLiteral("cyan"), QStringLiteral("00FFFF")},
        {QStringLiteral("aqua"), QStringLiteral("00FFFF")},
        {QStringLiteral("magenta"), QStringLiteral("FF00FF")},
        {QStringLiteral("fuchsia"), QStringLiteral("FF00FF")},
        {QStringLiteral("silver"), QStringLiteral("C0C0C0")},
        {QStringLiteral("gray"), QStringLiteral("808080")},
        {QStringLiteral("grey"), QStringLiteral("808080")},
        {QStringLiteral("orange"), QStringLiteral("FFA500")},
        {QStringLiteral("purple"), QStringLiteral("800080")},
    };
    for (const auto& [n, rgb] : kNames)
        if (name.compare(n, Qt::CaseInsensitive) == 0) return rgb;
    return {};
}

// The "#RRGGBB" (or "#RGB", or a name) of a <font> tag's color attribute; empty when it has none.
QString fontColour(const QString& tag) {
    static const QRegularExpression colour(QStringLiteral("\\bcolou?r\\s*=\\s*[\"']?\\s*(#?)([0-9A-Za-z]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = colour.match(tag);
    if (!m.hasMatch()) return {};
    QString value = m.captured(2);
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]+$"));
    if (hex.match(value).hasMatch() && (value.size() == 6 || value.size() == 3)) {
        if (value.size() == 3)
            value = QString(value[0]) + value[0] + value[1] + value[1] + value[2] + value[2];
        return value.toUpper();
    }
    return m.captured(1).isEmpty() ? namedColour(value) : QString();
}

// As in HTML, a "<" with a blank after it is text ("a < b > c"), not a tag.
const QRegularExpression& srtTag() {
    static const QRegularExpression tag(QStringLiteral("<(/?)([ibus])\\s*>|<font\\b[^>]*>|</font\\s*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    return tag;
}

// What ssaToSrt() writes, exactly.
const QRegularExpression& writtenTag() {
    static const QRegularExpression tag(QStringLiteral("</?[ibus]>|<font color=\"#[0-9A-F]{6}\">|</font>"));
    return tag;
}

// The styles an SSA line has switched on, and the tags open for them in the SRT text, in order.
// SSA switches styles on and off in any order; SRT tags nest, so closing one that is not the
// innermost closes those inside it and opens them again after.
class SrtWriter {
  public:
    QString out;

    void setStyle(int k, bool on) {
        if (on == m_on[k]) return;
        m_on[k] = on;
        const QString letter{QChar(kStyles[k])};
        if (on)
            open(letter, u'<' + letter + u'>');
        else
            close(letter);
    }
    void setColour(const QString& rrggbb) {
        if (rrggbb == m_colour) return;
        if (!m_colour.isEmpty()) close(QStringLiteral("font"));
        m_colour = rrggbb;
        if (!rrggbb.isEmpty())
            open(QStringLiteral("font"), QStringLiteral("<font color=\"#") + rrggbb + QStringLiteral("\">"));
    }
    void reset() { closeAll(); }
    void closeAll() {
        while (!m_open.isEmpty())
            out += QStringLiteral("</") + m_open.takeLast().name + u'>';
        for (bool& on : m_on)
            on = false;
        m_colour.clear();
    }

  private:
    struct Open {
        QString name;
        QString tag;
    };
    void open(const QString& name, const QString& tag) {
        out += tag;
        m_open.append({name, tag});
    }
    void close(const QString& name) {
        QList<Open> inner;
        while (!m_open.isEmpty() && m_open.last().name != name) {
            inner.prepend(m_open.takeLast());
            out += QStringLiteral("</") + inner.first().name + u'>';
        }
        if (!m_open.isEmpty()) {
            out += QStringLiteral("</") + name + u'>';
            m_open.removeLast();
        }
        for (const Open& o : inner)
            open(o.name, o.tag);
    }

    bool m_on[4] = {};
    QString m_colour;
    QList<Open> m_open;
};

// A block's text without its parenthesised arguments: "\t(0,500,\i1)" animates, it sets nothing
// for the whole line, and "\clip(...)" holds no tags at all.
QString withoutArguments(QStringView block) {
    QString out;
    int depth = 0;
    for (QChar c : block) {
        if (c == u'(')
            ++depth;
        else if (c == u')' && depth > 0)
            --depth;
        else if (depth == 0)
            out += c;
    }
    return out;
}

// "&HBBGGRR&" (with or without alpha, "&H" and "&") to "RRGGBB"; empty for no value.
QString rgbOf(QStringView value) {
    QString hex;
    for (QChar c : value)
        if (c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f')) hex += c.toUpper();
    if (hex.isEmpty()) return {};
    hex = hex.right(6).rightJustified(6, u'0');
    return hex.mid(4, 2) + hex.mid(2, 2) + hex.left(2);
}

// "\c&H..&", "\1c&H..&", or either without a value (back to the style's colour); not "\clip".
bool isColourTag(const QString& t) {
    const QStringView rest = t.startsWith(u"1c")  ? QStringView(t).mid(2)
                             : t.startsWith(u'c') ? QStringView(t).mid(1)
                                                  : QStringView(u"x");
    return rest.isEmpty() || rest.startsWith(u'&');
}

// Applies one override block; returns whether drawing mode is on after it.
bool applyBlock(QStringView block, bool drawing, SrtWriter& w) {
    const QString tags = withoutArguments(block);
    for (const QString& tag : tags.split(u'\\', Qt::SkipEmptyParts)) {
        const QString t = tag.trimmed();
        if (t.isEmpty()) continue;
        const QStringView rest = QStringView(t).mid(1);
        bool number = false;
        const int value = rest.toInt(&number);
        const int k = styleIndex(t[0]);
        if (k >= 0 && number) {
            // "\b700": a font weight, bold from 600 on.
            w.setStyle(k, k == 1 && value > 1 ? value >= 600 : value != 0);
        } else if (isColourTag(t)) {
            w.setColour(rgbOf(QStringView(t).mid(t[0] == u'c' ? 1 : 2)));
        } else if (t[0] == u'r') {
            w.reset();
        } else if (t[0] == u'p' && number) {
            drawing = value > 0;
        }
    }
    return drawing;
}

}  // namespace

QString srtToSsa(const QString& text) {
    if (!text.contains(u'<')) return text;
    QString out;
    QStringList colours;  // one per open <font>, empty for one without a colour
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = srtTag().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString tag = m.captured(0);
        if (!m.captured(2).isEmpty()) {
            out += QStringLiteral("{\\") + m.captured(2).toLower() + (m.captured(1).isEmpty() ? u'1' : u'0') +
                   u'}';
        } else if (!tag.contains(u'/')) {
            const QString colour = fontColour(tag);
            colours.append(colour);
            if (!colour.isEmpty()) out += QStringLiteral("{\\c") + ssaColour(colour) + u'}';
        } else if (!colours.isEmpty()) {
            if (!colours.takeLast().isEmpty()) {
                // Back to the colour of the <font> around this one, or to the style's.
                QString outer;
                for (qsizetype k = colours.size() - 1; k >= 0 && outer.isEmpty(); --k)
                    outer = colours[k];
                out += QStringLiteral("{\\c") + (outer.isEmpty() ? QString() : ssaColour(outer)) + u'}';
            }
        }
    }
    out += QStringView(text).mid(from);
    return out;
}

QString ssaToSrt(const QString& raw) {
    SrtWriter w;
    w.out.reserve(raw.size());
    walkEventText(
        raw, [&w](QChar c) { w.out.append(c); },
        [&w](QStringView block, bool drawing) { return applyBlock(block, drawing, w); });
    w.closeAll();
    return w.out;
}

QString withoutTags(const QString& srt) {
    QString plain = srt;
    plain.remove(writtenTag());
    return plain;
}

bool hasTags(const QString& srt) {
    return srt.contains(writtenTag());
}

const QString& styledText(const QString& text, const QString& styled) {
    return !styled.isEmpty() && withoutTags(styled) == text ? styled : text;
}

}  // namespace Markup
