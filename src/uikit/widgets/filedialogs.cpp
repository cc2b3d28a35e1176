/*
 * Shows a window's file and folder dialogs and stores the folder of what was chosen in the
 * settings, so the next dialog of the same kind starts there. Each dialog method takes the same
 * path: dialogStartFolder() picks the start folder, the dialog service asks the user, and
 * remember() gets the answer. The stored folder is kept under m_kind, so objects made with the
 * same kind and settings share it.
 */
#include "uikit/widgets/filedialogs.h"

#include <QDir>
#include <QFileInfo>

#include "uikit/services/dialogservice.h"
#include "uikit/services/services.h"

namespace Kit {

namespace {

// The existing folder a typed path points into: the path itself when it is a folder, else its
// folder. A relative path would be read against the working directory, so it points nowhere.
QString existingFolderOf(const QString& path) {
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty() || QDir::isRelativePath(trimmed)) return {};
    const QFileInfo info(trimmed);
    if (info.isDir()) return QDir::cleanPath(info.absoluteFilePath());
    // Only the folder has to exist, not the file: "/music/new.lrc" gives "/music" before new.lrc
    // is written.
    const QFileInfo folder(info.absolutePath());
    return folder.isDir() ? QDir::cleanPath(folder.absoluteFilePath()) : QString();
}

}  // namespace

QString dialogStartFolder(const SettingsStore& settings, SettingsKeys::Key kind, const QString& pathInBox) {
    if (QString folder = existingFolderOf(pathInBox); !folder.isEmpty()) return folder;
    // The remembered one is a folder: one that is gone does not stand for its parent.
    const QString remembered = readIni(settings, kind);
    // The absolute test comes first because QFileInfo would resolve a relative setting against the
    // working directory.
    if (QDir::isAbsolutePath(remembered) && QFileInfo(remembered).isDir()) return QDir::cleanPath(remembered);
    return QDir::homePath();
}

QString nameFromSource(const QString& source, const QString& extension) {
    // Only the last suffix is cut: "a.b.mp3" with "lrc" gives "a.b.lrc". A name such as ".mp3" has
    // an empty base and gives no proposal.
    const QString base = QFileInfo(source.trimmed()).completeBaseName();
    return base.isEmpty() ? QString() : base + u'.' + extension;
}

void FileDialogs::remember(const QString& chosen, bool isFolder) {
    // An empty choice leaves the stored folder as it was.
    if (chosen.isEmpty()) return;
    const QString folder = isFolder ? chosen : QFileInfo(chosen).absolutePath();
    if (QDir::isAbsolutePath(folder)) writeIni(m_services.settings, m_kind, QDir::cleanPath(folder));
}

QString FileDialogs::openFile(const QString& title, const QString& filter, const QString& pathInBox) {
    const QString start = dialogStartFolder(m_services.settings, m_kind, pathInBox);
    const QString path = m_services.dialogs.openFile(m_owner, title, filter, start);
    remember(path, false);
    return path;
}

QStringList FileDialogs::openFiles(const QString& title, const QString& filter, const QString& pathInBox) {
    const QString start = dialogStartFolder(m_services.settings, m_kind, pathInBox);
    const QStringList paths = m_services.dialogs.openFiles(m_owner, title, filter, start);
    // The chosen files may lie in several folders; the last one decides.
    if (!paths.isEmpty()) remember(paths.last(), false);
    return paths;
}

QString FileDialogs::saveFile(const QString& title, const QString& filter, const QString& pathInBox,
                              const QString& name, bool confirmOverwrite) {
    const QString start = dialogStartFolder(m_services.settings, m_kind, pathInBox);
    // Without a name the dialog gets the bare folder, otherwise folder and name as one path.
    const QString preset = name.isEmpty() ? start : QDir(start).filePath(name);
    const QString path = m_services.dialogs.saveFile(m_owner, title, filter, preset, confirmOverwrite);
    remember(path, false);
    return path;
}

QString FileDialogs::browseForFolder(const QString& prompt, const QString& pathInBox) {
    const QString start = dialogStartFolder(m_services.settings, m_kind, pathInBox);
    const QString folder = m_services.dialogs.browseForFolder(m_owner, prompt, start);
    remember(folder, true);
    return folder;
}

}  // namespace Kit
