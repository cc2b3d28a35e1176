#pragma once

#include <QString>

#include "common/textfile.h"
#include "convert/subtitledocument.h"

namespace Adjust {

// The subtitle being re-timed, in the converter's line store: lines 1..lineCount() are written
// back. Texts keep a line break as the two characters "\n" while in this document.
class AdjustDocument {
  public:
    static constexpr int kMaxLines = LineStore::kMaxLines;

    LineStore lines;
    int lineCount() const { return lines.count(); }
    TimedLine& line(int number) { return lines.line(number); }
    const TimedLine& line(int number) const { return lines.line(number); }

    // No lines, nothing settled.
    void clear();

    // Lines before 0:00 as the converter settles them: moved to 0:00 when they still show after
    // it, dropped (the later lines moving up) when they end by then; counted below.
    void settleNegativeTimes();
    int movedToZero = 0;
    int droppedBeforeZero = 0;
};

// Readers fill the lines and return true; on failure they return false with the
// message to show in *error. An SRT file with no entry reads as lineCount 0 without a message.
//
// SRT: each entry goes to the line its number names (numbers 1, 2, 4 leave line 3 empty, and
// lineCount() is the highest number); lines end at CR LF, CR or a lone LF;
// time texts of 12 characters carry milliseconds, of 11 characters a frame number at 25 fps,
// of 8 ("00:01:39") whole seconds; a minus before a time puts it before 0:00.
bool readSRT(AdjustDocument& doc, const QString& sourcefile, QString* error);
// SSA: the converter's reader, with this subsystem's message.
bool readSSA(AdjustDocument& doc, const QString& sourcefile, QString* error);
// By the path's last three letters: "ssa" or "ass" reads SSA, anything else (srt, utf) SRT.
// Lines before 0:00 are then settled (AdjustDocument::settleNegativeTimes).
bool readSubtitle(AdjustDocument& doc, const QString& path, QString* error);

// Writers replace outfile atomically with lines 1..lineCount (CR LF, in the given encoding);
// a failed write leaves the file that was there as it was.
bool writeSRT(const AdjustDocument& doc, const QString& outfile, TextFile::OutputEncoding encoding,
              QString* error);
bool writeSSA(const AdjustDocument& doc, const QString& outfile, TextFile::OutputEncoding encoding,
              QString* error);
// By the target's last three letters, as readSubtitle.
bool writeSubtitle(const AdjustDocument& doc, const QString& path, TextFile::OutputEncoding encoding,
                   QString* error);

// Whether a path names an SSA file (last three letters, any case).
bool isSsaPath(const QString& path);

}  // namespace Adjust
