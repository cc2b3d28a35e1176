#pragma once

#include <QString>

// The twelve output types, numbered as the conversion windows' target labels are.
namespace TargetTypes {

constexpr int kCount = 12;

// "TXT文本文件", "LRC歌词文件", ... ; empty for an index outside 0..11.
QString caption(int targetType);
// The extension the windows propose for the output: "txt", "lrc", ..., "smi" for 9 and 10,
// "srt" for 11.
QString extension(int targetType);
// Short names used on the command line: txt lrc srt ssa ksc snc utf krc qly smi1 smi2 srtframe,
// and "ass": the SSA text (already "v4.00+") under the extension ASS readers look for.
QString cliName(int targetType);
int fromCliName(const QString& name);  // -1 when unknown
// The output extension a command-line type name stands for ("ass" for "ass").
QString extensionForCliName(const QString& name);
// The extension for a target when the user has named an output: the SSA target keeps ".ass"
// when the name has it, every other case is extension(targetType).
QString extensionFor(int targetType, const QString& namedPath);

}  // namespace TargetTypes
