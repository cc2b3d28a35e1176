/*
 * Fixed Chinese help texts for a tip panel. Target tips are looked up by number in a table, while
 * the load, option and setting tips are standalone functions, and nothing here keeps any state.
 */
#include "convert/ui/converttips.h"

#include <iterator>

namespace ConvertTips {

namespace {

// clang-format off
const char* const kTargetTips[] = {
    "　　ＴＸＴ文件是普通文本文件，可用记事本等工具打开。将歌词字幕文件转换为此格式可以去除时间信息并进行排序，方便进行打印等操作。",
    "　　ＬＲＣ文件是同步歌词文件，内含时间标签信息。此类型文件广泛用于各种随身听和播放器中。您可以将电影字幕转换为此格式，从而实现“听电影看对白”学外语。",
    "　　ＳＲＴ文件是电影字幕文件，由于其格式简单，常被用于电影外挂字幕。您可以将歌词文件转换为此格式，从而方便地为自己制作的ＭＶ添加字幕。",
    "　　ＳＳＡ文件是电影字幕文件，属于外挂字幕，与ＳＲＴ相比拥有更多参数设置，应用比较广泛。",
    "　　ＫＳＣ文件是小灰熊卡拉ＯＫ字幕文件，时间信息精确到字。请您注意：由于其他歌词字幕文件中的时间信息仅精确到行，所以在转换为ＫＳＣ时会出现不精确的问题。",
    "　　ＳＮＣ文件是同步歌词文件，用于某些随身听中。",
    "　　ＵＴＦ文件是会声会影次标题文件，将歌词字幕文件转换为此格式后，可以导入会声会影１０或更高版本中，极大地简化了烦琐的字幕制作过程。",
    "　　ＫＲＣ文件是同步歌词文件，用于超级兔子快乐影音播放器中。请注意，此处ＫＲＣ并非指酷狗歌词。",
    "　　ＱＬＹ文件是同步歌词文件，用于文曲星中的音乐播放器。",
    "　　ＳＭＩ文件是微软播放器支持的字幕文件。单行ＳＭＩ文件将歌词以单行的形式呈现。",
    "　　ＳＭＩ文件是微软播放器支持的字幕文件。双行ＳＭＩ可以将歌词以双行的形式呈现，带有颜色变换效果。",
    "　　ＳＲＴ文件以帧数表示时间数，主要用于Adobe Encore DVD等非编软件中。",
};
// clang-format on

}  // namespace

QString atLoad() {
    return QStringLiteral("　　请您在选择源文件后选择转换类型，软件会自动为您填写输出文件。");
}

// The table's position is the target type: 0 gives the TXT tip, 11 the frame-counted SRT tip, and
// -1 or 12 an empty string. A new entry must therefore go at its type's number. The entries are
// plain char literals decoded as UTF-8, so the compiler has to emit them in that encoding.
QString forTarget(int targetType) {
    if (targetType < 0 || targetType >= int(std::size(kTargetTips))) return QString();
    return QString::fromUtf8(kTargetTips[targetType]);
}

QString lastLine() {
    return QStringLiteral(
        "　　请输入最后一行字幕的持续时间，范围：0~"
        "3600，允许小数。由于ＬＲＣ等格式的歌词没有提供最后一行的结束时间，所以需要人工输入。");
}

QString frame() {
    return QStringLiteral("　　帧率设置，如果转换中不涉及以帧数表示时间的ＳＲＴ字幕文件，则无需设置");
}

QString header() {
    return QStringLiteral("　　如果您需要保留文件头的歌名，歌手，专辑，编辑等信息，请选中此项。");
}

QString offset() {
    return QStringLiteral(
        "　　偏移量通常记录了歌词文件中对于时间的修正信息，正值表示整体提前，负值表示整体错后。如果您需要保留"
        "偏"
        "移量，请选中此项。");
}

}  // namespace ConvertTips
