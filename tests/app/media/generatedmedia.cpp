/*
 * Makes the sound, video, MIDI and text files that the media tests play. ffmpeg synthesises the
 * first three from its own sources, while the MIDI tune and the text are written as bytes. make()
 * runs the steps in one && chain, so the first failure ends it and leaves its message in error.
 * The WAV has to come first, because the MP3 and MP4 steps read it.
 */
#include "generatedmedia.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

// Blocks for up to 60 s. error is written only on failure and must not be null.
bool runFfmpeg(const QStringList& arguments, QString* error) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + arguments);
    // A program that could not be started also makes waitForFinished() return false, so a missing
    // ffmpeg ends here too, with errorString() giving the reason.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit ||
        ffmpeg.exitCode() != 0) {
        *error = QStringLiteral("ffmpeg failed: ") + QString::fromLocal8Bit(ffmpeg.readAllStandardError()) +
                 ffmpeg.errorString();
        return false;
    }
    return true;
}

namespace {

// MIDI variable-length number: seven bits a byte, high byte first, the top bit set on all but the
// last. 96 gives 60; 200 gives 81 48. Zero still gives one byte.
void appendVariableLength(QByteArray& out, quint32 value) {
    QByteArray bytes(1, char(value & 0x7f));
    while (value >>= 7)
        bytes.prepend(char((value & 0x7f) | 0x80));
    out += bytes;
}

// Type 0 MIDI file: eight quarter notes at 120 beats per minute, 4 s in all.
QByteArray midiTune() {
    // Must equal the division in the file header below, whose last bytes 0060 are 96.
    const int ticksPerQuarter = 96;
    QByteArray track;
    track += QByteArray::fromHex("00c000");  // piano
    const int notes[] = {60, 62, 64, 65, 67, 69, 71, 72};
    for (int note : notes) {
        // No delay before the note starts: the wait of one quarter sits before its note-off, so
        // the notes follow each other without gaps.
        track += char(0x00);
        track += char(0x90);
        track += char(note);
        track += char(0x60);
        appendVariableLength(track, ticksPerQuarter);
        track += char(0x80);
        track += char(note);
        track += char(0x40);
    }
    track += QByteArray::fromHex("00ff2f00");
    // "MThd", header length 6, format 0, one track, 96 ticks per quarter note.
    QByteArray file = QByteArray::fromHex("4d54686400000006000000010060");
    file += "MTrk";
    // Counts only what follows the length field, high byte first: 3 bytes of program change, 8
    // notes of 8 bytes and 4 bytes of end marker make 71, written 00 00 00 47.
    const quint32 length = track.size();
    file += char(length >> 24);
    file += char(length >> 16);
    file += char(length >> 8);
    file += char(length);
    return file + track;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        *error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

}  // namespace

bool GeneratedMedia::make(QString* error) {
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString seconds = QString::number(kToneSeconds);
    // lt() is 1 during the first 4 ms of each second and 0 otherwise, which adds the click to the
    // sine.
    const QString tone =
        QStringLiteral("aevalsrc=exprs='0.3*sin(2*PI*440*t)+0.8*lt(mod(t,1),0.004)':s=22050:d=") + seconds;
    return runFfmpeg({"-f", "lavfi", "-i", tone, wav()}, error) &&
           runFfmpeg({"-i", wav(), "-c:a", "libmp3lame", "-b:a", "64k", mp3()}, error) &&
           runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=" + seconds, "-i", wav(),
                      "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a",
                      "48k", "-shortest", mp4()},
                     error) &&
           writeFile(midi(), midiTune(), error) &&
           writeFile(text(), "[00:01.00]this is a lyric, not a song\r\n", error);
}
