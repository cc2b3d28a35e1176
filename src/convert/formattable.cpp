/*
 * Keeps one table of the lyric and subtitle formats and answers lookups on it: which row reads a
 * source, which target a path or command-line name means, and which extensions and filter strings
 * go with them. The rows are built once, on the first lookup, together with a list of pointers to
 * them indexed by target type. Source lookups and filters walk the rows in table order. Target
 * lookups walk the pointer list, so where rows share an extension the lowest target type wins. No
 * lookup names a format itself; what sets one apart stands in its row.
 */
#include "convert/formattable.h"

#include "convert/formats/krc.h"
#include "convert/formats/ksc.h"
#include "convert/formats/lrc.h"
#include "convert/formats/qly.h"
#include "convert/formats/smi.h"
#include "convert/formats/snc.h"
#include "convert/formats/srt.h"
#include "convert/formats/ssa.h"
#include "convert/formats/txt.h"
#include "convert/formats/wordformats.h"

namespace Formats {
namespace {

// Fixes writeSMI's third argument, so that the writer column can hold a function of document and
// path alone; writeSmiTwoRows does the same with 2.
void writeSmiOneRow(SubtitleDocument& doc, const QString& path) {
    writeSMI(doc, path, 1);
}
void writeSmiTwoRows(SubtitleDocument& doc, const QString& path) {
    writeSMI(doc, path, 2);
}

// Fields are positional, so a value must stay in its column. A row that is only written has a null
// reader and an empty "read from" list, which keeps forSource from ever picking it. Row order
// shows in the filters and settles ties in forSource; the type column is a separate numbering, as
// smi1 (type 9) standing before ksc (type 4) shows.
QList<FormatRow> rows() {
    using H = Holds;
    using U = TimeUnit;
    namespace W = WordFormats;
    // clang-format off
    return {
        // id         type caption                    filter name                      read from         output names      command line        reader   writer           holds                     unit
        {"txt",       0,  "TXT文本文件",               "TXT文本文件",                    {},               {"txt"},          {"txt"},            nullptr, writeTXT,        {},                       U::Millisecond},
        {"lrc",       1,  "LRC歌词文件",               "LRC歌词文件",                    {"lrc"},          {"lrc"},          {"lrc"},            W::readLrcByContent, writeLRC, H::Translations,   U::Hundredth},
        {"srt",       2,  "SRT字幕文件",               "SRT字幕文件",                    {"srt"},          {"srt"},          {"srt"},            readSRT, writeSRT,        H::LineTimes | H::Translations, U::Millisecond},
        // Advanced SubStation: the same sections and event lines
        {"ssa",       3,  "SSA字幕文件",               "SSA/ASS字幕文件",                {"ssa", "ass"},   {"ssa", "ass"},   {"ssa", "ass"},     W::readSsaByContent, writeSSA, H::LineTimes | H::Translations, U::Hundredth},
        {"smi1",      9,  "单行SMI文件",               "Windows Media Player字幕文件",   {"smi", "sami"},  {"smi"},          {"smi1"},           readSMI, writeSmiOneRow,  {},                       U::Millisecond},
        {"ksc",       4,  "KSC字幕文件",               "小灰熊卡拉OK字幕文件",            {"ksc"},          {"ksc"},          {"ksc"},            readKSC, writeKSC,        H::LineTimes | H::Syllables, U::Millisecond},
        {"snc",       5,  "SNC歌词文件",               "SNC同步字幕文件",                {"snc"},          {"snc"},          {"snc"},            readSNC, writeSNC,        {},                       U::Hundredth},
        {"utf",       6,  "UTF字幕文件",               "会声会影次标题字幕文件",          {"utf"},          {"utf"},          {"utf"},            readSRT, writeSRT,        H::LineTimes | H::Translations, U::Millisecond},
        {"krc",       7,  "KRC歌词文件",               "快乐影音歌词文件",                {"krc"},          {"krc"},          {"krc"},            W::readKrcByContent, writeKRC, {},               U::Hundredth},
        {"qly",       8,  "QLY歌词文件",               "文曲星歌词文件",                  {"qly"},          {"qly"},          {"qly"},            readQLY, writeQLY,        {},                       U::Second},
        {"smi2",      10, "双行SMI文件",               "Windows Media Player字幕文件",   {},               {"smi"},          {"smi2"},           nullptr, writeSmiTwoRows, H::Syllables,             U::Millisecond},
        {"srtframe",  11, "以帧数表示的SRT字幕文件",    "SRT字幕文件",                    {},               {"srt"},          {"srtframe"},       nullptr, writeSRTframe,   H::LineTimes | H::Translations, U::Frame},
        // Word-timed lyrics: the targets after the twelve labels, chosen under "其他格式：". The .lrc,
        // .krc and .ssa/.ass rows above read them by what the file holds.
        {"elrc",      12, "增强LRC（逐字）",           "增强LRC歌词文件",                {},               {"lrc"},          {"elrc"},           nullptr, W::writeElrc, H::Syllables | H::Translations, U::Hundredth},
        {"vlrc",      13, "逐字LRC",                  "逐字LRC歌词文件",                {},               {"lrc"},          {"vlrc"},           nullptr, W::writeVlrc, H::Syllables | H::Translations, U::Millisecond},
        {"krc-words", 14, "KRC歌词（酷狗）",           "酷狗KRC歌词文本",                {},               {"krc"},          {"krc-words"},      nullptr, W::writeKrcWords, H::LineTimes | H::Syllables | H::Translations, U::Millisecond},
        {"qrc",       15, "QRC歌词（QQ音乐）",         "QQ音乐QRC歌词文件",              {"qrc"},          {"qrc"},          {"qrc"},            W::readQrc, W::writeQrc,  H::LineTimes | H::Syllables, U::Millisecond},
        {"yrc",       16, "YRC歌词（网易云）",         "网易云音乐YRC歌词文件",          {"yrc"},          {"yrc"},          {"yrc"},            W::readYrc, W::writeYrc,  H::LineTimes | H::Syllables, U::Millisecond},
        {"lys",       17, "LYS逐字歌词",              "Lyricify Syllable歌词文件",      {"lys"},          {"lys"},          {"lys"},            W::readLys, W::writeLys,  H::LineTimes | H::Syllables, U::Millisecond},
        {"ttml",      18, "TTML歌词",                 "TTML歌词文件",                   {"ttml"},         {"ttml"},         {"ttml"},           W::readTtml, W::writeTtml, H::LineTimes | H::Syllables | H::Translations, U::Millisecond},
        {"ass-karaoke", 19, "ASS卡拉OK字幕",          "ASS卡拉OK字幕文件",              {},               {"ass"},          {"ass-karaoke"},    nullptr, W::writeAssKaraoke, H::LineTimes | H::Syllables | H::Translations, U::Hundredth},
        {"vtt",       20, "WebVTT字幕",               "WebVTT字幕文件",                 {"vtt"},          {"vtt"},          {"vtt"},            W::readVtt, W::writeVtt,  H::LineTimes | H::Syllables, U::Millisecond},
    };
    // clang-format on
}

// The pointers in targets lead into table's own storage, so table must not grow, shrink or be
// reassigned once the constructor has run. Its initialiser fills it before the constructor body
// starts.
struct Index {
    QList<FormatRow> table = rows();
    QList<const FormatRow*> targets;

