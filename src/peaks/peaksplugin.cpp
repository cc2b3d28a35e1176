#include <QtGlobal>

#include "peaks/ffmpegpeakssource.h"

// The one symbol the program resolves in this library (see app/services/peaksloader.cpp).
extern "C" Q_DECL_EXPORT PeaksSource* tonvelle_openPeaks(const QString* path, const QString* cacheFolder,
                                                         const std::function<void()>* changed) {
    return new FfmpegPeaksSource(*path, *cacheFolder, *changed);
}
