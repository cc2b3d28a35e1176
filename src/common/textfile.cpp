#include "common/textfile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <optional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "common/charfrequency.h"
#include "common/gb18030.h"

namespace TextFile {
namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes a descriptor on every way out of a function.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int d) : fd(d) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

ReadFailure kindOf(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return ReadFailure::NotRegular;
    if (st.st_size > kMaxSourceBytes) return ReadFailure::TooLarge;
    return ReadFailure::None;
}

bool hasPrivateUse(const QString& s) {
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // BMP private use, and the high surrogates that lead into planes 15 and 16.
        if ((u >= 0xE000 && u <= 0xF8FF) || (u >= 0xDB80 && u <= 0xDBFF)) return true;
    }
    return false;
}

// Stops at the first byte that cannot be UTF-8, which in a GBK file comes within a few bytes:
// cheaper than letting a decoder run to the end.
bool isValidUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF)
            extra = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3, cp = c & 0x07;
        else
            return false;
        if (i + extra >= n) return false;  // cut off at the end
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Decodes all of bytes; returns false on any error or a character cut off at the end.
bool decodeStrict(const char* name, const QByteArray& bytes, QString* out) {
    if (std::strcmp(name, "GB18030") == 0) {
        if (std::optional<QString> text = Gb18030::decodeCommon(bytes)) {
            *out = std::move(*text);
            return true;
        }
    }
    QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) return false;
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return false;
    if (hasPrivateUse(text)) return false;
    *out = std::move(text);
    return true;
}

}  // namespace

namespace {

bool isHan(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x3134F) ||
           (c >= 0xF900 && c <= 0xFAFF);
}

// Punctuation Chinese lyrics use: ideographic, fullwidth, dashes, quotes and the ellipsis.
bool isChinesePunctuation(char32_t c) {
    return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF5E) || (c >= 0x2010 && c <= 0x2027) ||
           c == 0x00B7;
}

bool isAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// How well a decoding fits: the sum of every non-ASCII character's weight, and how many there
// were. A right decoding is made of common characters, a wrong one of rare or unrelated ones.
struct Fit {
    double sum = 0;
    qsizetype count = 0;
    double mean() const { return count > 0 ? sum / double(count) : 0; }
};

// Scoring looks at this many non-ASCII characters at most: enough to decide, cheap on a big file.
constexpr qsizetype kScoredChars = 20000;

template <typename Weigh>
Fit fitOf(const QString& text, Weigh weigh) {
    Fit f;
    const QList<uint> cps = text.toUcs4();
    for (qsizetype i = 0; i < cps.size() && f.count < kScoredChars; ++i) {
        const char32_t c = cps[i];
        if (c < 0x80) continue;
        const char32_t before = i > 0 ? cps[i - 1] : U' ';
        const char32_t after = i + 1 < cps.size() ? cps[i + 1] : U' ';
        f.sum += weigh(c, before, after);
        ++f.count;
    }
    return f;
}

double hanWeight(char32_t c) {
    const int rank = CharFrequency::hanRank(c);
    if (rank >= 0) return rank < 500 ? 4 : rank < 1000 ? 3 : 2;
    return -1;
}

Fit chineseFit(const QString& text) {
    return fitOf(text, [](char32_t c, char32_t, char32_t) -> double {
        if (isHan(c)) return hanWeight(c);
        if (isChinesePunctuation(c)) return 1;
        return -2;  // kana, Greek, box drawing, Hangul...: what a wrong guess turns Han into
    });
}

Fit koreanFit(const QString& text) {
    return fitOf(text, [](char32_t c, char32_t, char32_t) -> double {
        if (c >= 0xAC00 && c <= 0xD7A3) {
            const int rank = CharFrequency::hangulRank(c);
            return rank < 0 ? 0 : rank < 100 ? 4 : 3;
        }
        if (isHan(c)) return -1;  // Hanja: rare in Korean subtitles
        if (isChinesePunctuation(c)) return 1;
        return -2;
    });
}

bool isCyrillicLetter(char32_t c) {
    return (c >= 0x400 && c <= 0x45F) || c == 0x490 || c == 0x491;
}

bool isCyrillicUpper(char32_t c) {
    return (c >= 0x400 && c <= 0x42F) || c == 0x490;
}

