/*
 * Answers questions about output types from one table indexed by the type number, checking the
 * range before reading by number. ASS has no row of its own: it is another name for the SSA type,
 * so the functions that take a name or path test for it before turning to the table.
 */
#include "convert/targettypes.h"

namespace TargetTypes {
namespace {

struct Entry {
    const char* caption;
    const char16_t* extension;
    const char16_t* cliName;
};

// Row order is the numbering, so a moved row changes its type's number, and kSsa must remain the
// index of the SSA row.
const Entry kTypes[kCount] = {
    {"TXT文本文件", u"txt", u"txt"},  {"LRC歌词文件", u"lrc", u"lrc"},
    {"SRT字幕文件", u"srt", u"srt"},  {"SSA字幕文件", u"ssa", u"ssa"},
    {"KSC字幕文件", u"ksc", u"ksc"},  {"SNC歌词文件", u"snc", u"snc"},
    {"UTF字幕文件", u"utf", u"utf"},  {"KRC歌词文件", u"krc", u"krc"},
    {"QLY歌词文件", u"qly", u"qly"},  {"单行SMI文件", u"smi", u"smi1"},
    {"双行SMI文件", u"smi", u"smi2"}, {"以帧数表示的SRT字幕文件", u"srt", u"srtframe"},
};

bool valid(int t) {
    return t >= 0 && t < kCount;
}

}  // namespace

QString caption(int t) {
    return valid(t) ? QString::fromUtf8(kTypes[t].caption) : QString();
}
QString extension(int t) {
    return valid(t) ? QString::fromUtf16(kTypes[t].extension) : QString();
}
QString cliName(int t) {
    return valid(t) ? QString::fromUtf16(kTypes[t].cliName) : QString();
}

namespace {
const QString kAss = QStringLiteral("ass");
constexpr int kSsa = 3;
}  // namespace

int fromCliName(const QString& name) {
    if (name.compare(kAss, Qt::CaseInsensitive) == 0) return kSsa;
    for (int t = 0; t < kCount; ++t) {
        if (name.compare(QStringView(kTypes[t].cliName), Qt::CaseInsensitive) == 0) return t;
    }
    return -1;
}

QString extensionForCliName(const QString& name) {
    if (name.compare(kAss, Qt::CaseInsensitive) == 0) return kAss;
    // An unknown name becomes -1, for which extension() returns an empty text.
    return extension(fromCliName(name));
}

QString extensionFor(int targetType, const QString& namedPath) {
    // "song.ASS" with the SSA target gives "ass"; with the SRT target it still gives "srt".
    if (targetType == kSsa && namedPath.endsWith(u".ass", Qt::CaseInsensitive)) return kAss;
    return extension(targetType);
}

}  // namespace TargetTypes
