/*
 * Turns a MIDI file into a WAV file by playing it through a fluidsynth synthesizer whose output
 * goes to a file renderer. renderToWav() builds the chain in the order its parts depend on each
 * other: settings, synth with sound font, player, renderer. It then starts the player and has the
 * renderer write block after block until the player is no longer playing. A failure on the way
 * leaves a message and returns false, and the Synth holder frees what was built so far.
 */
#include "media/midirender.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fluidsynth.h>

namespace MidiRender {

bool isMidiPath(const QString& path) {
    // Only the part after the last dot counts: "a.b.MID" passes, "song.mid.wav" does not.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("mid") || suffix == QLatin1String("midi");
}

QString soundFontPath() {
    // timgm6mb-soundfont is small (6 MB) and always installed with the program; the others are
    // what Debian's default-GM alternative may point at.
    static const QStringList candidates = {
        QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"),
        QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
        QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
    };
    for (const QString& candidate : candidates) {
        // Only the list is static; the files are checked on each call, so a font installed while
        // the program runs is found by the next render.
        if (QFileInfo(candidate).isReadable()) return candidate;
    }
    return {};
}

namespace {

// fluidsynth prints warnings about every unusual MIDI event to stderr; keep them out of the
// program's output.
void silenceLog() {
    static const bool done = [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
        return true;
    }();
    (void)done;
}

struct Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    fluid_file_renderer_t* renderer = nullptr;

    // Frees in reverse order of creation, since the renderer and the player use the synth and the
    // synth uses the settings. A null member was not reached before an early return.
    ~Synth() {
        if (renderer) delete_fluid_file_renderer(renderer);
        if (player) delete_fluid_player(player);
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

}  // namespace

bool renderToWav(const QString& midiPath, const QString& wavPath, QString* error) {
    silenceLog();
    const QByteArray midi = QFile::encodeName(midiPath);
    const QByteArray wav = QFile::encodeName(wavPath);
    if (!fluid_is_midifile(midi.constData())) {
        *error = QStringLiteral("不是有效的 MIDI 文件：%1").arg(midiPath);
        return false;
    }
    const QString font = soundFontPath();
    if (font.isEmpty()) {
        *error = QStringLiteral("找不到播放 MIDI 所需的音色库（timgm6mb-soundfont）。");
        return false;
    }

    Synth s;
    s.settings = new_fluid_settings();
    if (!s.settings) {
        *error = QStringLiteral("无法初始化 MIDI 合成器。");
        return false;
    }
    // The renderer reads the audio.file settings when it is created, so they must be in place
    // before then.
    fluid_settings_setstr(s.settings, "audio.file.name", wav.constData());
    fluid_settings_setstr(s.settings, "audio.file.type", "wav");
    // Rendering to a file must follow the sample count, not the wall clock.
    fluid_settings_setstr(s.settings, "player.timing-source", "sample");
    fluid_settings_setint(s.settings, "synth.lock-memory", 0);
    s.synth = new_fluid_synth(s.settings);
    // The final 1 makes the channels take their presets from the newly loaded font.
    if (!s.synth || fluid_synth_sfload(s.synth, QFile::encodeName(font).constData(), 1) == FLUID_FAILED) {
        *error = QStringLiteral("无法加载 MIDI 音色库：%1").arg(font);
        return false;
    }
    s.player = new_fluid_player(s.synth);
    if (!s.player || fluid_player_add(s.player, midi.constData()) != FLUID_OK) {
        *error = QStringLiteral("无法读取 MIDI 文件：%1").arg(midiPath);
        return false;
    }
    s.renderer = new_fluid_file_renderer(s.synth);
    if (!s.renderer) {
        *error = QStringLiteral("无法写入临时音频文件：%1").arg(wavPath);
        return false;
    }
    if (fluid_player_play(s.player) != FLUID_OK) {
        *error = QStringLiteral("无法播放 MIDI 文件：%1").arg(midiPath);
        return false;
    }
    while (fluid_player_get_status(s.player) == FLUID_PLAYER_PLAYING) {
        // With sample timing, rendering a block is also what moves the player forward, so the loop
        // runs as fast as the machine allows.
        if (fluid_file_renderer_process_block(s.renderer) != FLUID_OK) {
            *error = QStringLiteral("写入临时音频文件时出错：%1").arg(wavPath);
            return false;
        }
    }
    fluid_player_join(s.player);
    // Closing the renderer finishes the WAV header.
    delete_fluid_file_renderer(s.renderer);
    // Keeps ~Synth() from deleting the renderer a second time.
    s.renderer = nullptr;
    // A plain PCM WAV header alone takes 44 bytes, so a file no larger than that carries no sound.
    if (QFileInfo(wavPath).size() <= 44) {
        *error = QStringLiteral("MIDI 文件中没有可播放的内容：%1").arg(midiPath);
        return false;
    }
    return true;
}

}  // namespace MidiRender
