#include "make/makefiles.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace MakeFiles {
namespace {

Lines readWith(const QString& path, bool loneLfEndsLine) {
    Lines r;
    r.error = refuseToRead(path);
    if (!r.error.isEmpty()) return r;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.error = file.errorString();
        return r;
    }
    const QByteArray bytes = file.read(kMaxReadBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        r.error = file.errorString();
        return r;
    }
    if (bytes.size() > kMaxReadBytes) {
        r.error = QStringLiteral("file too big");
        return r;
    }
    TextFile::Decoded d = TextFile::decode(bytes);
    if (loneLfEndsLine) {
        // Every CR LF and lone CR becomes LF first, so one split serves all three ends.
        d.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        d.text.replace(u'\r', u'\n');
        // A final line end does not start another line; an empty file has no line at all.
        if (!d.text.isEmpty()) {
            if (d.text.endsWith(u'\n')) d.text.chop(1);
            r.lines = d.text.split(u'\n');
        }
    } else {
        r.lines = TextFile::splitLines(d.text);
    }
    r.lossy = d.lossy;
    r.ok = true;
    return r;
}

}  // namespace

namespace {

QByteArray crlfUtf8(QStringList::const_iterator begin, QStringList::const_iterator end) {
    QString text;
    for (auto it = begin; it != end; ++it)
        text += *it + QStringLiteral("\r\n");
    return text.toUtf8();
}

}  // namespace

bool appendOwnFile(const QString& path, const QStringList& lines, QString* error) {
    return appendBytes(path, crlfUtf8(lines.cbegin(), lines.cend()), error);
}

bool appendBytes(const QString& path, const QByteArray& bytes, QString* error) {
    QFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Append) &&
                    file.write(bytes) == bytes.size() && file.flush();
    if (!ok && error) *error = file.errorString();
    return ok;
}

bool GrowingFile::update(const QStringList& lines, QString* error) {
    const bool grows = m_bytes >= 0 && lines.size() >= m_written.size() &&
                       std::equal(m_written.cbegin(), m_written.cend(), lines.cbegin()) &&
                       QFileInfo(m_path).size() == m_bytes;
    if (grows) {
        const QByteArray tail = crlfUtf8(lines.cbegin() + m_written.size(), lines.cend());
        if (tail.isEmpty() || appendBytes(m_path, tail, error)) {
            m_bytes += tail.size();
            m_written = lines;
            return true;
        }
        m_bytes = -1;
        return false;
    }
    const QByteArray all = crlfUtf8(lines.cbegin(), lines.cend());
    const TextFile::WriteResult r = TextFile::writeBytes(m_path, all);
    if (!r.ok) {
        if (error) *error = r.error;
        m_bytes = -1;
        return false;
    }
    m_bytes = all.size();
    m_written = lines;
    return true;
}

QString refuseToRead(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return QStringLiteral("no such file");
    if (!info.isFile()) return QStringLiteral("not a regular file");
    if (info.size() > kMaxReadBytes) return QStringLiteral("file too big");
    return {};
}

Lines readOwnFile(const QString& path) {
    return readWith(path, false);
}

Lines readUserTextFile(const QString& path) {
    return readWith(path, true);
}

Lines takeOwnFile(const QString& path) {
    Lines r = readOwnFile(path);
    if (r.ok) QFile::remove(path);
    return r;
}

TextFile::WriteResult writeOwnFile(const QString& path, const QStringList& lines) {
    return TextFile::write(path, lines, TextFile::OutputEncoding::Utf8);
}

}  // namespace MakeFiles
