#include "app/runninginstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include "common/handover.h"

namespace {

constexpr char kAck = '1';
const char* const kBuffer = "tonvelle-buffer";

// The user at the other end of a local socket, or -1 when the system will not say.
qint64 peerUid(qintptr descriptor) {
    struct ucred cred {};
    socklen_t size = sizeof cred;
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0)
        return -1;
    return cred.uid;
}

}  // namespace

RunningInstance::RunningInstance(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath)), m_server(new QLocalServer(this)) {
    // No socket options: Qt honours them by binding elsewhere and renaming the socket into place,
    // which would take the name from a living copy. The folder is private instead.
    connect(m_server, &QLocalServer::newConnection, this, &RunningInstance::acceptConnection);
}

RunningInstance::~RunningInstance() = default;

QString RunningInstance::defaultSocketPath() {
    return HandOver::socketPath(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath());
}

bool RunningInstance::handOver(const QString& socketPath, const QStringList& paths, int timeoutMs) {
    const QByteArray message = HandOver::encode(paths);
    if (socketPath.isEmpty() || message.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs)) return false;
    // The folder is ours, but a listener of another user has no business with our file names.
    if (peerUid(socket.socketDescriptor()) != qint64(::geteuid())) return false;
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    // The answer comes once the running copy holds the paths: leaving earlier could lose them.
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    char ack = 0;
    return socket.getChar(&ack) && ack == kAck;
}

bool RunningInstance::listen() {
    if (m_socketPath.isEmpty()) return false;
    if (m_server->listen(m_socketPath)) return true;
    if (m_server->serverError() != QAbstractSocket::AddressInUseError) return false;
    QLocalSocket probe;
    probe.connectToServer(m_socketPath);
    if (probe.waitForConnected(500)) return false;  // a living copy serves already
    QLocalServer::removeServer(m_socketPath);
    return m_server->listen(m_socketPath);
}

void RunningInstance::acceptConnection() {
    // Every pending connection is taken at once, so that none holds a descriptor in the queue;
    // those beyond the few served, and those of another user, are closed right away.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (m_open >= kMaxConnections || peerUid(socket->socketDescriptor()) != qint64(::geteuid())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void RunningInstance::serve(QLocalSocket* socket) {
    ++m_open;
    socket->setProperty(kBuffer, QByteArray());
    socket->setReadBufferSize(HandOver::kMaxBytes + 1);
    // A peer that lingers, sends slowly or never ends its message is cut off.
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, socket] { drop(socket); });
    deadline->start(kDeadlineMs);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        QByteArray buffer = socket->property(kBuffer).toByteArray();
        buffer += socket->read(HandOver::kMaxBytes + 1 - buffer.size());
        HandOver::Parsed parsed = HandOver::parse(buffer);
        if (parsed.state == HandOver::Parsed::State::Refused ||
            (parsed.state == HandOver::Parsed::State::Incomplete && buffer.size() > HandOver::kMaxBytes)) {
            drop(socket);
            return;
        }
        if (parsed.state == HandOver::Parsed::State::Incomplete) {
            socket->setProperty(kBuffer, buffer);
            return;
        }
        socket->putChar(kAck);
        socket->flush();
        drop(socket);
        Q_EMIT pathsReceived(parsed.paths);
    });
}

void RunningInstance::drop(QLocalSocket* socket) {
    // Called from the deadline, the end of a message and the peer's going: only the first counts.
    if (socket->property("tonvelle-dropped").toBool()) return;
    socket->setProperty("tonvelle-dropped", true);
    --m_open;
    socket->disconnect(this);
    socket->disconnectFromServer();
    socket->deleteLater();
}
