#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

// Every modal question a window asks goes through here, so that tests can answer them.
//
// Filters are written as description and pattern pairs joined by "|", several patterns of one
// pair by ";": "LRC歌词文件(*.lrc)|*.lrc|所有文件|*.*".
class DialogService {
  public:
    enum class Icon { None, Information, Warning, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    // The answers as the windows compare them.
    enum Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

    struct Font {
        QString name;
        double size = 0;  // points
        bool bold = false;
        bool italic = false;
        friend bool operator==(const Font&, const Font&) = default;
    };

    virtual ~DialogService() = default;

    // File and folder dialogs open in fileName's folder (or on fileName) or startIn; windows get
    // those from Kit::FileDialogs, which never leaves them empty.
    // One existing file; "" on cancel.
    virtual QString openFile(QWidget* owner, const QString& title, const QString& filter,
                             const QString& fileName = {}) = 0;
    // Several existing files as full paths; empty on cancel.
    virtual QStringList openFiles(QWidget* owner, const QString& title, const QString& filter,
                                  const QString& startIn = {}) = 0;
    // A file to write; "" on cancel. confirmOverwrite asks before an existing file is chosen.
    virtual QString saveFile(QWidget* owner, const QString& title, const QString& filter,
                             const QString& fileName = {}, bool confirmOverwrite = false) = 0;
    // A folder, without a trailing separator added; "" on cancel. Callers add the separator.
    virtual QString browseForFolder(QWidget* owner, const QString& prompt, const QString& startIn = {}) = 0;
    // The chosen font; the preset on cancel. mustExist: only installed fonts may be chosen.
    virtual Font chooseFont(QWidget* owner, const Font& preset, bool mustExist = false) = 0;
    // A colour as 0x00BBGGRR, opened on the preset; the preset on cancel.
    virtual quint32 chooseColor(QWidget* owner, quint32 preset) = 0;
    // An empty title shows "Tonvelle". Returns an Answer.
    virtual int messageBox(QWidget* owner, const QString& prompt, Icon icon, Buttons buttons,
                           const QString& title = {}) = 0;
    // The typed text; "" on cancel.
    virtual QString inputBox(QWidget* owner, const QString& prompt, const QString& title,
                             const QString& text = {}) = 0;

    // Shorthand for the most common box: a warning with OK.
    void warn(QWidget* owner, const QString& prompt, const QString& title = {}) {
        messageBox(owner, prompt, Icon::Warning, Buttons::Ok, title);
    }
};
