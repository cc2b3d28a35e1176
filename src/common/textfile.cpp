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

#include "common/encodingdetection.h"
#include "common/filedescriptor.h"
#include "common/gb18030.h"

namespace TextFile {

// Also what the program's own files are checked with.
using EncodingDetection::isValidUtf8;

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

ReadFailure kindOf(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return ReadFailure::NotRegular;
    if (st.st_size > kMaxSourceBytes) return ReadFailure::TooLarge;
    return ReadFailure::None;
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

    // Plain ASCII is the most common case by far, and valid in every candidate (a zero byte
    // may be UTF-16).
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == 0) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        d.text = QString::fromLatin1(bytes);
        d.encoding = "UTF-8";
        return d;
    }
    EncodingDetection::Guess g = EncodingDetection::guess(bytes);
    d.text = std::move(g.text);
    d.encoding = std::move(g.encoding);
    d.lossy = g.lossy;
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

namespace {

struct SourceEncodingEntry {
    SourceEncoding encoding;
    const char* label;  // as the windows list it (narrow lists: code page numbers)
    const char* name;   // the Decoded name
    const char* names;  // what the command line takes, lower case, separated by spaces
};

const SourceEncodingEntry kSourceEncodings[] = {
    {SourceEncoding::Auto, "自动", "", "auto"},
    {SourceEncoding::GB18030, "GB18030", "GB18030", "gb18030 gbk gb2312"},
    {SourceEncoding::Big5, "Big5", "Big5", "big5"},
    {SourceEncoding::Utf8, "UTF-8", "UTF-8", "utf-8 utf8"},
    {SourceEncoding::Utf16, "UTF-16", "UTF-16", "utf-16 utf16"},
    {SourceEncoding::ShiftJis, "CP932", "Shift-JIS", "shift-jis shift_jis sjis cp932"},
    {SourceEncoding::Cp949, "CP949", "CP949", "cp949 euc-kr"},
    {SourceEncoding::Windows1250, "CP1250", "Windows-1250", "windows-1250 cp1250"},
    {SourceEncoding::Windows1251, "CP1251", "Windows-1251", "windows-1251 cp1251"},
    {SourceEncoding::Windows1252, "CP1252", "Windows-1252", "windows-1252 cp1252"},
};

const SourceEncodingEntry& entryOf(SourceEncoding encoding) {
    for (const SourceEncodingEntry& e : kSourceEncodings)
        if (e.encoding == encoding) return e;
    return kSourceEncodings[0];
}

}  // namespace

Decoded decode(const QByteArray& bytes, SourceEncoding encoding) {
    if (encoding == SourceEncoding::Auto) return decode(bytes);
    QByteArray name = entryOf(encoding).name;
    qsizetype skip = 0;
    if (encoding == SourceEncoding::Utf8 && bytes.startsWith("\xEF\xBB\xBF")) skip = 3;
    if (encoding == SourceEncoding::Utf16) {
        if (bytes.startsWith("\xFF\xFE"))
            name = "UTF-16LE", skip = 2;
        else if (bytes.startsWith("\xFE\xFF"))
            name = "UTF-16BE", skip = 2;
        else
            name = utf16Order(bytes);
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
    QStringDecoder decoder(EncodingDetection::codecName(name), QStringConverter::Flag::Stateless);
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
    FileDescriptor file(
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
    switch (encoding) {
        case OutputEncoding::GB18030:
            return QByteArrayLiteral("GB18030");
        case OutputEncoding::Utf8:
            return QByteArrayLiteral("UTF-8");
        case OutputEncoding::Utf8Bom:
            return QByteArrayLiteral("UTF-8-BOM");
    }
    return QByteArrayLiteral("UTF-8");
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
    if (n == u"utf-8-bom" || n == u"utf8-bom" || n == u"utf8bom") {
        *out = OutputEncoding::Utf8Bom;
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

const char* codecName(OutputEncoding encoding) {
    return encoding == OutputEncoding::GB18030 ? "GB18030" : "UTF-8";
}

// The mark goes once before the first byte of a whole file, never before a piece.
void startFile(OutputEncoding encoding, QByteArray& out) {
    if (encoding == OutputEncoding::Utf8Bom) out += QByteArrayLiteral("\xEF\xBB\xBF");
}

// Appends the bytes of text to out; returns how many characters became "?".
qsizetype encodeInto(QStringView text, OutputEncoding encoding, QByteArray& out) {
    // The GB18030 fast path refuses any surrogate, whole pairs and halves alike.
    if (encoding == OutputEncoding::GB18030 && Gb18030::appendEncoded(text, out)) return 0;
    QString repaired;
    const qsizetype lone = replaceHalfPairs(text, repaired);
    const char* name = codecName(encoding);
    QStringEncoder encoder(name);
    out += encoder.encode(text);
    if (!encoder.hasError()) return lone;
    // Count the characters that could not be represented, one at a time (none get here for
    // GB18030 and UTF-8, which hold every character).
    qsizetype bad = lone;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QStringEncoder probe(name);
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
    startFile(encoding, m_bytes);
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
    startFile(encoding, bytes);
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
    FileDescriptor out(
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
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
    const QString n = name.trimmed().toLower();
    for (const SourceEncodingEntry& e : kSourceEncodings) {
        if (QString::fromLatin1(e.names).split(u' ').contains(n)) {
            *out = e.encoding;
            return true;
        }
    }
    return false;
}

QString sourceEncodingLabel(SourceEncoding encoding) {
    return QString::fromUtf8(entryOf(encoding).label);
}

QList<SourceEncoding> sourceEncodings() {
    QList<SourceEncoding> list;
    for (const SourceEncodingEntry& e : kSourceEncodings)
        list.append(e.encoding);
    return list;
}

QString encodingCaption(const QByteArray& encoding, SourceEncoding chosen) {
    return QStringLiteral("编码：") + QString::fromLatin1(encoding) +
           (chosen == SourceEncoding::Auto ? QStringLiteral("（自动）") : QString());
}

}  // namespace TextFile
