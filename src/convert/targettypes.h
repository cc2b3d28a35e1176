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
// Short names used on the command line: txt lrc srt ssa ksc snc utf krc qly smi1 smi2 srtframe.
QString cliName(int targetType);
int fromCliName(const QString& name);  // -1 when unknown

}  // namespace TargetTypes