// Cyrillic words are lower case, capitalised or all capitals, and never glued to Latin letters;
// Chinese bytes read as Windows-1251 give case mixed at random and stray symbols.
Fit cyrillicFit(const QString& text) {
    Fit f;
    const QList<uint> cps = text.toUcs4();
    for (qsizetype i = 0; i < cps.size() && f.count < kScoredChars;) {
        const char32_t c = cps[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (!isCyrillicLetter(c)) {
            const bool punctuation = c == 0xAB || c == 0xBB || c == 0x2014 || c == 0x2013 || c == 0x2026 ||
                                     c == 0x201C || c == 0x201D || c == 0x201E || c == 0x2116;
            f.sum += punctuation ? 1 : -3;
            ++f.count;
            ++i;
            continue;
        }
        qsizetype end = i;
        qsizetype uppers = 0;
        while (end < cps.size() && isCyrillicLetter(cps[end]))
            uppers += isCyrillicUpper(cps[end++]);
        const qsizetype length = end - i;
        const bool glued =
            (i > 0 && isAsciiLetter(cps[i - 1])) || (end < cps.size() && isAsciiLetter(cps[end]));
        const bool cased = uppers == 0 || uppers == length || (uppers == 1 && isCyrillicUpper(cps[i]));
        f.sum += double(length) * (cased && !glued ? 4 : -3);
        f.count += length;
        i = end;
    }
    return f;
}

// Western accented letters sit inside words, next to plain letters.
Fit westernFit(const QString& text) {
    return fitOf(text, [](char32_t c, char32_t before, char32_t after) -> double {
        const bool letter = (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) || c == 0x152 || c == 0x153 ||
                            c == 0x160 || c == 0x161 || c == 0x17D || c == 0x17E || c == 0x178;
        if (letter) return isAsciiLetter(before) || isAsciiLetter(after) ? 4 : -1;
        if ((c >= 0x2013 && c <= 0x2026) || c == 0xAB || c == 0xBB || c == 0xA1 || c == 0xBF || c == 0xB0 ||
            c == 0x20AC || c == 0xA3 || c == 0xA9 || c == 0xAE)
            return 1;
        return -2;
    });
}

struct Candidate {
    const char* codec;
    const char* name;
    QString text;
    Fit fit;
};

// A legacy encoding other than Chinese wins only when its text fits clearly and the best Chinese
// reading is poor: a Chinese file full of common characters can never lose to one of them.
constexpr double kOtherMinimum = 2.0;
constexpr double kOtherMargin = 1.0;
constexpr double kChinesePoor = 1.5;
// Against a clean Chinese reading, a few characters prove nothing: two bytes read as "Бў" fit
// Windows-1251 as well as they fit GBK.
constexpr qsizetype kOtherEvidence = 3;

// What a file without a mark that is neither ASCII nor UTF-8 was written in.
struct Choice {
    const char* codec;
    const char* name;
    QString text;
    bool lossy = false;
};

Choice chooseLegacy(const QByteArray& bytes) {
    // Short Big5 texts often decode as GBK too (謝謝 as 谅谅): the reading made of the more common
    // characters wins, the earlier in this order on a tie. GBK is GB18030's subset, asked only
    // when GB18030 refused.
    std::optional<Candidate> best;
    bool gb18030 = false;
    for (const char* name : {"GB18030", "GBK", "Big5"}) {
        if (gb18030 && std::strcmp(name, "GBK") == 0) continue;
        QString text;
        if (!decodeStrict(name, bytes, &text)) continue;
        gb18030 = gb18030 || std::strcmp(name, "GB18030") == 0;
        const Fit fit = chineseFit(text);
        if (!best || fit.sum > best->fit.sum) best = Candidate{name, name, std::move(text), fit};
    }
    // A Chinese file with one broken byte stays Chinese (lossy), however well its bytes fit elsewhere.
    QString lossyText;
    Fit lossyFit;
    if (!best) {
        lossyText = QStringDecoder("GB18030").decode(bytes);
        lossyFit = chineseFit(lossyText);
    }
    const double chinese = best ? best->fit.mean() : lossyFit.mean();
    if (chinese < kChinesePoor) {
        const struct {
            const char* codec;
            const char* name;
            Fit (*fit)(const QString&);
        } others[] = {{"windows-949", "CP949", koreanFit},
                      {"windows-1251", "Windows-1251", cyrillicFit},
                      {"windows-1252", "Windows-1252", westernFit}};
        std::optional<Candidate> other;
        for (const auto& o : others) {
            QString text;
            if (!decodeStrict(o.codec, bytes, &text)) continue;
            const Fit fit = o.fit(text);
            const bool enough = !best || fit.count >= kOtherEvidence;
            if (enough && fit.mean() >= kOtherMinimum && fit.mean() >= chinese + kOtherMargin &&
                (!other || fit.mean() > other->fit.mean()))
                other = Candidate{o.codec, o.name, std::move(text), fit};
        }
        if (other) best = std::move(other);
    }
    if (best) return Choice{best->codec, best->name, std::move(best->text)};
    return Choice{"GB18030", "GB18030", std::move(lossyText), true};
}

// The choice is made on about this much of a big file, which is then decoded in full once, in
// the encoding chosen; only when that fails further down is the whole file weighed again.
constexpr qsizetype kSampleBytes = 4 * 1024;

Choice chooseLegacyQuickly(const QByteArray& bytes) {
    if (bytes.size() > 2 * kSampleBytes) {
        // Cut after a line feed: no legacy encoding here uses 0x0A inside a character.
        const qsizetype cut = bytes.lastIndexOf('\n', kSampleBytes);
        if (cut > 0) {
            Choice c = chooseLegacy(bytes.first(cut + 1));
            if (!c.lossy && decodeStrict(c.codec, bytes, &c.text)) return c;
        }
    }
    return chooseLegacy(bytes);
}

}  // namespace

