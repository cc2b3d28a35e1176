#pragma once

#include <QString>

// The folder where the program keeps user.ini, the wizards' hand-over and progress files and
// its logs.
//
// Portable use: the executable's folder when it holds user.ini or a file named "portable" and
// can be written. Otherwise the per-user data folder, created when it is missing.
class ProgramFolder {
  public:
    ProgramFolder() = default;
    explicit ProgramFolder(QString path) : m_path(std::move(path)) {}

    // exeDir: the executable's folder; userDataDir: the per-user data folder
    // (QStandardPaths::AppDataLocation). Creates userDataDir when it is chosen.
    static ProgramFolder resolve(const QString& exeDir, const QString& userDataDir);

    const QString& path() const { return m_path; }
    // A file in the folder: the folder, one separator (none added when the folder already ends
    // in one, as the root "/" does), the name.
    QString filePath(const QString& name) const;

    // Creates an empty probe file "~tnvl<n>.tmp" (n = secondsSinceMidnight mod 1000) in the folder,
    // closes and deletes it. The name is formed once, so the file deleted is the file created even
    // when the clock moves on. A file of that name that is already there is never touched: the next
    // free number is used instead. false when the folder cannot be written.
    bool probeWritable(int secondsSinceMidnight) const;

  private:
    QString m_path;
};
