#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Runs ffmpeg (quiet, overwriting) with arguments; false with its complaint in error.
bool runFfmpeg(const QStringList& arguments, QString* error);

// Songs and a video made for the media tests in a temporary folder: a 20 s 440 Hz tone with a
// click at every whole second (WAV and MP3), a small MP4 of ffmpeg's test picture (it burns in a
// frame counter) over the same tone, a four-second MIDI tune and a text file.
class GeneratedMedia {
  public:
    // false with a message when ffmpeg is missing or fails.
    bool make(QString* error);

    QString wav() const { return path("tone.wav"); }
    QString mp3() const { return path("tone.mp3"); }
    QString mp4() const { return path("counter.mp4"); }
    QString midi() const { return path("tune.mid"); }
    QString text() const { return path("notes.txt"); }
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    static constexpr double kToneSeconds = 20.0;
    static constexpr double kTuneSeconds = 4.0;

  private:
    QTemporaryDir m_dir;
};
