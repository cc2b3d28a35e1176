/*
 * Passes file paths from a newly started copy to the running one over a local socket. The sender
 * writes one serialized QStringList and blocks until a one-byte answer comes back; the receiver
 * works from signals, answers, then emits the paths. A caller tries handOver() first and turns to
 * listen() when that returns false.
 */
#include "app/runninginstance.h"

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

// Sender and receiver must use the same version, or the bytes of one copy could be read
// differently by the other.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;
constexpr char kAck = '1';

}  // namespace

RunningInstance::RunningInstance(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath)), m_server(new QLocalServer(this)) {
    connect(m_server, &QLocalServer::newConnection, this, &RunningInstance::acceptConnection);
}

RunningInstance::~RunningInstance() = default;

QString RunningInstance::defaultSocketPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("tonvelle.socket"));
}

bool RunningInstance::handOver(const QString& socketPath, const QStringList& paths, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    // timeoutMs limits each wait separately, and the waits need no running event loop.
    if (!socket.waitForConnected(timeoutMs)) return false;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << paths;
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    // The answer comes once the running copy holds the paths: leaving earlier could lose them.
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    char ack = 0;
    return socket.getChar(&ack) && ack == kAck;
}

bool RunningInstance::listen() {
    if (m_server->listen(m_socketPath)) return true;
    // Only an occupied address leads on to the probe; removing the socket without probing would
    // cut off a living copy.
    if (m_server->serverError() != QAbstractSocket::AddressInUseError) return false;
    QLocalSocket probe;
    probe.connectToServer(m_socketPath);
    if (probe.waitForConnected(500)) return false;  // a living copy serves already
    QLocalServer::removeServer(m_socketPath);
    return m_server->listen(m_socketPath);
}

void RunningInstance::acceptConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Also frees connections that close without sending anything, such as the probe in
        // listen().
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            in.setVersion(kStreamVersion);
            in.startTransaction();
            QStringList paths;
            in >> paths;
            // A commit that fails for lack of data rewinds the stream, so the next readyRead reads
            // the list again from its start.
            if (!in.commitTransaction()) return;  // the rest is still on its way
            socket->putChar(kAck);
            socket->flush();
            socket->disconnectFromServer();
            Q_EMIT pathsReceived(paths);
        });
    }
}