    Index() {
        for (const FormatRow& r : table) {
            if (r.targetType < 0) continue;
            // Rows may come out of type order: smi1 (9) arrives when the list holds 4 entries and
            // stretches it to 10, and the rows after it fill slots 4 to 8. The types must leave no
            // gap in the end, since the loops over targets dereference every slot.
            if (r.targetType >= targets.size()) targets.resize(r.targetType + 1);
            targets[r.targetType] = &r;
        }
    }
};

// Built on the first call and kept until the program ends, so row pointers handed out by target
// and forSource stay valid for callers. The language makes this first construction safe when
// threads race for it.
const Index& index() {
    static const Index i;
    return i;
}

// The file name part of a path: a dot in a folder's name is no extension.
QStringView fileName(const QString& path) {
    // Without a slash lastIndexOf gives -1, and the + 1 turns that into the whole path. The result
    // is a view into path and must not outlive it.
    return QStringView(path).mid(path.lastIndexOf(u'/') + 1);
}

// The name must be longer than the extension, which also keeps the index of the dot from going
// below 0: "x.SRT" and ".srt" end with "srt", but "srt" and "xsrt" do not.
bool endsWithExtension(QStringView name, const QString& extension) {
    return name.size() > extension.size() && name[name.size() - extension.size() - 1] == u'.' &&
           name.endsWith(extension, Qt::CaseInsensitive);
}

// For the name N and the extensions ssa and ass this gives "N (*.ssa, *.ass)|*.ssa;*.ass": the
// caption, a bar, then the patterns.
QString filterEntry(const QString& name, const QStringList& extensions) {
    QStringList patterns;
    for (const QString& e : extensions)
        patterns << QStringLiteral("*.") + e;
    return name + QStringLiteral(" (") + patterns.join(QStringLiteral(", ")) + QStringLiteral(")|") +
           patterns.join(u';');
}

}  // namespace

// In row order, so an index into this list is not a target type; target does that lookup.
const QList<FormatRow>& table() {
    return index().table;
}

// One more than the highest target type: types 0 to 20 give 21.
int targetCount() {
    return int(index().targets.size());
}

// Null for a type outside the list, -1 included, so the result of a failed search can be passed
// straight in.
const FormatRow* target(int targetType) {
    const auto& targets = index().targets;
    return targetType >= 0 && targetType < targets.size() ? targets[targetType] : nullptr;
}

// The id must match exactly, case included, unlike the command-line names; -1 when no target has
// it.
int targetTypeOf(const QString& id) {
    for (const FormatRow& r : table())
        if (r.targetType >= 0 && r.id == id) return r.targetType;
    return -1;
}

const FormatRow* forSource(const QString& sourcePath) {
    // A source is read by the end of its name, dot or not, as it always was ("x.SRT", "xsrt").
    const FormatRow* found = nullptr;
    // Starting at 0 means an empty extension could never match. The strict comparison below lets
    // the longest ending win and keeps the earlier row on a tie.
    qsizetype longest = 0;
    for (const FormatRow& r : table()) {
        for (const QString& e : r.extensions) {
            if (e.size() > longest && sourcePath.endsWith(e, Qt::CaseInsensitive)) {
                found = &r;
                longest = e.size();
            }
        }
    }
    // Null when no row reads such a name. "song.ass" finds the ssa row, because ass-karaoke lists
    // "ass" only as an output extension.
    return found;
}

namespace {

// How long the table extension a name ends with is (the longest that fits), 0 for none.
qsizetype tableExtensionSize(QStringView name) {
    // Both lists are searched because some extensions are only written: "txt" stands in no row's
    // read list. The dot is required here, unlike in forSource.
    qsizetype longest = 0;
    for (const FormatRow& r : table()) {
        for (const QStringList* names : {&r.extensions, &r.outputExtensions})
            for (const QString& e : *names)
                if (e.size() > longest && endsWithExtension(name, e)) longest = e.size();
    }
    return longest;
}

}  // namespace

// Keeps the spelling of the path, so "x.SRT" gives "SRT". An extension outside the table is
// whatever follows the last dot, which is empty for "x."; a name without a dot gives an empty
// string.
QString extensionOf(const QString& path) {
    const QStringView name = fileName(path);
    if (const qsizetype known = tableExtensionSize(name); known > 0) return name.right(known).toString();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toString();
}

// The extension is passed without its dot.
QString withExtension(const QString& path, const QString& extension) {
    const QStringView name = fileName(path);
    qsizetype size = tableExtensionSize(name);
    // Any other three letters after a dot were always taken for an extension.
    if (size == 0 && name.size() >= 4 && name[name.size() - 4] == u'.') size = 3;
    // Only the letters are cut and the old dot stays: "a.ttml" loses 4 and becomes "a." plus the
    // new extension. "a.mp3" loses 3 by the rule above, while "a.flac" fits neither case and turns
    // into "a.flac.lrc".
    if (size > 0) return path.chopped(size) + extension;
    return path + u'.' + extension;
}

// Goes by target type from 0 up, so the first row with the extension wins: ".lrc" gives 1 and not
// elrc's 12, ".srt" gives 2 and not srtframe's 11. The later ones can't be reached by path, only
// by id, type or command-line name.
int targetForPath(const QString& path) {
    const QStringView name = fileName(path);
    for (const FormatRow* r : index().targets)
        for (const QString& e : r->outputExtensions)
            if (endsWithExtension(name, e)) return r->targetType;
    return -1;
}

// The whole name must match, in any case; -1 when none does.
int targetForCliName(const QString& name) {
    for (const FormatRow* r : index().targets)
        for (const QString& n : r->cliNames)
            if (name.compare(n, Qt::CaseInsensitive) == 0) return r->targetType;
    return -1;
}

// In order of target type, not of table rows, so smi1 comes after qly.
QStringList cliNames() {
    QStringList names;
    for (const FormatRow* r : index().targets)
        names += r->cliNames;
    return names;
}

// An extension the path already carries is kept if the target can write it: for type 3, "x.ass"
// gives "ass", while "x.mp3" gives the row's first, "ssa". The spelling returned is the table's,
// and an unknown type gives an empty string.
QString outputExtensionFor(int targetType, const QString& namedPath) {
    const FormatRow* r = target(targetType);
    if (!r) return QString();
    const QStringView name = fileName(namedPath);
    for (const QString& e : r->outputExtensions)
        if (endsWithExtension(name, e)) return e;
    return r->outputExtensions.value(0);
}

// A name that is itself one of the row's extensions picks that one, so "ass" gives "ass" although
// the row lists "ssa" first. A name such as "elrc" is no extension and falls back to the first,
// "lrc".
QString outputExtensionForCliName(const QString& name) {
    const FormatRow* r = target(targetForCliName(name));
    if (!r) return QString();
    for (const QString& e : r->outputExtensions)
        if (name.compare(e, Qt::CaseInsensitive) == 0) return e;
    return r->outputExtensions.value(0);
}

QStringList readableExtensions() {
    QStringList list;
    for (const FormatRow& r : table())
        list += r.extensions;
    return list;
}

// The first entry joins the extensions of all readable rows; then each of those rows gets its own.
// Rows that are only written are left out, as they would give an entry without patterns.
QString sourceFilter() {
    QStringList entries{filterEntry(QStringLiteral("所有支持格式"), readableExtensions())};
    for (const FormatRow& r : table())
        if (!r.extensions.isEmpty()) entries << filterEntry(r.filterName, r.extensions);
    return entries.join(u'|');
}

// A row is left out when earlier rows have offered all its extensions, so smi2 adds nothing after
// smi1. An entry's position therefore doesn't tell the target type.
QString outputFilter() {
    QStringList entries;
    QStringList offered;
    for (const FormatRow& r : table()) {
        if (!r.isTarget()) continue;
        // Starts true, so a row without output extensions would be skipped as well; a single new
        // extension is enough to keep a row.
        bool already = true;
        for (const QString& e : r.outputExtensions)
            already = already && offered.contains(e);
        if (already) continue;
        offered += r.outputExtensions;
        entries << filterEntry(r.filterName, r.outputExtensions);
    }
    return entries.join(u'|');
}

}  // namespace Formats
