#pragma once

#include <QString>

// Inline styles as the two subtitle families write them: SRT with HTML-like tags (<i>, <b>, <u>,
// <s>, <font color="#RRGGBB">), SSA/ASS with override blocks ({\i1}, {\b1}, {\u1}, {\s1},
// {\c&HBBGGRR&}). Players read only their own form: libass shows "<i>" as two letters and a
// bracket, and SRT players show "{\i1}" or drop it. A line's break is the document's "\n" in both.
namespace Markup {

// SRT tags to SSA override blocks. Tags this does not know (and a "<" that starts none) are left
// as they are, as is everything else.
QString srtToSsa(const QString& text);

// An SSA event's text (its "\N" and "\n" breaks, its override blocks) to SRT: the styles above
// become tags, every other override is dropped, and so are the shapes drawn between "{\p1}" and
// "{\p0}". Tags still open at the end are closed. Blocks do not nest: in "{a{b}c}" the text kept
// is "c}", and a "{" that is never closed drops the rest.
QString ssaToSrt(const QString& raw);

// Walks an SSA event's text as players read it: "\N" and "\n" are the document's break "\n";
// the inside of each override block goes to block(inside, drawing), which returns whether drawing
// mode ("{\p1}") is on after it; every other character goes to text(c), unless it is part of a
// drawing. Blocks do not nest: in "{a{b}c}" the text kept is "c}", and a "{" that is never closed
// drops the rest.
template <typename Text, typename Block>
void walkEventText(const QString& raw, Text&& text, Block&& block) {
    QString broken = raw;
    broken.replace(QStringLiteral("\\N"), QStringLiteral("\\n"));
    bool drawing = false;
    qsizetype blockStart = -1;
    for (qsizetype i = 0; i < broken.size(); ++i) {
        const QChar c = broken[i];
        if (c == u'{') {
            blockStart = i;
        } else if (c == u'}' && blockStart >= 0) {
            drawing = block(QStringView(broken).mid(blockStart + 1, i - blockStart - 1), drawing);
            blockStart = -1;
        } else if (blockStart < 0 && !drawing) {
            text(c);
        }
    }
}

// The text of an SRT-form line without the style tags ssaToSrt() writes.
QString withoutTags(const QString& srt);

// Whether a text holds any of those tags.
bool hasTags(const QString& srt);

// What an SRT or SSA writer styles: styled while its tags taken off give text (nothing changed the
// line since it was read), else text.
const QString& styledText(const QString& text, const QString& styled);

}  // namespace Markup
