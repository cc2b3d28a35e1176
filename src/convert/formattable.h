#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

#include "convert/formats/registry.h"

// Every format the converter reads or writes, one row each. The windows' target lists and file
// filters, the output names they propose, the command line's target names, the driver's choice
// of reader and writer, the fuzz targets and the shell completion all come from these rows (or a
// test checks them against the rows). Adding a format: one formats/<name>.{h,cpp} pair and one
// row in formattable.cpp.
namespace Formats {

// What a format's lines can carry beyond a start time.
enum class Holds : unsigned {
    LineTimes = 0x1,     // an end as well as a start
    Syllables = 0x2,     // a time for each character or word
    Translations = 0x4,  // a translation (or romanisation) with the line
};
Q_DECLARE_FLAGS(Capabilities, Holds)

// The finest time the format writes.
enum class TimeUnit { Millisecond, Hundredth, Second, Frame };

struct FormatRow {
    QString id;  // "lrc", "smi2": for code and tests, never shown
    // The number the windows and settings know a target by (0.. without gaps, in the order of
    // the windows' labels); -1 for a format that is only read.
    int targetType = -1;
    QString caption;     // the windows' target label ("LRC歌词文件"); empty for a format only read
    QString filterName;  // what the file dialogs call it ("Windows Media Player字幕文件")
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

// All rows, in the order the file dialogs list them.
const QList<FormatRow>& table();

// Target types 0..targetCount()-1, each a row with a writer.
int targetCount();
const FormatRow* target(int targetType);  // nullptr outside 0..targetCount()-1
int targetTypeOf(const QString& id);      // -1 when no target has that id

// The row whose reader takes a source, by the longest of the rows' extensions its path ends
// with (ignoring case); nullptr when none does.
const FormatRow* forSource(const QString& sourcePath);
// The extension a path's file name ends with: the longest one of the table's (read or output
// names, as the path spells it), else whatever follows the name's last dot; empty when none.
QString extensionOf(const QString& path);
// path with its extension replaced by extension: a table extension of any length, or any other of
// three characters after a dot, is replaced; a name without one gets ".extension" appended.
QString withExtension(const QString& path, const QString& extension);

// The target an output path names by its extension (the first target whose output names hold
// it), or -1.
int targetForPath(const QString& path);
// The target a command-line name stands for (ignoring case), or -1.
int targetForCliName(const QString& name);
// Every command-line target name, targets in order, each target's names in its row's order.
QStringList cliNames();
// The output extension for a target when the user names an output: the row's output name the
// path ends with, else the row's first.
QString outputExtensionFor(int targetType, const QString& namedPath);
// The output extension a command-line name stands for: the name itself when it is one of the
// target's output names ("ass"), else the target's first.
QString outputExtensionForCliName(const QString& name);

// Every extension a reader takes, in table order.
QStringList readableExtensions();
// The open dialog's filter: all readable formats together, then each, "Name (*.a, *.b)|*.a;*.b"
// joined by "|".
QString sourceFilter();
// The save dialog's filter: each target whose output names no earlier target already offers.
QString outputFilter();

}  // namespace Formats

Q_DECLARE_OPERATORS_FOR_FLAGS(Formats::Capabilities)
