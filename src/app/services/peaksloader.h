#pragma once

#include <future>

#include "uikit/services/peaks.h"

// The factory the program hands to its windows. The decoder lives in libtonvelle_peaks.so (on
// FFmpeg's libraries), loaded when the first strip opens a file, so start-up pays nothing for it.
class PluginPeaksFactory : public PeaksFactory {
  public:
    // cacheFolder: where peaks are kept between runs (the user's cache folder).
    explicit PluginPeaksFactory(QString cacheFolder) : m_cacheFolder(std::move(cacheFolder)) {}
    std::unique_ptr<PeaksSource> open(const QString& path, std::function<void()> changed) override;
    // Loads the plug-in and FFmpeg's libraries in a worker thread (some 100 ms of a loaded machine).
    void prepare() override;

  private:
    QString m_cacheFolder;
    // The background loading; waited for when the factory goes.
    std::future<void> m_loading;
};
