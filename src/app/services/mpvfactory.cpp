#include <QWidget>

#include "app/services/mpvfactory.h"
#include "app/services/pluginlibrary.h"
#include "uikit/services/refusingmediaplayer.h"

// libmpv pulls in some two hundred shared libraries (the whole of ffmpeg and its codecs).
// Linking them into the program would make every start-up pay for them, so the player lives in
// its own library, loaded when the first player is created.

namespace {

using CreateFn = MediaPlayer* (*)(int mode, QWidget* parent, const MpvOptions* options);

CreateFn loadCreate(QString* error) {
    static QString loadError;
    static const CreateFn create = reinterpret_cast<CreateFn>(resolvePluginSymbol(
        QStringLiteral("libtonvelle_mpv.so"), QStringLiteral(TONVELLE_MPV_BUILD_PATH),
        QStringLiteral(TONVELLE_MPV_INSTALL_DIR), "tonvelle_createMpvPlayer", &loadError));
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
