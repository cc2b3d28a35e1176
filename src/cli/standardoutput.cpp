#include "cli/standardoutput.h"

#include <QFile>
#include <QFileDevice>

QString StandardOutput::path(const QString& fileName) const {
    return m_dir.filePath(fileName);
}

bool StandardOutput::deliver(const QString& fileName, QTextStream& out, QTextStream& err) const {
    QFile result(path(fileName));
    // Written by this run into our own folder: no need for the guards of a user's file.
    QByteArray bytes;
    if (result.open(QIODevice::ReadOnly)) bytes = result.readAll();
    out.flush();
    QIODevice* device = out.device();
    const bool ok = result.error() == QFileDevice::NoError && device &&
                    device->write(bytes) == bytes.size() &&
                    (!qobject_cast<QFileDevice*>(device) || static_cast<QFileDevice*>(device)->flush());
    if (!ok) err << QStringLiteral("无法写入标准输出") << u'\n';
    return ok;
}
