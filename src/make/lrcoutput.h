#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "make/lrctap.h"

// The optional song details of the LRC making wizards' last step, as typed.
struct LrcDetails {
    QString title;   // [ti:
    QString artist;  // [ar:
    QString album;   // [al:
    QString editor;  // [by:
    QString offset;  // [offset: (tap wizard only)
};

inline const QString kLrcMadeMessage = QStringLiteral("LRC文件制作成功！");
inline const QString kLrcRefillQuestion = QStringLiteral("你确定要重新填写这些信息么？");

// The offset box's value as written: the number its text begins with (blanks skipped; none
// gives 0) in plain decimal ("-150ms" -> "-150", "abc" -> "0", " 12.5" -> "12.5").
QString lrcOffsetValue(const QString& box);

// Lyric text as an LRC line may hold it: brackets would open a tag when read back, so they
// become parentheses, and a line break becomes a space.
QString lrcSafeText(const QString& text);

// "[mm:ss.cc]" + text.
QString lrcTaggedLine(const StampedLine& line);

// The header lines: ti, ar, al, by and, when withOffset, offset, each only when its box is not
// empty, in this order.
QStringList lrcHeaderLines(const LrcDetails& details, bool withOffset);

// The tap wizard's file (FrmLrc_3): header with offset, then one tagged line per stamp in
// stamp order.
QStringList composeTappedLrc(const LrcDetails& details, const QList<StampedLine>& lines);
// The listen-and-make wizard's file (FrmLrcMake_3): header without offset, then its hand-over
// lines unchanged.
QStringList composeListenedLrc(const LrcDetails& details, const QStringList& handOverLines);
