#include "common/journal.h"
#include "common/filedescriptor.h"
#include "common/safeopen.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

// Reads errno, so it has to run before any other call that may change it.
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray nativePath(const QString& path) {
    return QFile::encodeName(path);
}

// Writes all of bytes at the descriptor's offset; false with errno set on the first failure.
bool writeAll(int fd, const char* data, qsizetype size) {
    qsizetype done = 0;
    // write() may take fewer bytes than asked, so the loop goes on from where it stopped.
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0) {
            // A signal arrived before anything was written: nothing is lost, and the same bytes
            // are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        done += n;
    }
    return true;
}

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0) return QStringLiteral(".");
    // For "/x" the part before the slash is empty, which would not name the root folder.
    if (slash == 0) return QStringLiteral("/");
    return path.left(slash);
}

}  // namespace

namespace OwnFile {

bool decodeStrictly(const QByteArray& bytes, QString* text) {
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    // One BOM is dropped above; the decoder would silently drop a second one as well, and every
    // byte count taken from the text (where whole records end) would then be off by three.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString decoded = utf8.decode(body);
    if (utf8.hasError()) return false;
    *text = std::move(decoded);
    return true;
}

QString damaged(const QString& path) {
    return QStringLiteral("程序文件 %1 已损坏（不是有效的 UTF-8 文本），无法读取！")
        .arg(path.section(u'/', -1));
}

TextFile::ReadResult read(const QString& path) {
    TextFile::ReadResult r;
    TextFile::SourceBytes source = TextFile::readSource(path);
    if (source.failure != TextFile::ReadFailure::None) {
        r.failure = source.failure;
        r.error = source.error;
        return r;
    }
    QString text;
    if (!decodeStrictly(source.bytes, &text)) {
        r.failure = TextFile::ReadFailure::CannotOpen;
        r.error = damaged(path);
        return r;
    }
    r.lines = TextFile::splitLines(text);
    r.encoding = "UTF-8";
    r.ok = true;
    return r;
}

}  // namespace OwnFile

// Rounds down to a multiple of n, which must not be zero: with n = 3, 8 lines give 8 - 2 = 6.
Journal::RecordShape Journal::fixedRecords(int n) {
    return [n](const QStringList& lines) { return lines.size() - lines.size() % n; };
}

Journal::Journal(QString path, RecordShape shape) : m_path(std::move(path)), m_shape(std::move(shape)) {}

bool Journal::exists() const {
    return QFileInfo::exists(m_path);
}

