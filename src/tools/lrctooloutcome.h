#pragma once

#include <QString>
#include <QStringList>

// What one run of an LRC tool came to. The windows show message in a box (a warning for
// Refused and Failed); the command line prints it.
struct LrcToolOutcome {
    enum class Result {
        Refused,  // a check of the parameters failed: nothing was read or written
        Failed,   // reading or writing failed: the window closes after showing the message
        Succeeded,
    };
    Result result = Result::Refused;
    QString message;
    QStringList writtenFiles;   // every file written, in order
    qsizetype unencodable = 0;  // characters the output encoding could not hold (written as "?")
    int failedFiles = 0;        // merge: sources that could not be merged (the rest was written)
    QStringList notices;        // said besides the message: lines skipped for a reason the user should know

    bool succeeded() const { return result == Result::Succeeded; }
    static LrcToolOutcome refused(const QString& message) { return {Result::Refused, message, {}, 0, 0, {}}; }
    static LrcToolOutcome failed(const QString& message) { return {Result::Failed, message, {}, 0, 0, {}}; }
};

namespace LrcToolPaths {

// True when the path ends, in any case, in "lrc": the tools' test of an LRC path.
bool endsWithLrc(const QString& path);
// The path without its last four characters + "-new.lrc" (the browse buttons' proposal).
QString newLrcPath(const QString& input);
// The output proposed when the input path of the join or split tool changes; empty when the input
// is too short or its fourth character from the end is not ".". customFolder is the options
// window's own output folder, empty when outputs go beside their inputs.
QString proposedOutput(const QString& input, const QString& customFolder);

}  // namespace LrcToolPaths
