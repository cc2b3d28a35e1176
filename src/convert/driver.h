#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/chineseconversion.h"
#include "common/textfile.h"
#include "convert/formats/wordoptions.h"
#include "convert/smisettings.h"
#include "convert/timemap.h"

class SubtitleDocument;
class SourceFile;

// The conversion steps both conversion windows and tonvelle-convert run.

// What the user typed into the option boxes, as text: the driver parses it the same way for
// every caller into the document's ConversionOptions.
struct OptionInput {
    QString lastLineText = QStringLiteral("5");
    QString frameText = QStringLiteral("25");
    bool keepHeader = true;
    bool keepOffset = true;
    TextFile::OutputEncoding encoding = TextFile::kDefaultOutputEncoding;
    TextFile::SourceEncoding sourceEncoding = TextFile::SourceEncoding::Auto;
    ChineseConversion chinese = ChineseConversion::None;
    SmiSettings smi;  // as chosen in the SMI settings window (user.ini)
    WordTiming::Choices words;  // translation layout, karaoke tag, LRC pairs as translations
    // A re-timing of the whole file, after the offset step (the identity leaves times alone).
    TimeMap retime;
};

// Copies the options into doc.options: lastLineMs = floor(leading number × 1000),
// frameRate = the leading number as a FrameRate (23.976 is 24000/1001; "24000/1001" is taken as
// written). The target stays as the caller set it.
void copyOptions(SubtitleDocument& doc, const OptionInput& input);

// The target-type and range checks, in the order the windows make them. Returns the message
// for the first that fails, or an empty string.
QString validateOptions(const SubtitleDocument& doc);

// Source preparation: a source whose lines carry lone LFs is re-split so that each LF ends a
// line. The prepared lines stay in memory. A source that cannot be read reports
// "源文件读取错误！" (the reader that follows reports its own failure too) and returns true; a
// source refused unread (not a regular file, too large) reports why and returns false: the run
// ends there.
bool check10(SubtitleDocument& doc, SourceFile& source);

// Applies an [offset:] of offsetMs (signed, may have a fraction): a positive offset moves every
// line earlier, a negative one later, as players read the tag. Times moved before 0:00 start at
// exactly 0:00.000; start times end normalised. End times move by the same amount, so lines
// keep their lengths.
void doOffset(SubtitleDocument& doc, double offsetMs);

// The question a single-file run may ask: "目标文件已存在，是否覆盖？". true goes on, false ends
// the run silently.
using ConfirmOverwrite = std::function<bool(const QString& outputPath)>;

struct SingleConversion {
    QString sourcePath;
    QString outputPath;
    OptionInput options;
};

enum class ConversionResult { Succeeded, Failed, Cancelled };

struct ConversionOutcome {
    ConversionResult result = ConversionResult::Failed;
    // What went wrong, in the order it happened, for the caller to show one by one (messageText()
    // turns their "/\\" marks into line breaks). Empty on success and on a silent cancel.
    QStringList messages;
};

// The single-file run: validation, overwrite question, preparation, reset, read, offset, write.
// "转换失败！" follows a reader's or writer's own message.
ConversionOutcome runSingleConversion(SubtitleDocument& doc, const SingleConversion& job,
                                      const ConfirmOverwrite& confirmOverwrite);

// The batch run of one list, file by file. Never asks; failures are collected into
// doc.report.errorLog (which the caller clears before a run) and set doc.report.hadError.
class BatchConversion {
  public:
    // extension: the outputs' own ("ass" for the SSA text), empty for the target type's.
    BatchConversion(SubtitleDocument& doc, QString outputFolder, QString extension = QString());
    BatchConversion(const BatchConversion&) = delete;
    BatchConversion& operator=(const BatchConversion&) = delete;

    // Converts one source into the output folder, with the document's current target type.
    // Returns the output path written (empty when the file failed).
    QString convert(const QString& sourcePath);

  private:
    // Moves the messages of the file just converted into the log.
    void logMessages(const QString& sourcePath);

    SubtitleDocument& m_doc;
    QString m_folder;
    QString m_extension;
};

// The two halves of a conversion, for a window that changes the document in between. Reading:
// preparation, reset, reader, Chinese conversion and negative times settled, the offset left as
// read (doc.offsetMs); false when nothing can be written, the messages in doc.messages.
bool readSourceInto(SubtitleDocument& doc, const QString& sourcePath);
// Writing with doc.targetType's writer; false with the messages in doc.messages.
bool writeTargetFrom(SubtitleDocument& doc, const QString& outputPath);

// "请添加文件到列表后再转换！" when the list is empty, then the option checks.
QString validateBatch(const SubtitleDocument& doc, int listSize);

// The output folder: the text given, or the folder of the first source when empty, always
// ending with a separator.
QString batchOutputFolder(const QString& folderText, const QString& firstSource);

// folder + base name + "." + ext; while a file exists there, "-new" goes before the extension.
QString batchOutputPath(const QString& folder, const QString& sourcePath, const QString& extension,
                        bool* renamed = nullptr);

// The lines of BatchConvert.log.
QStringList batchLogLines(const QString& errorLog, const QDateTime& when);

// The output path the windows propose when a target is chosen: from the output text when it
// holds one, else beside the source (or in ownFolder when given), with the target's extension;
// "-new" before the extension when it would be the source itself.
QString proposeOutputPath(const QString& sourcePath, const QString& outputText, const QString& extension,
                          const QString& ownFolder = QString());

// Folder texts end with a separator.
QString withTrailingSeparator(const QString& folder);