Decoded decode(const QByteArray& bytes) {
    Decoded d;
    auto withBom = [&](const char* name, qsizetype bomLength) {
        QStringDecoder decoder(name);
        d.text = decoder.decode(bytes.sliced(bomLength));
        d.lossy = decoder.hasError();
        d.encoding = name;
        d.hadBom = true;
        return d;
    };
    if (bytes.startsWith("\xEF\xBB\xBF")) return withBom("UTF-8", 3);
    // The UTF-32 LE mark begins with the UTF-16 LE one, so it is asked first.
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4))) return withBom("UTF-32LE", 4);
    if (bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4))) return withBom("UTF-32BE", 4);
    if (bytes.startsWith("\xFF\xFE")) return withBom("UTF-16LE", 2);
    if (bytes.startsWith("\xFE\xFF")) return withBom("UTF-16BE", 2);

    // Plain ASCII is the most common case by far, and valid in every candidate.
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        d.text = QString::fromLatin1(bytes);
        d.encoding = "UTF-8";
        return d;
    }
    // UTF-8 may legitimately contain private-use characters; the legacy code pages are
    // where private use betrays a wrong guess.
    if (isValidUtf8(bytes)) {
        d.text = QString::fromUtf8(bytes);
        d.encoding = "UTF-8";
        return d;
    }
    Choice c = chooseLegacyQuickly(bytes);
    d.text = std::move(c.text);
    d.encoding = c.name;
    d.lossy = c.lossy;
    return d;
}

namespace {

// UTF-16 without a mark: the byte order whose zero bytes fall where ASCII's high bytes would.
const char* utf16Order(const QByteArray& bytes) {
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        evenZeros += bytes[i] == 0;
        oddZeros += bytes[i + 1] == 0;
    }
    return evenZeros > oddZeros ? "UTF-16BE" : "UTF-16LE";
}

}  // namespace

