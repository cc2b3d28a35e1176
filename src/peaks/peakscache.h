#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "uikit/services/peaks.h"

// Peaks kept between runs, one file per media file under the cache folder. An entry holds the
// media's path, size and modification time: a file that changed since is decoded again.
class PeaksCache {
  public:
    // Bump when the peaks or the file layout change: older entries are then decoded again.
    static constexpr quint32 kFormatVersion = 1;

    struct Key {
        QString path;  // absolute
        qint64 size = -1;
        qint64 modifiedMs = 0;
    };
    struct Entry {
        PeaksProgress::Status status = PeaksProgress::Status::Done;  // Done or NoAudio
        double duration = 0;
        std::vector<Peak> peaks;
    };

    explicit PeaksCache(QString folder) : m_folder(std::move(folder)) {}

    // The key of the media file as it is now; size -1 when it cannot be read.
    static Key keyOf(const QString& path);
    // The file that holds path's entry.
    QString entryPath(const QString& mediaPath) const;

    // The entry for key, when there is one that matches it in every part.
    std::optional<Entry> load(const Key& key) const;
    // Replaces key's entry atomically; false when it could not be written (the old one stays).
    bool store(const Key& key, PeaksProgress::Status status, double duration,
               const std::vector<Peak>& peaks) const;

  private:
    QString m_folder;
};
