#pragma once

#include <QRect>
#include <functional>

#include "convert/formats/wordoptions.h"

class DialogService;
class QComboBox;
class QLabel;
class QToolButton;
class QWidget;

// "其他格式：" of both conversion windows: every target of the format table after the twelve
// labels (the word-timed lyrics), and the choice the chosen target offers: where an LRC target
// puts translations (one item asks for the separator), or the ASS karaoke tag. Also the choice of
// how sources give translations (CmdReadTranslation). The window keeps all of them in user.ini.
class OtherTargets {
  public:
    // chosen runs when the user picks a target in the box.
    void build(QWidget* parent, DialogService& dialogs, QPoint labelAt, QRect boxRect, QRect choiceRect,
               std::function<void(int)> chosen);
    // After any target was chosen (a label's too): the box shows it (or nothing for a label's),
    // and the choice the target offers is shown, or hidden when it offers none.
    void select(int targetType);
    // The button whose menu says whether LRC same-stamp pairs and the last row of SRT captions are
    // read as translations.
    void buildReading(QWidget* parent, QRect rect);
    const WordTiming::Choices& choices() const { return m_choices; }
    // The choices as user.ini kept them.
    void setChoices(const WordTiming::Choices& choices);
    // The tip for a target of the box; empty for the twelve.
    static QString tip(int targetType);

    QLabel* label = nullptr;
    QComboBox* box = nullptr;        // CboOtherType
    QComboBox* choice = nullptr;     // CboWordChoice
    QToolButton* reading = nullptr;  // CmdReadTranslation

  private:
    enum class Offer { None, TranslationLayout, KaraokeTag };
    static Offer offerOf(int targetType);
    void choiceMade(int index);
    void showReading();

    QWidget* m_parent = nullptr;
    DialogService* m_dialogs = nullptr;
    WordTiming::Choices m_choices;
    Offer m_offer = Offer::None;
};