Decoded decode(const QByteArray& bytes, SourceEncoding encoding) {
    const char* name = nullptr;
    qsizetype skip = 0;
    switch (encoding) {
        case SourceEncoding::Auto:
            return decode(bytes);
        case SourceEncoding::GB18030:
            name = "GB18030";
            break;
        case SourceEncoding::Big5:
            name = "Big5";
            break;
        case SourceEncoding::Utf8:
            name = "UTF-8";
            if (bytes.startsWith("\xEF\xBB\xBF")) skip = 3;
            break;
        case SourceEncoding::Utf16:
            if (bytes.startsWith("\xFF\xFE"))
                name = "UTF-16LE", skip = 2;
            else if (bytes.startsWith("\xFE\xFF"))
                name = "UTF-16BE", skip = 2;
            else
                name = utf16Order(bytes);
            break;
    }
    Decoded d;
    d.encoding = name;
    d.hadBom = skip > 0;
    if (encoding == SourceEncoding::GB18030) {
        if (std::optional<QString> text = Gb18030::decodeCommon(bytes)) {
            d.text = std::move(*text);
            return d;
        }
    }
    QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
    d.text = decoder.decode(bytes.sliced(skip));
    d.lossy = decoder.hasError();
    return d;
}

namespace {

// Where the next CR or LF at or after from is, or n.
qsizetype nextLineEnd(const char16_t* p, qsizetype from, qsizetype n) {
    qsizetype i = from;
#ifdef __SSE2__
    // Eight characters at a time: lines are mostly a few dozen characters long.
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf)));
        if (hits != 0) return i + __builtin_ctz(unsigned(hits)) / 2;
    }
#endif
    for (; i < n; ++i)
        if (p[i] == u'\r' || p[i] == u'\n') return i;
    return n;
}

}  // namespace

QStringList splitLines(const QString& text) {
    QStringList lines;
    const qsizetype n = text.size();
    const auto* p = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype start = 0;
    for (qsizetype end = nextLineEnd(p, 0, n); end < n; end = nextLineEnd(p, start, n)) {
        lines.append(QString(reinterpret_cast<const QChar*>(p + start), end - start));
        start = end + 1;
        if (p[end] == u'\r' && start < n && p[start] == u'\n') ++start;
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

QString refusalMessage(ReadFailure failure) {
    switch (failure) {
        case ReadFailure::NotRegular:
            return QStringLiteral("源文件不是普通文件（目录、设备或管道），无法读取！");
        case ReadFailure::TooLarge:
            return QStringLiteral("源文件过大（超过64MB），无法读取！");
        case ReadFailure::None:
        case ReadFailure::CannotOpen:
            break;
    }
    return QString();
}

ReadFailure checkSource(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return ReadFailure::CannotOpen;
    return kindOf(st);
}

SourceBytes readSource(const QString& path) {
    SourceBytes r;
    // Looking first means a device is never opened at all (opening one can have effects of its own).
    r.failure = checkSource(path);
    if (r.failure != ReadFailure::None) {
        r.error = r.failure == ReadFailure::CannotOpen ? systemError(errno) : refusalMessage(r.failure);
        return r;
    }
    // Without O_NONBLOCK a FIFO swapped in after the look would block the open until a writer came.
    Descriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st;
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
        r.failure = ReadFailure::CannotOpen;
        r.error = systemError(errno);
        return r;
    }
    r.failure = kindOf(st);
    if (r.failure != ReadFailure::None) {
        r.error = refusalMessage(r.failure);
        return r;
    }
    // The size is only a hint: a file may grow while it is read, and files under /proc report 0.
    // Reading stops one byte past the limit whatever happens.
    QByteArray bytes(qMax<qint64>(st.st_size + 1, 4096), Qt::Uninitialized);
    qint64 have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > kMaxSourceBytes) break;
            bytes.resize(qMin<qint64>(have * 2, kMaxSourceBytes + 1));
        }
        const ssize_t n = ::read(file.fd, bytes.data() + have, size_t(bytes.size() - have));
        if (n < 0) {
            if (errno == EINTR) continue;
            r.failure = ReadFailure::CannotOpen;
            r.error = systemError(errno);
            return r;
        }
        if (n == 0) break;
        have += n;
    }
    if (have > kMaxSourceBytes) {
        r.failure = ReadFailure::TooLarge;
        r.error = refusalMessage(r.failure);
        return r;
    }
    bytes.truncate(have);
    r.bytes = std::move(bytes);
    return r;
}

ReadResult read(const QString& path, SourceEncoding encoding) {
    ReadResult r;
    SourceBytes source = readSource(path);
    if (source.failure != ReadFailure::None) {
        r.failure = source.failure;
        r.error = source.error;
        return r;
    }
    const QByteArray bytes = std::move(source.bytes);
    Decoded d = decode(bytes, encoding);
    r.lines = splitLines(d.text);
    r.encoding = d.encoding;
    r.lossy = d.lossy;
    r.ok = true;
    return r;
}

