#pragma once

#include <QString>

// The output types by number, as the conversion windows' target labels are numbered: a view of
// the format table (convert/formattable.h).
namespace TargetTypes {

// The targets the conversion windows show as labels, 0..11; further targets of the table come
// after them.
constexpr int kCount = 12;

// "TXT文本文件", "LRC歌词文件", ... ; empty for a number no target has.
QString caption(int targetType);
// The extension the windows propose for the output: "txt", "lrc", ..., "smi" for 9 and 10,
// "srt" for 11.
QString extension(int targetType);
// The canonical command-line name: txt lrc srt ssa ksc snc utf krc qly smi1 smi2 srtframe.
QString cliName(int targetType);
// Any of a target's command-line names ("ass" is the SSA text, already "v4.00+", under the
// extension ASS readers look for); -1 when unknown.
int fromCliName(const QString& name);
// The output extension a command-line type name stands for ("ass" for "ass").
QString extensionForCliName(const QString& name);
// The extension for a target when the user has named an output: one of the target's own output
// names when the name ends with it (".ass" for the SSA target), else extension(targetType).
QString extensionFor(int targetType, const QString& namedPath);

}  // namespace TargetTypes
