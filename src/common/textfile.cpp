#include "common/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace TextFile {
namespace {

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
    QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) return false;
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return false;
    if (hasPrivateUse(text)) return false;
    *out = std::move(text);
    return true;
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
    for (const char* name : {"GB18030", "GBK", "Big5"}) {
        if (decodeStrict(name, bytes, &d.text)) {
            d.encoding = name;
            return d;
        }
    }
    QStringDecoder fallback("GB18030");
    d.text = fallback.decode(bytes);
    d.encoding = "GB18030";
    d.lossy = true;
    return d;
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    const qsizetype n = text.size();
    const QChar* p = text.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == u'\r') {
            lines.append(text.mid(start, i - start));
            if (i + 1 < n && p[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

ReadResult read(const QString& path) {
    ReadResult r;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.error = file.errorString();
        return r;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        r.error = file.errorString();
        return r;
    }
    Decoded d = decode(bytes);
    r.lines = splitLines(d.text);
    r.encoding = d.encoding;
    r.lossy = d.lossy;
    r.ok = true;
    return r;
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

QByteArray encode(const QString& text, OutputEncoding encoding, qsizetype* unencodable) {
    QStringEncoder encoder(encodingName(encoding).constData());
    QByteArray bytes = encoder.encode(text);
    qsizetype bad = 0;
    if (encoder.hasError()) {
        // Count the characters that could not be represented, one at a time.
        // Only lone surrogates get here for GB18030 and UTF-8, so this path is rare.
        for (qsizetype i = 0; i < text.size(); ++i) {
            QStringEncoder probe(encodingName(encoding).constData());
            qsizetype len =
                (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2
                                                                                                         : 1;
            QByteArray ignored = probe.encode(QStringView(text).mid(i, len));
            if (probe.hasError()) ++bad;
            i += len - 1;
        }
    }
    if (unencodable) *unencodable = bad;
    return bytes;
}

WriteResult writeBytes(const QString& path, const QByteArray& bytes) {
    WriteResult r;
    if (QFileInfo::exists(path)) {
        // Replacing a file: write a temporary beside it and rename it over the old one only once
        // everything is on disk, so a failure at any point leaves the old file as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            r.error = file.errorString();
            return r;
        }
        if (file.write(bytes) != bytes.size()) {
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
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        r.error = file.errorString();
        return r;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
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
    QString text;
    text.reserve(total);
    for (const QString& l : lines) {
        text += l;
        text += u"\r\n";
    }
    qsizetype bad = 0;
    const QByteArray bytes = encode(text, encoding, &bad);
    WriteResult r = writeBytes(path, bytes);
    r.unencodable = bad;
    return r;
}

}  // namespace TextFile
