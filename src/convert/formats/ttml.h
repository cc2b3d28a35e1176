#pragma once

#include <QStringList>

#include "convert/formats/wordtiming.h"

class SubtitleDocument;

// TTML lyrics as Apple Music and AMLL (Apple Music-like Lyrics) write them: one <p begin end>
// per line and one <span begin end> per word; a span with ttm:role="x-translation" holds the
// line's translation, "x-roman" its romanisation, "x-bg" background vocals (read as a line of
// their own). Apple's translations kept in the head (<translation><text for="L1">) are read too.
namespace Ttml {

// Reads into doc (header, lines); on failure the read has failed with the reason and the line.
bool read(const QStringList& lines, SubtitleDocument& doc);
QStringList write(const SubtitleDocument& doc, const WordTiming::WriteOptions& options);

// A TTML time: a clock ("01:02.5", "1:02:03.250", "2.5") or seconds or milliseconds with
// their unit ("12.3s", "1500ms"). -1 for anything else.
qint64 parseTime(QStringView text);

}  // namespace Ttml
