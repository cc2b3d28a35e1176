#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QTextStream>

// "-o -": the result goes to standard output, for pipes. The run writes its file into a private
// temporary folder as usual and the bytes are copied out only after it succeeded, so a failed run
// puts nothing on the pipe and every writer keeps writing files. While the data goes to standard
// output, the messages meant for it go to standard error.
class StandardOutput {
  public:
    static bool requested(const QString& outputOption) { return outputOption == u"-"; }

    // The file the run writes: fileName in the private folder (the tools check its extension).
    QString path(const QString& fileName) const;
    // Copies that file to the device under out, byte for byte. False, with a message on err, when
    // there is no such device or the copy fails.
    bool deliver(const QString& fileName, QTextStream& out, QTextStream& err) const;

  private:
    QTemporaryDir m_dir;
};
