#pragma once

#include <QString>
#include <QStringList>

#include "common/textfile.h"

// The text of one conversion source, split into lines at CR LF, CR and lone LF alike by the
// text-file unit. The driver's preparation step may replace the lines by a prepared copy held in
// memory; readers see lines either way.
class SourceFile {
  public:
    // encoding: the user's choice, Auto to detect.
    explicit SourceFile(QString path, TextFile::SourceEncoding encoding = TextFile::SourceEncoding::Auto)
        : m_path(std::move(path)), m_chosen(encoding) {}

    // The path as the user gave it: readers use it for names and messages only.
    const QString& path() const { return m_path; }

    // Reads and decodes the file once; later calls return the same outcome without I/O,
    // except that a failed read is retried. Only a regular file of at most 64 MB is read.
    bool load();
    // After a failed load: the message for a refused source (too large, not a regular file),
    // empty when the file simply could not be read.
    const QString& refusal() const { return m_refusal; }
    const QStringList& lines() const { return m_lines; }
    // Whether the decoder had to replace undecodable bytes.
    bool lossy() const { return m_lossy; }
    // The encoding the text was decoded with ("GB18030", "Big5", "UTF-8"...), after a load.
    const QByteArray& encoding() const { return m_encoding; }
    TextFile::SourceEncoding chosenEncoding() const { return m_chosen; }

    // Lines standing for the file's own, as load() would have read them (a caller that holds
    // the text already); load() then reads nothing.
    void setLines(QStringList lines);
    // Installs prepared lines in place of the file's own.
    void setPreparedLines(QStringList lines);
    bool prepared() const { return m_prepared; }
    // Frees the lines once the reader is done with them, so that writing the target can reuse
    // the memory; a later load() reads the file again.
    void unload();
    // Whether the lines are the file's own as load() split them (so none holds a line feed).
    bool readFromFile() const { return m_readFromFile; }

  private:
    QString m_path;
    QStringList m_lines;
    QString m_refusal;
    QByteArray m_encoding;
    TextFile::SourceEncoding m_chosen = TextFile::SourceEncoding::Auto;
    bool m_loaded = false;
    bool m_prepared = false;
    bool m_lossy = false;
    bool m_readFromFile = false;
};
