/*
 * Packs file paths into one message, reads such a message back from the bytes received so far, and
 * picks the place of the socket. The writing and reading halves share one prefix and the same
 * limits. Reading keeps no state between calls, so each call starts again at the first byte. The
 * socket's path is built only on a folder that passes the ownership and mode check, and an empty
 * string reports that there is none.
 */
#include "common/handover.h"

#include <QFile>
#include <QStringDecoder>

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace HandOver {
namespace {

const QByteArray kMagic = QByteArrayLiteral("TNVL1");

bool privateAndOurs(const QString& folder) {
    struct stat st;
    // lstat judges a link itself, not its target, so a link to a good folder fails S_ISDIR below.
    if (folder.isEmpty() || ::lstat(QFile::encodeName(folder).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

QByteArray encode(const QStringList& paths) {
    if (paths.size() > kMaxPaths) return {};
    QByteArray out = kMagic + '\0';
    for (const QString& p : paths) {
        const QByteArray bytes = p.toUtf8();
        // An empty path would put two NULs together, which parse takes for the end of the message.
        if (bytes.isEmpty() || bytes.contains('\0')) return {};
        out += bytes + '\0';
        // Equality fails too, since the closing NUL still needs a byte: 1048575 bytes here make
        // exactly kMaxBytes, which parse accepts.
        if (out.size() >= kMaxBytes) return {};
    }
    out += '\0';
    return out;
}

Parsed parse(const QByteArray& bytes) {
    Parsed r;
    const auto refuse = [&r](const char* why) {
        r.state = Parsed::State::Refused;
        r.why = QString::fromLatin1(why);
        return r;
    };
    if (bytes.size() > kMaxBytes) return refuse("message too long");
    // Compares only what has arrived: "TN" stays Incomplete, while "TX" is refused at once.
    const qsizetype head = qMin(bytes.size(), kMagic.size() + 1);
    if (bytes.left(head) != (kMagic + '\0').left(head)) return refuse("not a hand-over message");
    if (bytes.size() <= kMagic.size() + 1) return r;
    QStringList paths;
    qsizetype at = kMagic.size() + 1;
    while (true) {
        const qsizetype end = bytes.indexOf('\0', at);
        if (end < 0) return r;  // the rest is on its way
        if (end == at) break;   // the empty path that ends the message
        if (paths.size() == kMaxPaths) return refuse("too many paths");
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        QString path = utf8.decode(QByteArrayView(bytes).sliced(at, end - at));
        if (utf8.hasError() || !path.startsWith(u'/')) return refuse("a path that is not absolute UTF-8");
        paths.append(std::move(path));
        at = end + 1;
    }
    // at is the closing NUL here; with no paths it is index 6 of a 7-byte message, which is
    // Complete.
    if (at + 1 != bytes.size()) return refuse("bytes after the end");
    r.state = Parsed::State::Complete;
    r.paths = std::move(paths);
    return r;
}

QString privateFolder(const QString& runtimeDir, const QString& tempDir) {
    if (privateAndOurs(runtimeDir)) return runtimeDir;
    if (tempDir.isEmpty()) return {};
    const QString own = tempDir + (tempDir.endsWith(u'/') ? QString() : QStringLiteral("/")) +
                        QStringLiteral("tonvelle-%1").arg(::geteuid());
    // mkdir never follows a link and fails on anything already there; what is there is then
    // judged as it is, never repaired (someone else's folder stays someone else's).
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return privateAndOurs(own) ? own : QString();
}

QString socketPath(const QString& runtimeDir, const QString& tempDir) {
    const QString folder = privateFolder(runtimeDir, tempDir);
    if (folder.isEmpty()) return {};
    const QString path = folder + QStringLiteral("/tonvelle.socket");
    // A name that fills sun_path exactly is refused as well, leaving room for its ending NUL.
    if (QFile::encodeName(path).size() >= qsizetype(sizeof(sockaddr_un::sun_path))) return {};
    return path;
}

}  // namespace HandOver
