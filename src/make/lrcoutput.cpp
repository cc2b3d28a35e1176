/*
 * Formats lyrics and song details as the lines of an LRC file. Both compose functions put the
 * header first and the lyrics after it; tapped lines get their tag and safe text here, while
 * listened lines arrive already stamped.
 */
#include "make/lrcoutput.h"

#include <cmath>

#include "common/numbers.h"
#include "convert/formats/lrc.h"

namespace {

// A header value or lyric is one file line: a break typed into a box would end it early.
QString oneLine(QString s) {
    // The pair is replaced first, so that "\r\n" becomes one space and not two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    return s;
}

}  // namespace

QString lrcOffsetValue(const QString& box) {
    const double v = Numbers::leadingNumber(box);
    if (!std::isfinite(v)) return QStringLiteral("0");
    // The bound keeps the cast within qint64; larger whole numbers take the decimal path below.
    if (v == std::trunc(v) && std::abs(v) < 1e15) return QString::number(qint64(v));
    // Plain decimal, never an exponent, without trailing zeros.
    QString s = QString::number(v, 'f', 6);
    // "12.500000" shrinks to "12.5"; the loop halts at the point, so zeros before it survive.
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s;
}

QString lrcSafeText(const QString& text) {
    QString s = oneLine(text);
    s.replace(u'[', u'(').replace(u']', u')');
    return s;
}

QString lrcTaggedLine(const StampedLine& line) {
    // Hundredths are passed on times ten: 25 goes in as 250.
    return formatLrcTag(line.time.min, line.time.sec, line.time.cs * 10) + lrcSafeText(line.text);
}

QStringList lrcHeaderLines(const LrcDetails& details, bool withOffset) {
    QStringList out;
    auto add = [&](const char* tag, const QString& value) {
        // Brackets in a value stay as typed; only line breaks are replaced.
        if (!value.isEmpty()) out << QLatin1String(tag) + oneLine(value) + u']';
    };
    add("[ti:", details.title);
    add("[ar:", details.artist);
    add("[al:", details.album);
    add("[by:", details.editor);
    if (withOffset && !details.offset.isEmpty())
        out << QStringLiteral("[offset:") + lrcOffsetValue(details.offset) + u']';
    return out;
}

QStringList composeTappedLrc(const LrcDetails& details, const QList<StampedLine>& lines) {
    QStringList out = lrcHeaderLines(details, true);
    out.reserve(out.size() + lines.size());
    for (const StampedLine& l : lines)
        out << lrcTaggedLine(l);
    return out;
}

QStringList composeListenedLrc(const LrcDetails& details, const QStringList& handOverLines) {
    QStringList out = lrcHeaderLines(details, false);
    out << handOverLines;
    return out;
}
