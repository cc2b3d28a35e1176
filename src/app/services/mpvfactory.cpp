#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QWidget>

#include "app/services/mpvfactory.h"
#include "uikit/services/refusingmediaplayer.h"

// libmpv pulls in some two hundred shared libraries (the whole of ffmpeg and its codecs).
// Linking them into the program would make every start-up pay for them, so the player lives in
// its own library, loaded when the first player is created.

namespace {

using CreateFn = MediaPlayer* (*)(int mode, QWidget* parent, const MpvOptions* options);

CreateFn loadCreate(QString* error) {
    static CreateFn create = nullptr;
    static QString loadError;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // Beside the program (build tree), where the package puts it relative to the installed
        // program (/usr/lib/<multiarch>/tonvelle), then in the build's bin folder (tests). An
        // installed program never reaches a build tree that happens to be on the machine.
        const QStringList candidates = {
            QCoreApplication::applicationDirPath() + QStringLiteral("/libtonvelle_mpv.so"),
            QCoreApplication::applicationDirPath() +
                QStringLiteral("/../" TONVELLE_MPV_INSTALL_DIR "/libtonvelle_mpv.so"),
            QStringLiteral(TONVELLE_MPV_BUILD_PATH),
        };
        for (const QString& path : candidates) {
            if (!QFile::exists(path)) continue;
            QLibrary library(path);
            create = reinterpret_cast<CreateFn>(library.resolve("tonvelle_createMpvPlayer"));
            if (create) break;
            loadError = library.errorString();
        }
        if (!create && loadError.isEmpty()) loadError = QStringLiteral("libtonvelle_mpv.so");
    }
    *error = loadError;
    return create;
}

}  // namespace

std::unique_ptr<MediaPlayer> MpvMediaPlayerFactory::create(MediaPlayer::Mode mode, QWidget* parent) {
    QString error;
    if (CreateFn create = loadCreate(&error))
        return std::unique_ptr<MediaPlayer>(create(static_cast<int>(mode), parent, &m_options));
    return std::make_unique<RefusingMediaPlayer>(QStringLiteral("无法加载媒体播放组件：") + error, parent);
}
