#include "convert/formats/registry.h"

#include <QStringList>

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

namespace {

struct SourceFormat {
    const char16_t* extension;
    ReaderFn reader;
};

// Looked up by the end of the source's name, ignoring case. One format a line:
// clang-format off
constexpr SourceFormat kSourceFormats[] = {
    {u"lrc", WordFormats::readLrcByContent},  // plain, enhanced or verbatim
    {u"srt", readSRT},
    {u"utf", readSRT},
    {u"ssa", WordFormats::readSsaByContent},  // with or without karaoke tags
    {u"ass", WordFormats::readSsaByContent},  // Advanced SubStation: the same sections and event lines
    {u"smi", readSMI},
    {u"sami", readSMI},
    {u"ksc", readKSC},
    {u"krc", WordFormats::readKrcByContent},  // 快乐影音's plain KRC, or KuGou's KRC text
    {u"qrc", WordFormats::readQrc},
    {u"yrc", WordFormats::readYrc},
    {u"lys", WordFormats::readLys},
    {u"ttml", WordFormats::readTtml},
    {u"vtt", WordFormats::readVtt},
    {u"qly", readQLY},
    {u"snc", readSNC},
};
// clang-format on

}  // namespace

ReaderFn readerForSource(const QString& sourcePath) {
    for (const SourceFormat& f : kSourceFormats) {
        if (sourcePath.endsWith(QStringView(f.extension), Qt::CaseInsensitive)) return f.reader;
    }
    return nullptr;
}

qsizetype sourceExtensionSize(const QString& sourcePath) {
    return sourcePath.endsWith(u".sami", Qt::CaseInsensitive) ? 4 : 3;
}

WriterFn writerForTarget(int targetType) {
    switch (targetType) {
        case 0:
            return writeTXT;
        case 1:
            return writeLRC;
        case 2:
            return writeSRT;
        case 3:
            return writeSSA;
        case 4:
            return writeKSC;
        case 5:
            return writeSNC;
        case 6:
            return writeSRT;
        case 7:
            return writeKRC;
        case 8:
            return writeQLY;
        case 9:
            return [](SubtitleDocument& doc, const QString& path) { writeSMI(doc, path, 1); };
        case 10:
            return [](SubtitleDocument& doc, const QString& path) { writeSMI(doc, path, 2); };
        case 11:
            return writeSRTframe;
        default:
            return nullptr;
    }
}

QStringList readableExtensions() {
    QStringList list;
    for (const SourceFormat& f : kSourceFormats)
        list.append(QString::fromUtf16(f.extension));
    return list;
}
