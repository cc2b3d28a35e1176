#pragma once

#include <functional>

#include "uikit/services/desktop.h"
#include "uikit/services/dialogservice.h"

// The real dialogs: Qt's file, folder, font, colour and input dialogs and message boxes.
class QtDialogService : public DialogService {
  public:
    QString openFile(QWidget* owner, const QString& title, const QString& filter,
                     const QString& fileName = {}) override;
    QStringList openFiles(QWidget* owner, const QString& title, const QString& filter,
                          const QString& startIn = {}) override;
    QString saveFile(QWidget* owner, const QString& title, const QString& filter,
                     const QString& fileName = {}, bool confirmOverwrite = false) override;
    QString browseForFolder(QWidget* owner, const QString& prompt, const QString& startIn = {}) override;
    Font chooseFont(QWidget* owner, const Font& preset, bool mustExist = false) override;
    quint32 chooseColor(QWidget* owner, quint32 preset) override;
    int messageBox(QWidget* owner, const QString& prompt, Icon icon, Buttons buttons,
                   const QString& title = {}) override;
    QString inputBox(QWidget* owner, const QString& prompt, const QString& title,
                     const QString& text = {}) override;
};

// "desc|*.a;*.b|all|*.*" -> "desc (*.a *.b);;all (*.*)". An odd last description is dropped.
QString qtFileFilter(const QString& pairs);

// 0x00BBGGRR <-> the colour's red, green and blue.
quint32 bgrFromRgb(int red, int green, int blue);
void rgbFromBgr(quint32 bgr, int* red, int* green, int* blue);

// Hands documents and pages to the desktop. A local file that no desktop program takes (a fresh
// machine may have no handler for HTML or text) is shown in the program's own viewer instead.
class QtDesktop : public Desktop {
  public:
    using Launcher = std::function<bool(const QUrl&)>;
    explicit QtDesktop(Launcher launcher = {});
    bool openUrl(const QUrl& url) override;
    bool showManual(const QString& path) override;

  private:
    Launcher m_launcher;
};
