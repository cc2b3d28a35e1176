/*
 * Turns the audio of a media file into a row of low/high pairs at a fixed number per second. The
 * decoder opens the file, picks one audio stream and feeds its packets to the codec; each decoded
 * frame is mixed to mono and goes sample by sample into the builder, which closes a peak whenever
 * enough samples have passed and hands peaks on in batches. Everything runs on the calling thread,
 * callbacks included. Errors end in a result value, after the peaks gathered so far have been
 * handed on.
 */
#include "peaks/peakdecoder.h"

#include <algorithm>
#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace {

QString avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// FFmpeg's free functions take the address of a pointer and set it to null; these deleters give
// them the address of their own parameter, which unique_ptr has already let go of.
struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct ResamplerFreer {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

// Collects mono samples into peaks and hands them on in batches. The peak boundaries are kept
// exact for any sample rate (44100 / 200 is not whole) by counting in units of 1/(rate × 200) s.
class PeakBuilder {
  public:
    explicit PeakBuilder(const DecodeCallbacks& callbacks) : m_callbacks(callbacks) {
        m_batch.reserve(kBatch);
    }

    void setRate(int rate) {
        if (rate > 0) m_rate = rate;
    }
    void add(float sample) {
        m_low = std::min(m_low, sample);
        m_high = std::max(m_high, sample);
        // Each sample adds 200 and a peak closes when the sum reaches the rate. At 44100 the first
        // peak closes after 221 samples (44200), leaving 100 over; the next then needs only 220.
        // Carrying the remainder keeps long files from drifting; resetting to zero would make each
        // peak 221 samples long.
        m_phase += Peaks::kPerSecond;
        if (m_phase >= m_rate) {
            m_phase -= m_rate;
            close();
        }
    }
    // Adds whole peaks without touching m_phase, so it fits only between peaks; mix calls it
    // before the first sample.
    void silence(qint64 peaks) {
        for (qint64 i = 0; i < peaks; ++i)
            push(Peak{});
    }
    // The last, partial peak counts too: a song 10.001 s long shows its last millisecond.
    void finish() {
        // close leaves m_high below m_low, so this holds only when a sample has come since, and no
        // empty peak is added at the end.
        if (m_high >= m_low) close();
        flush();
    }
    void flush() {
        if (m_batch.empty()) return;
        // The receiver has to copy the peaks before it returns, because the buffer is cleared and
        // filled again.
        if (m_callbacks.peaks) m_callbacks.peaks(m_batch.data(), qint64(m_batch.size()));
        m_batch.clear();
    }
    qint64 count() const { return m_count; }

  private:
    static constexpr size_t kBatch = 2 * Peaks::kPerSecond;

    // The scale is the same on both sides of zero: -1 gives -127, 1 gives 127 and 0.5 gives 64.
    // Decoded float audio can exceed full scale, so it is clamped before the narrowing cast.
    static qint8 level(float v) { return qint8(std::lround(std::clamp(v, -1.0f, 1.0f) * 127.0f)); }
    void close() {
        push(Peak{level(m_low), level(m_high)});
        m_low = 1;  // empty: no sample yet
        m_high = -1;
    }
    void push(Peak p) {
        m_batch.push_back(p);
        ++m_count;
        if (m_batch.size() >= kBatch) flush();
    }

    const DecodeCallbacks& m_callbacks;
    std::vector<Peak> m_batch;
    qint64 m_count = 0;
    int m_rate = 44100;
    int m_phase = 0;
    float m_low = 1;
    float m_high = -1;
};

template <typename T>
float sampleValue(T v);
template <>
float sampleValue(uint8_t v) {
    // Unsigned samples have their zero at 128: 0 gives -1 and 255 gives about 0.992.
    return (int(v) - 128) / 128.0f;
}
template <>
float sampleValue(int16_t v) {
    return v / 32768.0f;
}
template <>
float sampleValue(int32_t v) {
    // Divided as a double and narrowed only afterwards, since a float cannot hold all 32 bits.
    return float(v / 2147483648.0);
}
template <>
float sampleValue(float v) {
    return v;
}
template <>
float sampleValue(double v) {
    return float(v);
}

template <typename T>
void mixInterleaved(const AVFrame& f, int channels, PeakBuilder& out) {
    const T* p = reinterpret_cast<const T*>(f.extended_data[0]);
    // Channels are averaged, not just summed, so the mix stays within full scale: 0.5 and -0.25
    // give 0.125.
    const float scale = 1.0f / channels;
    for (int i = 0; i < f.nb_samples; ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += sampleValue<T>(*p++);
        out.add(sum * scale);
    }
}

template <typename T>
void mixPlanar(const AVFrame& f, int channels, PeakBuilder& out) {
    // extended_data has a pointer for each channel, while the frame's data array ends at eight.
    const T* const* planes = reinterpret_cast<const T* const*>(f.extended_data);
    const float scale = 1.0f / channels;
    for (int i = 0; i < f.nb_samples; ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += sampleValue<T>(planes[c][i]);
        out.add(sum * scale);
    }
}

class Decoder {
  public:
    Decoder(const DecodeCallbacks& callbacks, const std::atomic<bool>& abort)
        : m_builder(callbacks), m_callbacks(callbacks), m_abort(abort) {}

    DecodeResult run(const QString& path);

  private:
    DecodeResult failed(const QString& what, int code) {
        // Hands on the peaks decoded before the failure, so the part that could be read stays
        // visible. A code of 0 means FFmpeg gave no reason, and the text then stands alone.
        m_builder.finish();
        return {PeaksProgress::Status::Failed, code ? what + QStringLiteral("：") + avError(code) : what};
    }
    bool openAudio();
    bool drain();
    void mix(const AVFrame& frame);
    void mixThroughResampler(const AVFrame& frame);

    PeakBuilder m_builder;
    const DecodeCallbacks& m_callbacks;
    const std::atomic<bool>& m_abort;
    std::unique_ptr<AVFormatContext, FormatCloser> m_format;
    std::unique_ptr<AVCodecContext, CodecFreer> m_codec;
    std::unique_ptr<AVFrame, FrameFreer> m_frame{av_frame_alloc()};
    std::unique_ptr<SwrContext, ResamplerFreer> m_resampler;
    std::vector<float> m_mono;
    int m_stream = -1;
    double m_startTime = 0;
    bool m_placed = false;
    int m_errorsInARow = 0;
    int m_lastError = 0;
};

// Takes the first audio stream that has a decoder. On false, m_stream tells run which case it is:
// still -1 means there was nothing to decode, otherwise the codec could not be set up.
bool Decoder::openAudio() {
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        AVStream* st = m_format->streams[i];
        if (m_stream < 0 && st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO &&
            avcodec_find_decoder(st->codecpar->codec_id))
            m_stream = int(i);
        else
            st->discard = AVDISCARD_ALL;  // the demuxer skips video packets instead of handing them over
    }
    if (m_stream < 0) return false;
    AVStream* st = m_format->streams[m_stream];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    m_codec.reset(avcodec_alloc_context3(codec));
    if (!m_codec || avcodec_parameters_to_context(m_codec.get(), st->codecpar) < 0) return false;
    m_lastError = avcodec_open2(m_codec.get(), codec, nullptr);
    return m_lastError >= 0;
}

