#include "common/safeopen.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace SafeOpen {
namespace {

QString fileName(const QString& path) {
    return path.section(u'/', -1);
}

QString notOurs(const QString& path) {
    return QStringLiteral("%1 不是本程序自己的普通文件，为安全起见未写入").arg(fileName(path));
}

// The verdict on what lstat or fstat found; empty when the file may be used.
QString judge(const QString& path, const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return linkRefused(path);
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink > 1) return notOurs(path);
    return {};
}

}  // namespace

QString linkRefused(const QString& path) {
    return QStringLiteral("%1 是一个符号链接，为安全起见未写入").arg(fileName(path));
}

int openOwn(const QString& path, int flags, unsigned mode, QString* error) {
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: a FIFO put in our place must not hang the open; it is refused just below.
    const int fd =
        ::open(native.constData(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode_t(mode));
    if (fd < 0) {
        // Callers tell a missing file (ENOENT) from a refusal: errno survives the wording.
        const int saved = errno;
        if (error) {
            struct stat st;
            // ELOOP is what O_NOFOLLOW gives for a link; say so in words.
            if (errno == ELOOP && ::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode))
                *error = linkRefused(path);
            else
                *error = QString::fromLocal8Bit(std::strerror(saved));
        }
        errno = saved;
        return -1;
    }
    struct stat st;
    const QString verdict =
        ::fstat(fd, &st) != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : judge(path, st);
    if (!verdict.isEmpty()) {
        ::close(fd);
        if (error) *error = verdict;
        errno = EPERM;
        return -1;
    }
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl != -1) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

bool replaceable(const QString& path, QString* error) {
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno == ENOENT) return true;
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const QString verdict = judge(path, st);
    if (error) *error = verdict;
    return verdict.isEmpty();
}

}  // namespace SafeOpen
