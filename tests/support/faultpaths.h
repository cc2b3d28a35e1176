#pragma once

// Places where a write must fail, for tests that run as root too (CI does): root ignores the
// permission bits of folders and files, so a chmod'ed folder refuses nothing there. What refuses
// root as well: a path under a regular file (ENOTDIR), a name too long for the file system, a
// file-size limit (EFBIG). Where a test is about permissions themselves, the check runs in a
// child process that has given up root first. Header only, like edgefiles.h.
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <functional>

namespace FaultPaths {

// A regular file at dir/name, returned: nothing can be created under it (ENOTDIR), not even by
// root, and the file itself can be checked to be left as it was.
inline QString regularFileAsFolder(const QString& dir, const QString& name = QStringLiteral("plain")) {
    const QString path = QDir(dir).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("plain file") != 10) return QString();
    return path;
}

// A file name longer than any Linux file system takes (255 bytes), with the given ending.
inline QString tooLongName(const QString& ending = QString()) {
    return QString(300, u'n') + ending;
}

// While alive, files this process writes cannot grow past `bytes`: a write past the limit fails
// with EFBIG (SIGXFSZ, which would kill the process, is ignored meanwhile). The soft limit goes
// back to what it was on destruction, so one test cannot starve the next.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_ok = ::getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        m_ok = m_ok && ::sigaction(SIGXFSZ, &ignore, &m_oldAction) == 0;
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        m_ok = m_ok && ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::sigaction(SIGXFSZ, &m_oldAction, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return m_ok; }

  private:
    bool m_ok = false;
    rlimit m_old{};
    struct sigaction m_oldAction {};
};

// What a check run by an ordinary user reported.
struct UserRun {
    bool ran = false;   // the child started, gave up root (if it had it) and finished
    QByteArray report;  // what the check returned
    QString problem;    // why it did not run, when it did not
};

// Runs `check` in a forked child as an ordinary user (uid and gid 65534 when this process is
// root; as it is otherwise), so that permission bits count as they do for the program's users.
// The check makes its own files (in the system temp folder, which everyone may write) and
// returns what it saw; the caller compares that. Keep the check to plain file work: the child
// shares nothing but the report with this process and ends without running any destructor
// of the parent's objects.
inline UserRun asOrdinaryUser(const std::function<QByteArray()>& check) {
    UserRun run;
    int fds[2];
    if (::pipe(fds) != 0) {
        run.problem = QStringLiteral("no pipe");
        return run;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        run.problem = QStringLiteral("no fork");
        return run;
    }
    if (pid == 0) {
        ::close(fds[0]);
        if (::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
            if (::setuid(0) == 0) ::_exit(4);  // root must be gone for good
        }
        // A TMPDIR private to root is no place for this user's scratch files.
        if (::access(QFile::encodeName(QDir::tempPath()).constData(), W_OK | X_OK) != 0)
            qputenv("TMPDIR", "/tmp");
        const QByteArray report = check();
        qsizetype done = 0;
        while (done < report.size()) {
            const ssize_t n = ::write(fds[1], report.constData() + done, size_t(report.size() - done));
            if (n <= 0) ::_exit(5);
            done += n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            run.report.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ran)
        run.problem = WIFEXITED(status) ? QStringLiteral("child exit status %1").arg(WEXITSTATUS(status))
                                        : QStringLiteral("child killed by signal %1").arg(WTERMSIG(status));
    return run;
}

}  // namespace FaultPaths