QString unencodableNotice(qsizetype count) {
    return QStringLiteral("注意：有 %1 个字符无法用所选编码保存，已写为“?”。").arg(count);
}

QByteArray encodingName(OutputEncoding encoding) {
    return encoding == OutputEncoding::Utf8 ? QByteArray("UTF-8") : QByteArray("GB18030");
}

bool parseEncodingName(const QString& name, OutputEncoding* out) {
    const QString n = name.trimmed().toLower();
    if (n == u"gb18030" || n == u"gbk") {
        *out = OutputEncoding::GB18030;
        return true;
    }
    if (n == u"utf-8" || n == u"utf8") {
        *out = OutputEncoding::Utf8;
        return true;
    }
    return false;
}

namespace {

// Half a surrogate pair (a broken UTF-16 file) is no character at all, and the encoders say
// nothing about it: GB18030 writes a control character, UTF-8 U+FFFD. Each becomes "?" in
// repaired (text is then repaired); returns how many.
qsizetype replaceHalfPairs(QStringView& text, QString& repaired) {
    qsizetype lone = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text.at(i).isSurrogate()) continue;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (repaired.isNull()) repaired = text.toString();
        repaired[i] = u'?';
        ++lone;
    }
    if (lone > 0) text = repaired;
    return lone;
}

// Appends the bytes of text to out; returns how many characters became "?".
qsizetype encodeInto(QStringView text, OutputEncoding encoding, QByteArray& out) {
    // The GB18030 fast path refuses any surrogate, whole pairs and halves alike.
    if (encoding == OutputEncoding::GB18030 && Gb18030::appendEncoded(text, out)) return 0;
    QString repaired;
    const qsizetype lone = replaceHalfPairs(text, repaired);
    const QByteArray name = encodingName(encoding);
    QStringEncoder encoder(name.constData());
    out += encoder.encode(text);
    if (!encoder.hasError()) return lone;
    // Count the characters that could not be represented, one at a time (none get here for
    // GB18030 and UTF-8, which hold every character).
    qsizetype bad = lone;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QStringEncoder probe(name.constData());
        const qsizetype len =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QByteArray ignored = probe.encode(text.mid(i, len));
        if (probe.hasError()) ++bad;
        i += len - 1;
    }
    return bad;
}

}  // namespace

EncodedText::EncodedText(OutputEncoding encoding, qsizetype expectedChars)
    : m_encoding(encoding), m_pending(new char16_t[kPendingChars]) {
    // Lyrics are mostly two-byte characters and ASCII: about one and a half bytes a character.
    m_bytes.reserve(expectedChars + expectedChars / 2);
}

void EncodedText::appendAfterEncoding(QStringView piece) {
    encodePending();
    if (piece.size() >= kPendingChars) {
        m_unencodable += encodeInto(piece, m_encoding, m_bytes);
        return;
    }
    append(piece);
}

void EncodedText::encodePending() {
    if (m_pendingSize == 0) return;
    m_unencodable += encodeInto(QStringView(m_pending.get(), m_pendingSize), m_encoding, m_bytes);
    m_pendingSize = 0;
}

QByteArray EncodedText::finish(qsizetype* unencodable) {
    encodePending();
    if (unencodable) *unencodable = m_unencodable;
    return std::move(m_bytes);
}

QByteArray encode(const QString& text, OutputEncoding encoding, qsizetype* unencodable) {
    QByteArray bytes;
    const qsizetype bad = encodeInto(text, encoding, bytes);
    if (unencodable) *unencodable = bad;
    return bytes;
}

namespace {

// A device or FIFO cannot be replaced by renaming a new file over it (that would put a regular
// file where /dev/null or a pipe was); it is written as it stands.
WriteResult writeInPlace(const QString& path, const QByteArray& bytes) {
    WriteResult r;
    // O_NONBLOCK: a FIFO without a reader fails at once instead of hanging the program.
    Descriptor out(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st;
    if (out.fd < 0 || ::fstat(out.fd, &st) != 0) {
        r.error = systemError(errno);
        return r;
    }
    if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        r.error = QStringLiteral("the target changed while it was opened");
        return r;
    }
    // Once open, a slow reader may make us wait: that is what writing into a pipe means.
    const int flags = ::fcntl(out.fd, F_GETFL);
    if (flags != -1) ::fcntl(out.fd, F_SETFL, flags & ~O_NONBLOCK);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(out.fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            r.error = systemError(errno);
            return r;
        }
        done += n;
    }
    r.ok = true;
    return r;
}

