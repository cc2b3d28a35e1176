#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

#include "convert/formats/registry.h"

// Every format the converter reads or writes, one row each. The windows' target lists and file
// filters, the output names they propose, the command line's target names, the driver's choice
// of reader and writer, the fuzz targets and the shell completion all come from these rows.
// Adding a format: one formats/<name>.{h,cpp} pair and one row in formattable.cpp.
namespace Formats {

// What a format's lines can carry beyond a start time.
enum class Holds : unsigned {
    LineTimes = 0x1,     // an end as well as a start
    Syllables = 0x2,     // a time for each character or word
    Translations = 0x4,  // a translation (or romanisation) with the line
};
Q_DECLARE_FLAGS(Capabilities, Holds)

// The finest time the format writes.
enum class TimeUnit { Millisecond, Hundredth, Frame };

struct FormatRow {
    QString id;       // "lrc", "smi2": for code and tests, never shown
    QString caption;  // the windows' target label ("LRC歌词文件"); empty for a format only read
    // Names a source of this format ends with, ignoring case, without the dot, any length
    // ("sami", "ttml"). A target that shares its reader with another row lists none.
    QStringList extensions;
    // Names an output of this format may end with; the first is the one proposed.
    QStringList outputExtensions;
    // tonvelle-convert target names; the first is the canonical one. A name that is also one of
    // outputExtensions ("ass") names the output extension too.
    QStringList cliNames;
    ReaderFn reader = nullptr;
    WriterFn writer = nullptr;
    Capabilities holds = {};
    TimeUnit unit = TimeUnit::Millisecond;

    bool isTarget() const { return writer != nullptr; }
};

// All rows, targets first in the windows' order.
const QList<FormatRow>& table();

// Target types are indexes into this list: the rows with a writer, in the windows' order.
int targetCount();
const FormatRow* target(int targetType);  // nullptr outside 0..targetCount()-1
int targetTypeOf(const QString& id);      // -1 when no target has that id

// The row whose reader takes a source, by the longest of the rows' extensions its path ends
// with (ignoring case); nullptr when none does.
const FormatRow* forSource(const QString& sourcePath);
// The target a path names by its extension (the first target listing it), or -1.
int targetForPath(const QString& path);
// The target a command-line name stands for, or -1.
int targetForCliName(const QString& name);

// Every extension a reader takes, in table order (the open dialog's filter).
QStringList readableExtensions();

}  // namespace Formats

Q_DECLARE_OPERATORS_FOR_FLAGS(Formats::Capabilities)
