#include "app/services/peaksloader.h"

#include "app/services/pluginlibrary.h"

namespace {

using OpenFn = PeaksSource* (*)(const QString* path, const QString* cacheFolder,
                                const std::function<void()>* changed);

// Stands in when the plug-in cannot be loaded: the strip says why, the window works on.
class UnloadablePeaks : public PeaksSource {
  public:
    explicit UnloadablePeaks(QString error) {
        m_progress.status = PeaksProgress::Status::Failed;
        m_progress.error = std::move(error);
    }
    PeaksProgress progress() const override { return m_progress; }
    qint64 read(qint64, qint64, Peak*) const override { return 0; }

  private:
    PeaksProgress m_progress;
};

OpenFn loadOpen(QString* error) {
    static QString loadError;
    static const OpenFn open = reinterpret_cast<OpenFn>(
        resolvePluginSymbol(QStringLiteral("libtonvelle_peaks.so"), QStringLiteral(TONVELLE_PEAKS_BUILD_PATH),
                            QStringLiteral(TONVELLE_PLUGIN_INSTALL_DIR), "tonvelle_openPeaks", &loadError));
    *error = loadError;
    return open;
}

}  // namespace

void PluginPeaksFactory::prepare() {
    // The library is loaded once per run, whichever thread gets there first; the other waits.
    if (!m_loading.valid())
        m_loading = std::async(std::launch::async, [] {
            QString error;
            loadOpen(&error);
        });
}

std::unique_ptr<PeaksSource> PluginPeaksFactory::open(const QString& path, std::function<void()> changed) {
    QString error;
    if (OpenFn openPeaks = loadOpen(&error))
        return std::unique_ptr<PeaksSource>(openPeaks(&path, &m_cacheFolder, &changed));
    return std::make_unique<UnloadablePeaks>(QStringLiteral("无法加载波形组件：") + error);
}
