#pragma once

#include <QList>
#include <QVariant>
#include <optional>

#include "uikit/services/dialogservice.h"

// Answers the windows' dialogs from a queue the test fills beforehand, and records every
// prompt. A dialog the test did not expect, or of another kind than the next queued answer,
// fails the test and is answered as cancelled.
class ScriptedDialogs : public DialogService {
  public:
    enum class Kind { OpenFile, OpenFiles, SaveFile, Folder, Font, Color, Message, Input };

    struct Prompt {
        Kind kind;
        QString text;  // message or prompt; for file dialogs the title
        QString title;
        QString filter;
        QString fileName;  // for file and folder dialogs: the proposed name or the start folder
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        bool confirmOverwrite = false;
    };

    // Queue the answer to the next dialog of that kind ("" or {} for a cancel).
    void answerOpenFile(const QString& path);
    void answerOpenFiles(const QStringList& paths);
    void answerSaveFile(const QString& path);
    void answerFolder(const QString& folder);
    void answerFont(std::optional<Font> font);  // nullopt: cancel
    void answerColor(std::optional<quint32> bgr);
    void answerMessage(int answer = Ok);
    void answerInput(const QString& text);

    const QList<Prompt>& prompts() const { return m_prompts; }
    // The texts of the message boxes shown, in order.
    QStringList messages() const;
    // True when every queued answer was used.
    bool allAnswered() const { return m_queue.isEmpty(); }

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

  private:
    struct Answer {
        Kind kind;
        QVariant value;  // invalid: cancel
    };
    // Records the prompt and takes the next answer; an invalid QVariant when it does not fit.
    QVariant take(const Prompt& prompt);

    QList<Answer> m_queue;
    QList<Prompt> m_prompts;
};