// Writes everything or says why not. A write that stops partway (disk full, file-size limit)
// returns a short count without an error, and the device then reports "Unknown error"; writing
// the rest once more fails at once and leaves the system's reason (ENOSPC, EFBIG) behind.
bool writeAll(QFileDevice& file, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

}  // namespace

WriteResult writeBytes(const QString& path, const QByteArray& bytes) {
    WriteResult r;
    struct stat st;
    const bool exists = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    if (exists && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) return writeInPlace(path, bytes);
    if (exists && !S_ISREG(st.st_mode)) {
        // A folder, a socket or a block device: writing into a disk is never what a user meant.
        r.error = QStringLiteral("not a regular file, character device or pipe");
        return r;
    }
    if (exists) {
        // Replacing a file: write a temporary beside it and rename it over the old one only once
        // everything is on disk, so a failure at any point leaves the old file as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            r.error = file.errorString();
            return r;
        }
        if (!writeAll(file, bytes)) {
            r.error = file.errorString();
            file.cancelWriting();
            return r;
        }
        if (!file.commit()) {
            r.error = file.errorString();
            return r;
        }
        r.ok = true;
        return r;
    }
    // A new file: nothing can be lost, so skip the temporary and the sync (batches write
    // thousands of these); a half-written file is removed again.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        r.error = file.errorString();
        return r;
    }
    if (!writeAll(file, bytes) || !file.flush()) {
        r.error = file.errorString();
        file.close();
        file.remove();
        return r;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        r.error = file.errorString();
        file.remove();
        return r;
    }
    r.ok = true;
    return r;
}

WriteResult write(const QString& path, const QStringList& lines, OutputEncoding encoding) {
    qsizetype total = 0;
    for (const QString& l : lines)
        total += l.size() + 2;
    EncodedText text(encoding, total);
    for (const QString& l : lines)
        text.appendLine(l);
    return writeEncoded(path, text);
}

WriteResult writeEncoded(const QString& path, EncodedText& text) {
    qsizetype bad = 0;
    const QByteArray bytes = text.finish(&bad);
    WriteResult r = writeBytes(path, bytes);
    r.unencodable = bad;
    return r;
}

bool parseSourceEncodingName(const QString& name, SourceEncoding* out) {
    static const struct {
        const char16_t* name;
        SourceEncoding encoding;
    } names[] = {{u"auto", SourceEncoding::Auto},    {u"gb18030", SourceEncoding::GB18030},
                 {u"gbk", SourceEncoding::GB18030},  {u"big5", SourceEncoding::Big5},
                 {u"utf-8", SourceEncoding::Utf8},   {u"utf8", SourceEncoding::Utf8},
                 {u"utf-16", SourceEncoding::Utf16}, {u"utf16", SourceEncoding::Utf16}};
    const QString n = name.trimmed().toLower();
    for (const auto& entry : names) {
        if (n == QStringView(entry.name)) {
            *out = entry.encoding;
            return true;
        }
    }
    return false;
}

QString sourceEncodingLabel(SourceEncoding encoding) {
    switch (encoding) {
        case SourceEncoding::Auto:
            return QStringLiteral("自动");
        case SourceEncoding::GB18030:
            return QStringLiteral("GB18030");
        case SourceEncoding::Big5:
            return QStringLiteral("Big5");
        case SourceEncoding::Utf8:
            return QStringLiteral("UTF-8");
        case SourceEncoding::Utf16:
            return QStringLiteral("UTF-16");
    }
    return QString();
}

QString encodingCaption(const QByteArray& encoding, SourceEncoding chosen) {
    return QStringLiteral("编码：") + QString::fromLatin1(encoding) +
           (chosen == SourceEncoding::Auto ? QStringLiteral("（自动）") : QString());
}

}  // namespace TextFile
