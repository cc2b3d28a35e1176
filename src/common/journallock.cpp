/*
 * Takes a non-blocking exclusive flock on a file opened through SafeOpen and ties it to the
 * lifetime of a shared object.
 */
#include "common/journallock.h"
#include "common/safeopen.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

JournalLock::~JournalLock() {
    ::close(m_fd);  // releases the lock
}

std::shared_ptr<JournalLock> JournalLock::take(const QString& lockPath, QString* error) {
    const int fd = SafeOpen::openOwn(lockPath, O_RDWR | O_CREAT, 0644, error);
    if (fd < 0) return nullptr;
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    // The message is built from errno before close(), which could overwrite it.
    if (r != 0) {
        if (error)
            *error = errno == EWOULDBLOCK ? kJournalInUse : QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return nullptr;
    }
    // std::make_shared could not reach the private constructor.
    return std::shared_ptr<JournalLock>(new JournalLock(lockPath, fd));
}