Journal::Read Journal::read() const {
    Read r;
    struct stat st;
    if (::lstat(nativePath(m_path).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Whatever the link points at is not our work: it is neither offered back nor cut.
        r.exists = true;
        r.error = QStringLiteral("%1 是一个符号链接，为安全起见未读取").arg(m_path.section(u'/', -1));
        return r;
    }
    const TextFile::SourceBytes source = TextFile::readSource(m_path);
    if (source.failure != TextFile::ReadFailure::None) {
        r.exists = QFileInfo::exists(m_path);
        r.error = source.error;
        return r;
    }
    r.exists = true;
    const QByteArray& bytes = source.bytes;
    // Only lines that were ended are whole: whatever follows the last CR LF was being written
    // when the program stopped (a character cut in two included).
    const qsizetype lastEnd = bytes.lastIndexOf("\r\n");
    const QByteArray ended = lastEnd < 0 ? QByteArray() : bytes.left(lastEnd + 2);
    QString text;
    if (!OwnFile::decodeStrictly(ended, &text)) {
        r.error = OwnFile::damaged(m_path);
        return r;
    }
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();  // after the final CR LF
    for (const QString& line : std::as_const(lines)) {
        if (line.contains(u'\r') || line.contains(u'\n')) {
            r.error = OwnFile::damaged(m_path);
            return r;
        }
    }
    const qsizetype whole = m_shape ? m_shape(lines) : lines.size();
    lines.resize(whole);
    r.wholeBytes =
        whole == 0 ? 0 : Durable::crlfUtf8(lines).size() + (bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    r.tornBytes = bytes.size() - r.wholeBytes;
    r.lines = std::move(lines);
    r.ok = true;
    return r;
}

Journal::Read Journal::recover() {
    Read r = read();
    if (r.ok && r.tornBytes > 0) {
        QString error;
        FileDescriptor fd(SafeOpen::openOwn(m_path, O_WRONLY, 0644, &error));
        if (fd.fd >= 0 && (::ftruncate(fd.fd, r.wholeBytes) != 0 || ::fdatasync(fd.fd) != 0))
            error = systemError();
        if (fd.fd < 0 || !error.isEmpty()) {
            r.ok = false;
            r.error = error;
            return r;
        }
        r.tornBytes = 0;
    }
    return r;
}

bool Journal::append(const QStringList& lines, QString* error) {
    return writePending(lines, error);
}

bool Journal::replace(const QStringList& lines, QString* error) {
    if (replaceNow(lines, error)) {
        discardPending();
        return true;
    }
    m_pendingContent = lines;
    m_pendingLines.clear();
    ++m_pendingCalls;
    return false;
}

bool Journal::flush(QString* error) {
    if (m_pendingCalls == 0) return true;
    // Nothing new joins, so a failure here is not one more call waiting.
    const int calls = m_pendingCalls;
    const bool ok = writePending({}, error);
    if (!ok) m_pendingCalls = calls;
    return ok;
}

void Journal::discardPending() {
    m_pendingContent.reset();
    m_pendingLines.clear();
    m_pendingCalls = 0;
}

bool Journal::writePending(const QStringList& more, QString* error) {
    const bool ok = m_pendingContent ? replaceNow(*m_pendingContent + m_pendingLines + more, error)
                                     : appendNow(m_pendingLines + more, error);
    if (ok) {
        discardPending();
        return true;
    }
    m_pendingLines += more;
    ++m_pendingCalls;
    return false;
}

bool Journal::appendNow(const QStringList& lines, QString* error) {
    if (lines.isEmpty()) return true;
    const QByteArray bytes = Durable::crlfUtf8(lines);
    QString refusal;
    bool created = false;
    int d = SafeOpen::openOwn(m_path, O_WRONLY, 0644, &refusal);
    if (d < 0 && errno == ENOENT) {
        d = SafeOpen::openOwn(m_path, O_WRONLY | O_CREAT | O_EXCL, 0644, &refusal);
        created = d >= 0;
    }
    FileDescriptor fd(d);
    struct stat st;
    if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0) {
        if (error) *error = fd.fd < 0 ? refusal : systemError();
        return false;
    }
    const off_t before = st.st_size;
    if (::lseek(fd.fd, before, SEEK_SET) != before || !writeAll(fd.fd, bytes.constData(), bytes.size()) ||
        ::fdatasync(fd.fd) != 0) {
        const int saved = errno;
        // Whatever part of the records reached the file goes again, so that the journal ends at
        // a whole record and the next try is not glued onto a torn one.
        if (::ftruncate(fd.fd, before) == 0) ::fdatasync(fd.fd);
        errno = saved;
        if (error) *error = systemError();
        return false;
    }
    if (created) Durable::syncFolderOf(m_path);
    return true;
}

bool Journal::replaceNow(const QStringList& lines, QString* error) {
    // The rename would not write through a link, but it would quietly take the place of
    // something that is not ours: that is reported instead.
    if (!SafeOpen::replaceable(m_path, error)) return false;
    return Durable::writeFile(m_path, Durable::crlfUtf8(lines), error);
}

bool Journal::remove() {
    discardPending();
    if (!QFile::remove(m_path) && QFileInfo::exists(m_path)) return false;
    Durable::syncFolderOf(m_path);
    return true;
}

namespace Durable {

// Ends every line, the last included, because the journal's reader drops an unended one. Lines
// must hold no CR or LF of their own.
QByteArray crlfUtf8(const QStringList& lines) {
    QString text;
    qsizetype size = 0;
    for (const QString& l : lines)
        size += l.size() + 2;
    text.reserve(size);
    for (const QString& l : lines) {
        text += l;
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

bool syncFolderOf(const QString& path) {
    FileDescriptor dir(::open(nativePath(folderOf(path)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.fd >= 0 && ::fsync(dir.fd) == 0;
}

bool syncFile(const QString& path, QString* error) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe.
    FileDescriptor fd(::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st;
    if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0) {
        if (error) *error = systemError();
        return false;
    }
    if (!S_ISREG(st.st_mode)) return true;
    if (::fsync(fd.fd) != 0 || !syncFolderOf(path)) {
        if (error) *error = systemError();
        return false;
    }
    return true;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    const QByteArray target = nativePath(path);
    struct stat st;
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or pipe is written as it stands (the text-file unit knows how); syncing means
        // nothing there.
        const TextFile::WriteResult r = TextFile::writeBytes(path, bytes);
        if (!r.ok && error) *error = r.error;
        return r.ok;
    }
    // The temporary file stands beside the target because rename() cannot cross file systems.
    // mkostemp() writes the chosen name over the X's, so temp then holds the real path.
    QByteArray temp = target + ".~tnvlXXXXXX";
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.fd < 0) {
        if (error) *error = systemError();
        return false;
    }
    mode_t mode = st.st_mode & 07777;
    if (!exists) {
        // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives
        // 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // mkostemp() creates the file for its owner alone, hence the fchmod. The fsync must precede
    // the rename, or a crash could leave the target's name on incomplete content.
    if (::fchmod(fd.fd, mode) != 0 || !writeAll(fd.fd, bytes.constData(), bytes.size()) ||
        ::fsync(fd.fd) != 0 || ::rename(temp.constData(), target.constData()) != 0) {
        const int saved = errno;
        ::unlink(temp.constData());
        errno = saved;
        if (error) *error = systemError();
        return false;
    }
    syncFolderOf(path);
    return true;
}

}  // namespace Durable