// Takes every frame the decoder has ready. false: the decoder gave up.
bool Decoder::drain() {
    for (;;) {
        const int err = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return true;
        if (err < 0) {
            m_lastError = err;
            // True lets run go on with the next packet despite the error. The count is shared with
            // failed sends in run and goes back to zero with each decoded frame, so only 50 errors
            // without a frame between them give up.
            return ++m_errorsInARow < 50;
        }
        m_errorsInARow = 0;
        mix(*m_frame);
        av_frame_unref(m_frame.get());
    }
}

void Decoder::mix(const AVFrame& f) {
    m_builder.setRate(f.sample_rate);
    if (!m_placed) {
        // Media time counts from the container's start, as the player shows it; audio that
        // begins later (a video whose sound starts after its picture) is placed there.
        m_placed = true;
        const int64_t ts = f.best_effort_timestamp;
        if (ts != AV_NOPTS_VALUE) {
            // For example, a timestamp of 1500 in milliseconds with a container start of 1.0 s
            // lies at 0.5 s and gets 100 silent peaks. Audio that starts early or less than one
            // peak late gets none.
            const double at = ts * av_q2d(m_format->streams[m_stream]->time_base) - m_startTime;
            if (at * Peaks::kPerSecond >= 1) m_builder.silence(std::llround(at * Peaks::kPerSecond));
        }
    }
    const int channels = std::max(1, f.ch_layout.nb_channels);
    switch (f.format) {
        case AV_SAMPLE_FMT_FLTP:
            return mixPlanar<float>(f, channels, m_builder);
        case AV_SAMPLE_FMT_FLT:
            return mixInterleaved<float>(f, channels, m_builder);
        case AV_SAMPLE_FMT_S16P:
            return mixPlanar<int16_t>(f, channels, m_builder);
        case AV_SAMPLE_FMT_S16:
            return mixInterleaved<int16_t>(f, channels, m_builder);
        case AV_SAMPLE_FMT_S32P:
            return mixPlanar<int32_t>(f, channels, m_builder);
        case AV_SAMPLE_FMT_S32:
            return mixInterleaved<int32_t>(f, channels, m_builder);
        case AV_SAMPLE_FMT_DBLP:
            return mixPlanar<double>(f, channels, m_builder);
        case AV_SAMPLE_FMT_DBL:
            return mixInterleaved<double>(f, channels, m_builder);
        case AV_SAMPLE_FMT_U8P:
            return mixPlanar<uint8_t>(f, channels, m_builder);
        case AV_SAMPLE_FMT_U8:
            return mixInterleaved<uint8_t>(f, channels, m_builder);
        default:
            return mixThroughResampler(f);
    }
}

