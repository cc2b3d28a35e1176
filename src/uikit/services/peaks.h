#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

// The waveform of a media file's audio, as the strips draw it: for every 1/200 s of media the
// lowest and highest sample of the first audio stream mixed to mono, scaled to -127..127.
// One byte each keeps ten minutes of media at 240 KB.
struct Peak {
    qint8 low = 0;
    qint8 high = 0;
};

namespace Peaks {
inline constexpr int kPerSecond = 200;
}

struct PeaksProgress {
    enum class Status {
        Decoding,  // peaks 0 .. count-1 are ready, more are coming
        Done,      // all peaks are ready
        NoAudio,   // the media has no audio stream the decoder can read
        Failed,    // the media could not be read from seconds() on (or not at all)
    };
    Status status = Status::Decoding;
    qint64 count = 0;     // peaks ready to read
    double duration = 0;  // the media's length as its container states it; 0 when unknown
    QString error;        // Failed: what went wrong, in the decoder's words
    bool fromCache = false;

    // How far the peaks reach, in seconds of media.
    double seconds() const { return double(count) / Peaks::kPerSecond; }
    bool finished() const { return status != Status::Decoding; }
};

// One media file being turned into peaks. Every call may come from any thread.
class PeaksSource {
  public:
    virtual ~PeaksSource() = default;
    virtual PeaksProgress progress() const = 0;
    // Copies the ready peaks from index from on into out, at most count of them; returns how many.
    virtual qint64 read(qint64 from, qint64 count, Peak* out) const = 0;
};

// Opens media files for peaks. The program's factory loads the FFmpeg plug-in on the first open
// (app/services/peaksloader.h); tests build sources of their own.
class PeaksFactory {
  public:
    virtual ~PeaksFactory() = default;
    // Starts turning path into peaks, from the cache or in a worker thread. changed is called
    // from that thread, a few times a second while peaks arrive and once at the end; it must
    // return quickly and is never called once the source is destroyed.
    virtual std::unique_ptr<PeaksSource> open(const QString& path, std::function<void()> changed) = 0;
    // Starts loading what open() needs, in the background: a window that will show a strip calls
    // it when it is built, so that opening its first song does not wait for the decoder's
    // libraries. Returns at once; calling it again does nothing.
    virtual void prepare() {}
};
