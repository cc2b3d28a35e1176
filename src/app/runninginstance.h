#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// The channel between two copies of the program run by one user: the first copy listens on a
// socket in a folder private to the user; a copy started later with files hands them over and
// ends, as a second double-click in the file manager should.
//
// Whatever arrives on the socket is treated as hostile until proven otherwise: a peer of another
// user is dropped, only a few connections are served at once, each must finish within a deadline
// and the message limits (HandOver), and the GUI never waits on any of them.
class RunningInstance : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMaxConnections = 4;
    static constexpr int kDeadlineMs = 2000;

    // socketPath: where the socket lives; defaultSocketPath() unless a test wants its own. Empty:
    // no hand-over (listen() does nothing).
    explicit RunningInstance(QString socketPath = defaultSocketPath(), QObject* parent = nullptr);
    ~RunningInstance() override;

    // <private folder>/tonvelle.socket (HandOver::socketPath over $XDG_RUNTIME_DIR and the temp
    // folder), or empty when no private folder can be had: each start is then its own copy, and
    // no shared place is ever used instead.
    static QString defaultSocketPath();

    // Gives paths to the copy listening on socketPath. False when none answered within timeoutMs,
    // when the listener is not of our user, or when the paths are too many to send; the caller
    // then opens them itself.
    static bool handOver(const QString& socketPath, const QStringList& paths, int timeoutMs = 3000);

    // Starts listening. A socket left behind by a copy that was killed is replaced; one that a
    // living copy answers on is left alone (false).
    bool listen();

    int openConnections() const { return m_open; }

  Q_SIGNALS:
    // Another copy was started with these paths (absolute, as it resolved them).
    void pathsReceived(const QStringList& paths);

  private:
    void acceptConnection();
    void serve(QLocalSocket* socket);
    void drop(QLocalSocket* socket);

    QString m_socketPath;
    QLocalServer* m_server;
    int m_open = 0;
};
