#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class SubtitleDocument;

namespace TestSupport {

// A file under tests/data.
QString dataPath(const QString& relative);
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// Every message the document reports, in order; install with collect(doc, &messages).
void collectReports(SubtitleDocument& doc, QStringList* messages);

}  // namespace TestSupport
