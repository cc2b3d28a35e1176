/*
 * Turns each dialog call into a Prompt and sends it through take(), which records it and hands out
 * the next queued answer. The answer methods wrap their values in QVariants, and the dialog
 * methods convert them back. There is one queue for all kinds, so answers must be queued in the
 * order in which the dialogs will appear. A cancelled file, folder or text dialog gives an empty
 * result; a cancelled font or colour dialog gives back the preset.
 */
#include "support/ui/scripteddialogs.h"

#include <QtTest>

namespace {

const char* kindName(ScriptedDialogs::Kind kind) {
    switch (kind) {
        case ScriptedDialogs::Kind::OpenFile:
            return "open file";
        case ScriptedDialogs::Kind::OpenFiles:
            return "open files";
        case ScriptedDialogs::Kind::SaveFile:
            return "save file";
        case ScriptedDialogs::Kind::Folder:
            return "folder";
        case ScriptedDialogs::Kind::Font:
            return "font";
        case ScriptedDialogs::Kind::Color:
            return "colour";
        case ScriptedDialogs::Kind::Message:
            return "message box";
        case ScriptedDialogs::Kind::Input:
            return "text entry";
    }
    // With no default label above, the compiler can warn when a new Kind has no name here.
    return "?";
}

// Icon, buttons and confirmOverwrite start at plain defaults; saveFile and messageBox set theirs
// before take(), which stores a copy.
ScriptedDialogs::Prompt prompt(ScriptedDialogs::Kind kind, const QString& text, const QString& title = {},
                               const QString& filter = {}, const QString& fileName = {}) {
    ScriptedDialogs::Prompt p{
        kind, text, title, filter, fileName, DialogService::Icon::None, DialogService::Buttons::Ok, false};
    return p;
}

}  // namespace

void ScriptedDialogs::answerOpenFile(const QString& path) {
    m_queue.append({Kind::OpenFile, path});
}
void ScriptedDialogs::answerOpenFiles(const QStringList& paths) {
    m_queue.append({Kind::OpenFiles, paths});
}
void ScriptedDialogs::answerSaveFile(const QString& path) {
    m_queue.append({Kind::SaveFile, path});
}
void ScriptedDialogs::answerFolder(const QString& folder) {
    m_queue.append({Kind::Folder, folder});
}
void ScriptedDialogs::answerMessage(int answer) {
    m_queue.append({Kind::Message, answer});
}
void ScriptedDialogs::answerInput(const QString& text) {
    m_queue.append({Kind::Input, text});
}

// The list order name, size, bold, italic is a contract with chooseFont, which reads the entries
// by index.
void ScriptedDialogs::answerFont(std::optional<Font> font) {
    m_queue.append({Kind::Font,
                    font ? QVariant::fromValue(QVariantList{font->name, font->size, font->bold, font->italic})
                         : QVariant()});
}

void ScriptedDialogs::answerColor(std::optional<quint32> bgr) {
    m_queue.append({Kind::Color, bgr ? QVariant::fromValue(*bgr) : QVariant()});
}

QStringList ScriptedDialogs::messages() const {
    QStringList texts;
    for (const Prompt& p : m_prompts)
        if (p.kind == Kind::Message) texts << p.text;
    return texts;
}

// An answer of the wrong kind stays at the head of the queue, so the next dialog is compared with
// it again and allAnswered() stays false. With a message answer queued, openFile fails the test
// with "unexpected open file dialog ... (expected message box)" and returns an empty path.
QVariant ScriptedDialogs::take(const Prompt& asked) {
    m_prompts.append(asked);
    if (m_queue.isEmpty() || m_queue.first().kind != asked.kind) {
        const QString expected = m_queue.isEmpty() ? QStringLiteral("nothing")
                                                   : QString::fromLatin1(kindName(m_queue.first().kind));
        const QString why = QStringLiteral("unexpected %1 dialog \"%2\" (expected %3)")
                                .arg(QString::fromLatin1(kindName(asked.kind)), asked.text, expected);
        // qFail only records the failure and returns, so the window's code runs on and still needs
        // a value.
        QTest::qFail(why.toUtf8().constData(), __FILE__, __LINE__);
        return {};
    }
    return m_queue.takeFirst().value;
}

QString ScriptedDialogs::openFile(QWidget*, const QString& title, const QString& filter,
                                  const QString& fileName) {
    // The title is passed twice because the text is what take() quotes in its failure message.
    return take(prompt(Kind::OpenFile, title, title, filter, fileName)).toString();
}

QStringList ScriptedDialogs::openFiles(QWidget*, const QString& title, const QString& filter,
                                       const QString& startIn) {
    return take(prompt(Kind::OpenFiles, title, title, filter, startIn)).toStringList();
}

QString ScriptedDialogs::saveFile(QWidget*, const QString& title, const QString& filter,
                                  const QString& fileName, bool confirmOverwrite) {
    Prompt p = prompt(Kind::SaveFile, title, title, filter, fileName);
    p.confirmOverwrite = confirmOverwrite;
    return take(p).toString();
}

QString ScriptedDialogs::browseForFolder(QWidget*, const QString& text, const QString& startIn) {
    return take(prompt(Kind::Folder, text, {}, {}, startIn)).toString();
}

DialogService::Font ScriptedDialogs::chooseFont(QWidget*, const Font& preset, bool) {
    const QVariant v = take(prompt(Kind::Font, preset.name));
    if (!v.isValid()) return preset;
    const QVariantList f = v.toList();
    return Font{f.at(0).toString(), f.at(1).toDouble(), f.at(2).toBool(), f.at(3).toBool()};
}

quint32 ScriptedDialogs::chooseColor(QWidget*, quint32 preset) {
    // The preset is recorded as unpadded hexadecimal: 255 reads "ff".
    const QVariant v = take(prompt(Kind::Color, QString::number(preset, 16)));
    return v.isValid() ? v.value<quint32>() : preset;
}

int ScriptedDialogs::messageBox(QWidget*, const QString& text, Icon icon, Buttons buttons,
                                const QString& title) {
    Prompt p = prompt(Kind::Message, text, title.isEmpty() ? QStringLiteral("Tonvelle") : title);
    p.icon = icon;
    p.buttons = buttons;
    const QVariant v = take(p);
    // answerMessage queues a valid int, so an invalid value means that take() found no fitting
    // answer. A box with only an OK button then returns Ok, since it has no other; the rest return
    // Cancel.
    return v.isValid() ? v.toInt() : (buttons == Buttons::Ok ? Ok : Cancel);
}

// The text proposed for the entry field is not recorded, so a test cannot check it through
// prompts().
QString ScriptedDialogs::inputBox(QWidget*, const QString& text, const QString& title, const QString&) {
    return take(prompt(Kind::Input, text, title)).toString();
}
