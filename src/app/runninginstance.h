#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

// The channel between two copies of the program run by one user: the first copy listens on a
// socket in the user's runtime folder; a copy started later with files hands them over and ends,
// as a second double-click in the file manager should.
class RunningInstance : public QObject {
    Q_OBJECT
  public:
    // socketPath: where the socket lives; defaultSocketPath() unless a test wants its own.
    explicit RunningInstance(QString socketPath = defaultSocketPath(), QObject* parent = nullptr);
    ~RunningInstance() override;

    // <runtime folder>/tonvelle.socket: the runtime folder is the user's own (mode 0700), so no
    // other user can hand us files.
    static QString defaultSocketPath();

    // Gives paths to the copy listening on socketPath. False when none answered within timeoutMs;
    // the caller then starts as the first copy.
    static bool handOver(const QString& socketPath, const QStringList& paths, int timeoutMs = 3000);

    // Starts listening. A socket left behind by a copy that was killed is replaced; one that a
    // living copy answers on is left alone (false).
    bool listen();

  Q_SIGNALS:
    // Another copy was started with these paths (absolute, as it resolved them).
    void pathsReceived(const QStringList& paths);

  private:
    void acceptConnection();

    QString m_socketPath;
    QLocalServer* m_server;
};
