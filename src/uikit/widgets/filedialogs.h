#pragma once

#include <QString>
#include <QStringList>

#include "common/settingsstore.h"

class QWidget;
struct Services;

namespace Kit {

// The folder a file dialog opens in: the folder of pathInBox when it names an existing one (a
// file's folder, or the folder itself), else the last folder used for this kind of file, else
// the home folder. Never the process's working directory.
QString dialogStartFolder(const SettingsStore& settings, SettingsKeys::Key kind, const QString& pathInBox);

// The name a save dialog proposes for a file made from source (a song, a video, a subtitle):
// its base name with extension ("春天的歌.mp3", "lrc" -> "春天的歌.lrc"); "" without a source.
QString nameFromSource(const QString& source, const QString& extension);

// The file dialogs of one window for one kind of file (SettingsKeys::FolderLyrics, FolderMedia,
// FolderOutput, FolderProgress): each opens where dialogStartFolder says and remembers the folder of what the
// user chose for the next dialog of that kind.
class FileDialogs {
  public:
    FileDialogs(Services& services, QWidget* owner, SettingsKeys::Key kind)
        : m_services(services), m_owner(owner), m_kind(kind) {}

    QString openFile(const QString& title, const QString& filter, const QString& pathInBox = {});
    QStringList openFiles(const QString& title, const QString& filter, const QString& pathInBox = {});
    // name: the file name the dialog proposes (without folder); "" for none.
    QString saveFile(const QString& title, const QString& filter, const QString& pathInBox,
                     const QString& name = {}, bool confirmOverwrite = false);
    QString browseForFolder(const QString& prompt, const QString& pathInBox = {});

  private:
    void remember(const QString& chosen, bool isFolder);

    Services& m_services;
    QWidget* m_owner;
    SettingsKeys::Key m_kind;
};

}  // namespace Kit