// The rare formats (64-bit integers) go through libswresample, which mixes them down too.
void Decoder::mixThroughResampler(const AVFrame& f) {
    if (!m_resampler) {
        SwrContext* swr = nullptr;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        AVChannelLayout in = f.ch_layout;  // libswresample 4 takes the layouts without const
        if (swr_alloc_set_opts2(&swr, &mono, AV_SAMPLE_FMT_FLT, f.sample_rate, &in, AVSampleFormat(f.format),
                                f.sample_rate, 0, nullptr) < 0 ||
            swr_init(swr) < 0) {
            swr_free(&swr);
            return;
        }
        // Ownership passes to the member only after swr_init has succeeded, so a half-built
        // resampler is never kept for the next frame.
        m_resampler.reset(swr);
    }
    m_mono.resize(size_t(f.nb_samples) + 64);
    uint8_t* out = reinterpret_cast<uint8_t*>(m_mono.data());
    const int n = swr_convert(m_resampler.get(), &out, int(m_mono.size()),
                              const_cast<const uint8_t**>(f.extended_data), f.nb_samples);
    // A failed conversion gives a negative n, and the loop then adds nothing.
    for (int i = 0; i < n; ++i)
        m_builder.add(m_mono[size_t(i)]);
}

DecodeResult Decoder::run(const QString& path) {
    // "file:" keeps a name with a colon in it ("live: 2009.mp3") from reading as a protocol.
    AVFormatContext* raw = nullptr;
    int err = avformat_open_input(&raw, ("file:" + path).toUtf8().constData(), nullptr, nullptr);
    if (err < 0) return failed(QStringLiteral("无法打开"), err);
    // avformat_open_input frees the context itself on failure, so it is owned only from here on.
    m_format.reset(raw);
    err = avformat_find_stream_info(raw, nullptr);
    if (err < 0) return failed(QStringLiteral("无法识别"), err);
    if (!openAudio()) {
        if (m_stream >= 0) return failed(QStringLiteral("无法解码音频"), m_lastError);
        return {PeaksProgress::Status::NoAudio, {}};
    }
    if (raw->start_time != AV_NOPTS_VALUE) m_startTime = raw->start_time / double(AV_TIME_BASE);
    // An unknown length is passed on as 0. A file without audio has already returned and never
    // reports a start.
    if (m_callbacks.started)
        m_callbacks.started(raw->duration != AV_NOPTS_VALUE ? raw->duration / double(AV_TIME_BASE) : 0);

    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    while (!m_abort.load(std::memory_order_relaxed)) {
        err = av_read_frame(raw, packet.get());
        if (err == AVERROR_EOF) break;
        if (err < 0) return failed(QStringLiteral("读取出错"), err);
        if (packet->stream_index == m_stream) {
            // A damaged packet is skipped, as players do; only a decoder that keeps failing stops.
            err = avcodec_send_packet(m_codec.get(), packet.get());
            if (err < 0 && err != AVERROR(EAGAIN) && ++m_errorsInARow >= 50)
                return failed(QStringLiteral("解码出错"), err);
            // Frames are fetched after each packet, because the codec refuses new input while its
            // output is waiting.
            if (!drain()) return failed(QStringLiteral("解码出错"), m_lastError);
        }
        // av_read_frame does not release the previous packet's data, so leaving this out would
        // leak on each turn.
        av_packet_unref(packet.get());
    }
    // The null packet tells the codec that the input has ended, so it gives out the frames it was
    // holding back. An abort comes through here as well and returns like a full run; the caller
    // has to look at its own flag.
    avcodec_send_packet(m_codec.get(), nullptr);
    drain();
    m_builder.finish();
    return {};
}

}  // namespace

// Blocks until the file is done or abort is set. The callbacks and the flag are held by reference,
// so both must live until it returns.
DecodeResult decodePeaks(const QString& path, const DecodeCallbacks& callbacks,
                         const std::atomic<bool>& abort) {
    Decoder decoder(callbacks, abort);
    return decoder.run(path);
}
