/*
 * Answers the program's dialog requests with Qt's modal dialogs, and hands documents to the
 * desktop. Arguments are translated on the way in (filter strings, BGR colours, icons and button
 * sets) and the results on the way out, so callers never see Qt's dialog types. A cancelled dialog
 * gives an empty result, or the preset for fonts and colours. QtDesktop sends URLs through one
 * replaceable launcher and falls back to the built-in viewer for local files.
 */
#include "app/services/qtdialogservice.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "app/frmhelp.h"
#include "app/textviewer.h"

namespace {

const QString& programTitle() {
    static const QString title = QStringLiteral("Tonvelle");
    return title;
}

QMessageBox::Icon qtIcon(DialogService::Icon icon) {
    switch (icon) {
        case DialogService::Icon::Information:
            return QMessageBox::Information;
        case DialogService::Icon::Warning:
            return QMessageBox::Warning;
        case DialogService::Icon::Question:
            return QMessageBox::Question;
        case DialogService::Icon::None:
            break;
    }
    // None ends here, as would a value outside the enum.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(DialogService::Buttons buttons) {
    switch (buttons) {
        case DialogService::Buttons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case DialogService::Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case DialogService::Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case DialogService::Buttons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

}  // namespace

QString qtFileFilter(const QString& pairs) {
    const QStringList parts = pairs.split(u'|');
    QStringList filters;
    // Steps over description and pattern pairs; the bound needs both halves. "a|*.x|b" splits into
    // three parts: i = 0 gives "a (*.x)", and at i = 2 the loop stops, so "b" is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts).join(u' ');
        filters << parts.at(i) + QStringLiteral(" (") + patterns + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

quint32 bgrFromRgb(int red, int green, int blue) {
    // Each channel is cut to its low 8 bits, so none can spill into its neighbour: red 0x12, green
    // 0x34 and blue 0x56 give 0x00563412.
    return (quint32(blue & 0xFF) << 16) | (quint32(green & 0xFF) << 8) | quint32(red & 0xFF);
}

// The reverse of bgrFromRgb(): 0x00563412 gives back red 0x12, green 0x34 and blue 0x56. The top
// byte is ignored. The pointers must not be null.
void rgbFromBgr(quint32 bgr, int* red, int* green, int* blue) {
    *red = int(bgr & 0xFF);
    *green = int((bgr >> 8) & 0xFF);
    *blue = int((bgr >> 16) & 0xFF);
}

// An empty start would open Qt's dialogs in the working directory, which means nothing to the user.
static QString startOrHome(const QString& start) {
    return start.isEmpty() ? QDir::homePath() : start;
}

QString QtDialogService::openFile(QWidget* owner, const QString& title, const QString& filter,
                                  const QString& fileName) {
    return QFileDialog::getOpenFileName(owner, title, startOrHome(fileName), qtFileFilter(filter));
}

QStringList QtDialogService::openFiles(QWidget* owner, const QString& title, const QString& filter,
                                       const QString& startIn) {
    return QFileDialog::getOpenFileNames(owner, title, startOrHome(startIn), qtFileFilter(filter));
}

QString QtDialogService::saveFile(QWidget* owner, const QString& title, const QString& filter,
                                  const QString& fileName, bool confirmOverwrite) {
    // Qt asks before overwriting by default, so the option is needed when the caller does not want
    // the question.
    const QFileDialog::Options options =
        confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
    return QFileDialog::getSaveFileName(owner, title, startOrHome(fileName), qtFileFilter(filter), nullptr,
                                        options);
}

QString QtDialogService::browseForFolder(QWidget* owner, const QString& prompt, const QString& startIn) {
    return QFileDialog::getExistingDirectory(owner, prompt, startOrHome(startIn));
}

DialogService::Font QtDialogService::chooseFont(QWidget* owner, const Font& preset, bool mustExist) {
    QFont initial(preset.name);
    // Qt accepts only sizes above zero; otherwise the font keeps its default size.
    if (preset.size > 0) initial.setPointSizeF(preset.size);
    initial.setBold(preset.bold);
    initial.setItalic(preset.italic);
    bool ok = false;
    // Qt's font dialog only offers installed fonts; mustExist needs nothing more.
    Q_UNUSED(mustExist);
    const QFont chosen = QFontDialog::getFont(&ok, initial, owner);
    // Cancelling returns the preset unchanged, so the caller cannot tell it from accepting the
    // same font.
    if (!ok) return preset;
    return Font{chosen.family(), chosen.pointSizeF(), chosen.bold(), chosen.italic()};
}

quint32 QtDialogService::chooseColor(QWidget* owner, quint32 preset) {
    int r = 0, g = 0, b = 0;
    rgbFromBgr(preset, &r, &g, &b);
    const QColor chosen = QColorDialog::getColor(QColor(r, g, b), owner);
    // Qt reports a cancelled colour dialog as an invalid colour. The preset then goes back whole,
    // including its top byte, which is zero in a newly chosen colour.
    if (!chosen.isValid()) return preset;
    return bgrFromRgb(chosen.red(), chosen.green(), chosen.blue());
}

int QtDialogService::messageBox(QWidget* owner, const QString& prompt, Icon icon, Buttons buttons,
                                const QString& title) {
    QMessageBox box(qtIcon(icon), title.isEmpty() ? programTitle() : title, prompt, qtButtons(buttons),
                    owner);
    // exec() runs its own event loop until the box closes, so timers and other events are still
    // handled meanwhile.
    switch (box.exec()) {
        case QMessageBox::Ok:
            return Ok;
        case QMessageBox::Yes:
            return Yes;
        case QMessageBox::No:
            return No;
        default:
            break;
    }
    // Escape or the close box: Cancel where there is one, otherwise the box's only way out.
    if (buttons == Buttons::YesNo) return No;
    if (buttons == Buttons::Ok) return Ok;
    return Cancel;
}

QString QtDialogService::inputBox(QWidget* owner, const QString& prompt, const QString& title,
                                  const QString& text) {
    bool ok = false;
    const QString typed = QInputDialog::getText(owner, title.isEmpty() ? programTitle() : title, prompt,
                                                QLineEdit::Normal, text, &ok);
    // Cancel gives a null string; isEmpty() does not tell it from an empty text that was accepted.
    return ok ? typed : QString();
}

QtDesktop::QtDesktop(Launcher launcher) : m_launcher(std::move(launcher)) {
    // Calling an empty std::function throws, so the desktop's opener is filled in here and later
    // calls need no check.
    if (!m_launcher) m_launcher = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool QtDesktop::showManual(const QString& path) {
    // The manual gets the same launcher, so a replacement given to the constructor covers it too.
    return FrmHelp::showManual(path, m_launcher) != nullptr;
}

// The launcher goes first, and its true ends the matter. After a refusal only a local file can
// still succeed, in the text viewer; a web address returns false.
bool QtDesktop::openUrl(const QUrl& url) {
    if (m_launcher(url)) return true;
    if (!url.isLocalFile()) return false;
    return TextViewer::showFile(url.toLocalFile()) != nullptr;
}
