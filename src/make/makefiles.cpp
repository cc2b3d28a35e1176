/*
 * Turns file reads into Lines results, writes user and program files, and keeps a crash journal in
 * step with lines held in memory. GrowingFile remembers the lines last written and their byte
 * count, and weighs both against the new lines and the size on disk to choose between appending a
 * tail and replacing the file.
 */
#include "make/makefiles.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace MakeFiles {
namespace {

Lines fromRead(TextFile::ReadResult&& read) {
    Lines r;
    r.ok = read.ok;
    r.error = std::move(read.error);
    r.lines = std::move(read.lines);
    r.lossy = read.lossy;
    return r;
}

}  // namespace

bool GrowingFile::update(const QStringList& lines, QString* error) {
    // The length test must come before std::equal, which reads m_written.size() items from lines.
    // With a, b written, a, b, c appends just c, while a, x replaces the file.
    const bool grows = m_bytes >= 0 && lines.size() >= m_written.size() &&
                       std::equal(m_written.cbegin(), m_written.cend(), lines.cbegin()) &&
                       QFileInfo(path()).size() == m_bytes;
    if (grows) {
        const QStringList tail = lines.mid(m_written.size());
        if (tail.isEmpty() || m_journal.append(tail, error)) {
            m_bytes += Durable::crlfUtf8(tail).size();
            m_written = lines;
            return true;
        }
        // A failed append leaves the size on disk in doubt, so -1 makes the next update take the
        // replace path.
        m_bytes = -1;
        return false;
    }
    if (!m_journal.replace(lines, error)) {
        m_bytes = -1;
        return false;
    }
    m_bytes = Durable::crlfUtf8(lines).size();
    m_written = lines;
    return true;
}

void GrowingFile::adopt(const QStringList& lines) {
    m_written = lines;
    m_bytes = Durable::crlfUtf8(lines).size();
}

Lines readOwnFile(const QString& path) {
    return fromRead(OwnFile::read(path));
}

Lines readUserTextFile(const QString& path) {
    return fromRead(TextFile::read(path));
}

TextFile::WriteResult saveUserFile(const QString& path, const QStringList& lines,
                                   TextFile::OutputEncoding encoding) {
    TextFile::EncodedText text(encoding);
    for (const QString& l : lines)
        text.appendLine(l);
    TextFile::WriteResult r;
    const QByteArray bytes = text.finish(&r.unencodable);
    r.ok = Durable::writeFile(path, bytes, &r.error);
    return r;
}

TextFile::WriteResult writeOwnFile(const QString& path, const QStringList& lines) {
    return TextFile::write(path, lines, TextFile::OutputEncoding::Utf8);
}

}  // namespace MakeFiles
