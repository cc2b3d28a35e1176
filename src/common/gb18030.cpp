#include "common/gb18030.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <atomic>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Gb18030 {
namespace {

// Every pair of a byte 0x80..0xFF and any byte: two-byte codes (lead 0x81..0xFE, trail
// 0x40..0xFE without 0x7F) decode to their character; everything else (stray bytes, the start
// of a four-byte code) is refused by the converter when asked, and remembered as refused.
// Nothing a two-byte code decodes to is U+0000 or U+FFFF, so they can mark the unknown and the
// refused pairs. Several threads may fill the same slot; they all store the same value.
constexpr char16_t kUnknown = 0;
constexpr char16_t kRefused = 0xFFFF;
std::atomic<char16_t> g_pairs[0x80 * 0x100];

// Characters: 0 unknown; 1 refused; a two-byte code as 0x8140..0xFEFE; a four-byte code with
// its first byte (0x81..0x84) in the top eight bits.
constexpr quint32 kCharRefused = 1;
std::atomic<quint32> g_chars[0x10000];

bool isPrivateUse(char16_t u) {
    return u >= 0xE000 && u <= 0xF8FF;
}

char16_t convertPair(QStringDecoder& decoder, unsigned char lead, unsigned char trail) {
    const char pair[2] = {char(lead), char(trail)};
    decoder.resetState();
    const QString text = decoder.decode(QByteArrayView(pair, 2));
    if (decoder.hasError() || text.size() != 1) return kRefused;
    const char16_t u = text.front().unicode();
    // The private-use area is where GB18030's user-defined codes land: never in a real lyric,
    // but typical of bytes that belong to another encoding.
    if (u == kUnknown || u == kRefused || isPrivateUse(u) || QChar::isSurrogate(u)) return kRefused;
    return u;
}

quint32 convertChar(QStringEncoder& encoder, char16_t u) {
    encoder.resetState();
    const QByteArray bytes = encoder.encode(QStringView(&u, 1));
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (encoder.hasError()) return kCharRefused;
    if (bytes.size() == 2 && b[0] >= 0x81) return quint32(b[0]) << 8 | b[1];
    if (bytes.size() == 4 && b[0] >= 0x81)
        return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
    return kCharRefused;
}

#ifdef __SSE2__
// Copies the run of ASCII bytes at in[i..] into out[o..] sixteen at a time, as far as it goes
// in whole blocks; the caller does the rest one by one.
inline void widenAscii(const unsigned char* in, qsizetype n, char16_t* out, qsizetype& i, qsizetype& o) {
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        if (_mm_movemask_epi8(v) != 0) return;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o + 8), _mm_unpackhi_epi8(v, zero));
        i += 16;
        o += 16;
    }
}

// The same the other way: ASCII characters at in[i..] to bytes at out[o..], eight at a time.
inline void narrowAscii(const char16_t* in, qsizetype n, char* out, qsizetype& i, qsizetype& o) {
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    while (i + 8 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), zero)) != 0xFFFF) return;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + o), _mm_packus_epi16(v, v));
        i += 8;
        o += 8;
    }
}
#else
// Without SSE2 the callers' one-by-one loops do all the work.
inline void widenAscii(const unsigned char*, qsizetype, char16_t*, qsizetype&, qsizetype&) {}
inline void narrowAscii(const char16_t*, qsizetype, char*, qsizetype&, qsizetype&) {}
#endif

}  // namespace

std::optional<QString> decodeCommon(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    QString text(n, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype o = 0;
    std::optional<QStringDecoder> decoder;
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            widenAscii(p, n, out, i, o);
            while (i < n && p[i] < 0x80)
                out[o++] = p[i++];
            continue;
        }
        if (i + 1 == n) return std::nullopt;
        const unsigned char t = p[i + 1];
        std::atomic<char16_t>& slot = g_pairs[(b - 0x80) << 8 | t];
        char16_t u = slot.load(std::memory_order_relaxed);
        if (u == kUnknown) {
            if (!decoder) decoder.emplace("GB18030", QStringConverter::Flag::Stateless);
            u = convertPair(*decoder, b, t);
            slot.store(u, std::memory_order_relaxed);
        }
        if (u == kRefused) return std::nullopt;
        out[o++] = u;
        i += 2;
    }
    text.truncate(o);
    return text;
}

bool appendEncoded(QStringView text, QByteArray& out) {
    // Room for two bytes a character; each four-byte code makes two more. So the bytes still to
    // come always fit, and the loop checks nothing.
    const qsizetype before = out.size();
    out.resize(before + text.size() * 2);
    char* d = out.data();
    qsizetype o = before;
    std::optional<QStringEncoder> encoder;
    const char16_t* in = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = in[i];
        if (u < 0x80) {
            narrowAscii(in, n, d, i, o);
            while (i < n && in[i] < 0x80)
                d[o++] = char(in[i++]);
            --i;  // the loop steps on
            continue;
        }
        quint32 code = kCharRefused;
        if (!QChar::isSurrogate(u)) {
            std::atomic<quint32>& slot = g_chars[u];
            code = slot.load(std::memory_order_relaxed);
            if (code == 0) {
                if (!encoder) encoder.emplace("GB18030", QStringConverter::Flag::Stateless);
                code = convertChar(*encoder, u);
                slot.store(code, std::memory_order_relaxed);
            }
        }
        if (code == kCharRefused) {
            out.truncate(before);
            return false;
        }
        if (code > 0xFFFF) {
            out.resize(out.size() + 2);
            d = out.data();
            d[o] = char(code >> 24), d[o + 1] = char(code >> 16), d[o + 2] = char(code >> 8);
            d[o + 3] = char(code);
            o += 4;
        } else {
            d[o] = char(code >> 8), d[o + 1] = char(code);
            o += 2;
        }
    }
    out.truncate(o);
    return true;
}

}  // namespace Gb18030
