/*
 * Keeps computed peaks on disk, one binary file per media path. keyOf() takes the media file's
 * path, size and time; store() writes them in a header before the raw peaks, and load() returns an
 * entry only if that header still equals the key it is given. Both refuse a key of size -1, and an
 * entry that fails a check counts as not found.
 */
#include "peaks/peakscache.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr char kMagic[8] = {'T', 'V', 'P', 'E', 'A', 'K', 'S', '\n'};
// Nothing the program plays runs for days; a larger count is a damaged entry.
constexpr qint64 kMaxPeaks = qint64(48) * 3600 * Peaks::kPerSecond;

}  // namespace

PeaksCache::Key PeaksCache::keyOf(const QString& path) {
    const QFileInfo info(path);
    Key key;
    key.path = info.absoluteFilePath();
    if (info.isFile()) {
        key.size = info.size();
        key.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    }
    return key;
}

QString PeaksCache::entryPath(const QString& mediaPath) const {
    // SHA-1 serves only to turn a path of whatever length and characters into a 40-digit file
    // name; load() also compares the path stored inside the entry.
    const QByteArray hash = QCryptographicHash::hash(mediaPath.toUtf8(), QCryptographicHash::Sha1).toHex();
    return m_folder + QLatin1Char('/') + QString::fromLatin1(hash) + QStringLiteral(".peaks");
}

std::optional<PeaksCache::Entry> PeaksCache::load(const Key& key) const {
    if (key.size < 0) return std::nullopt;
    QFile file(entryPath(key.path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    char magic[sizeof kMagic];
    if (in.readRawData(magic, sizeof magic) != int(sizeof magic) || memcmp(magic, kMagic, sizeof magic) != 0)
        return std::nullopt;
    quint32 version = 0, perSecond = 0;
    QString path;
    qint64 size = 0, modified = 0, count = 0;
    quint8 status = 0;
    Entry entry;
    in >> version >> perSecond;
    // Tested before the remaining fields are read, since another version may lay them out
    // differently.
    if (version != kFormatVersion || perSecond != quint32(Peaks::kPerSecond)) return std::nullopt;
    in >> path >> size >> modified >> status >> entry.duration >> count;
    if (in.status() != QDataStream::Ok || path != key.path || size != key.size || modified != key.modifiedMs)
        return std::nullopt;
    // What is left of the file must be exactly the peaks. Testing this before resize() keeps a
    // damaged count from allocating memory the file has no data for.
    if (count < 0 || count > kMaxPeaks || file.size() - file.pos() != count * qint64(sizeof(Peak)))
        return std::nullopt;
    if (status == quint8(PeaksProgress::Status::NoAudio))
        entry.status = PeaksProgress::Status::NoAudio;
    else if (status != quint8(PeaksProgress::Status::Done))
        return std::nullopt;
    entry.peaks.resize(size_t(count));
    const qint64 bytes = count * qint64(sizeof(Peak));
    if (in.readRawData(reinterpret_cast<char*>(entry.peaks.data()), int(bytes)) != bytes) return std::nullopt;
    return entry;
}

bool PeaksCache::store(const Key& key, PeaksProgress::Status status, double duration,
                       const std::vector<Peak>& peaks) const {
    if (key.size < 0 || !QDir().mkpath(m_folder)) return false;
    QSaveFile file(entryPath(key.path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    out.writeRawData(kMagic, sizeof kMagic);
    // load() reads these fields in the same order and with the same types, so a change here needs
    // the same change there and a new kFormatVersion.
    out << kFormatVersion << quint32(Peaks::kPerSecond) << key.path << key.size << key.modifiedMs
        << quint8(status) << duration << qint64(peaks.size());
    // The peaks go out as they lie in memory, so a change to Peak's layout also calls for a new
    // version.
    out.writeRawData(reinterpret_cast<const char*>(peaks.data()), int(peaks.size() * sizeof(Peak)));
    if (out.status() != QDataStream::Ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
