#pragma once

#include <QString>
#include <memory>

// One running program per set of journals. Two copies of the program that both wrote one
// wizard's journals would append into each other's work, so a wizard takes its lock first and
// holds it until its last step closes.
//
// The lock is flock() on a lock file in the program folder: the system drops it when its holder
// ends, however it ends, so the lock of a crashed program is simply free again. The lock file
// itself stays (removing it would let a third program lock a file the second still waits on).
class JournalLock {
  public:
    ~JournalLock();
    JournalLock(const JournalLock&) = delete;
    JournalLock& operator=(const JournalLock&) = delete;

    // The lock at lockPath, or nullptr with error saying why: kJournalInUse when another program
    // (or another window of this one) holds it, else why the lock file could not be used.
    static std::shared_ptr<JournalLock> take(const QString& lockPath, QString* error = nullptr);

    const QString& path() const { return m_path; }

  private:
    JournalLock(QString path, int fd) : m_path(std::move(path)), m_fd(fd) {}
    QString m_path;
    int m_fd;
};

// Told when another running program holds the lock of the wizard being opened.
inline const QString kJournalInUse = QStringLiteral("另一个Tonvelle正在使用此功能");

// The first line of the offer of work an earlier run left in a journal.
inline const QString kResumeQuestion = QStringLiteral("您是否要继续上次未完成的工作？");
// Asked after a No to the offer: the old work is kept unless this is answered Yes.
inline const QString kReplaceJournalQuestion =
    QStringLiteral("开始新的工作将删除上次未完成的工作，无法恢复。\n您确定不再继续上次的工作么？");
