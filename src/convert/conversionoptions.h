#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>

#include "common/chineseconversion.h"
#include "common/textfile.h"
#include "convert/formats/wordoptions.h"
#include "convert/framerate.h"
#include "convert/smisettings.h"
#include "convert/timemap.h"

// How one conversion is to be made, parsed from the window's controls or the command line by
// the driver (parseOptions) before each run. Readers and writers only read it.
struct ConversionOptions {
    int lastLineMs = 5000;     // a last line without an end lasts this long
    FrameRate frameRate = 25;  // frame-counted SRT times
    bool keepHeader = true;
    bool keepOffset = true;
    int targetType = -1;  // a row of the format table's targets; -1 while none is chosen
    bool targetChosen = false;
    TextFile::OutputEncoding outputEncoding = TextFile::kDefaultOutputEncoding;
    // The source's encoding as the user chose it (Auto detects), and the Simplified <->
    // Traditional conversion applied between reading and writing.
    TextFile::SourceEncoding sourceEncoding = TextFile::SourceEncoding::Auto;
    ChineseConversion chineseConversion = ChineseConversion::None;
    SmiSettings smi;  // the font and colours SMI files are written with
    // The word-timed writers' choices (translation layout, karaoke tag) and the LRC reader's.
    WordTiming::Choices words;
    TimeMap retime;   // the whole file re-timed after the offset step
};

// What happened in a conversion: the messages to show, whether reading or writing failed, and
// what the user should be told about the output. Cleared by the driver before each read
// (resetForRead), except the messages (taken by the caller) and the batch log.
struct ConversionReport {
    // Every message reported since the last takeMessages(), in order. Messages mark line breaks
    // with "/\\" (see messageText()).
    QStringList messages;
    QString errorMessage;  // the last message reported
    bool readFailed = false;
    bool writeFailed = false;
    // Where a reader gave up, when it knows: the source line (from 1) and why; 0 and empty when
    // the reader only knows the file is wrong.
    int failedSourceLine = 0;
    QString failureReason;
    // Characters the output encoding could not hold in the last write (written as '?').
    qsizetype unencodableChars = 0;
    // Lines before 0:00 moved to 0:00, and lines dropped for ending by then.
    int movedToZero = 0;
    int droppedBeforeZero = 0;
    // The encoding the last source was read with ("GB18030", "Big5"...), for the windows' caption.
    QByteArray sourceEncodingUsed;
    // Batch runs only: every failure message of one run, and whether any file failed.
    QString errorLog;
    bool hadError = false;
    // What the user is told once after a successful write: word times or translations the
    // target could not hold, word times made up from line times.
    QStringList notices;

    // Sets errorMessage and adds the message to messages.
    void add(const QString& message);
    QStringList takeMessages() { return std::exchange(messages, {}); }
    // Failure flags, counts, the failure place and the encoding back to nothing.
    void resetForRead();
};
