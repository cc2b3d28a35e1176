/*
 * Lets tests run a real AppShell on fake services and a throwaway program folder. The shell asks
 * RecordingPlayerFactory for players, and each player writes its calls into the factory's one log,
 * so a test can read creation, loading, stopping and destruction in order. The log belongs to the
 * factory, which therefore has to outlive its players.
 */
#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "app/appshell.h"
#include "support/ui/silentmediaplayer.h"
#include "common/programfolder.h"
#include "common/settingsstore.h"
#include "support/ui/fakeclock.h"
#include "support/ui/fakedesktop.h"
#include "support/ui/fakekeys.h"
#include "support/ui/scripteddialogs.h"

// A player that "plays" any file that exists and logs what it was asked to do.
class RecordingPlayer : public SilentMediaPlayer {
  public:
    RecordingPlayer(QStringList* log, QWidget* parent) : SilentMediaPlayer(parent), m_log(log) {}
    // The path is kept and logged even when the file is missing; only the result and the state
    // differ.
    bool setUrl(const QString& path) override {
        m_url = path;
        m_log->append(QStringLiteral("url ") + path);
        m_playing = QFile::exists(path);
        return m_playing;
    }
    void stop() override {
        m_log->append(QStringLiteral("stop"));
        m_playing = false;
    }
    State state() const override { return m_playing ? State::Playing : State::Stopped; }
    // Writes to the log while dying, so a test can see when the shell lets a player go.
    ~RecordingPlayer() override { m_log->append(QStringLiteral("gone")); }

  private:
    // Not owned; points at the log of the factory that made this player.
    QStringList* m_log;
    bool m_playing = false;
};

class RecordingPlayerFactory : public MediaPlayerFactory {
  public:
    std::unique_ptr<MediaPlayer> create(MediaPlayer::Mode mode, QWidget* parent) override {
        log.append(mode == MediaPlayer::Mode::Hidden ? QStringLiteral("create hidden")
                                                     : QStringLiteral("create"));
        return std::make_unique<RecordingPlayer>(&log, parent);
    }
    QStringList log;
};

// A program folder in a temporary directory with everything the shell needs, all fake.
struct ShellFixture {
    // Members are initialised in this order and build on each other: folder needs dir, settings
    // and helpFile need folder, keys needs clock. Keep the order when adding or moving one.
    QTemporaryDir dir;
    ProgramFolder folder{dir.path()};
    SettingsStore settings{folder.filePath(QStringLiteral("user.ini"))};
    ScriptedDialogs dialogs;
    FakeClock clock;
    FakeDesktop desktop;
    FakeKeys keys{clock};
    RecordingPlayerFactory media;
    QString helpFile = folder.filePath(QStringLiteral("help.html"));

    // Without help the path is still handed to the shell, but no file exists there.
    ShellFixture(bool withHelp = true) {
        if (withHelp) {
            QFile help(helpFile);
            help.open(QIODevice::WriteOnly);
        }
    }
    // A file that the recording player accepts.
    QString song(const QString& name = QStringLiteral("song.mp3")) {
        // An empty file is enough, since setUrl() checks only that it exists.
        const QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return path;
    }
    std::unique_ptr<AppShell> makeShell() {
        return std::make_unique<AppShell>(dialogs, media, settings, folder, clock, desktop, keys, helpFile);
    }
};
