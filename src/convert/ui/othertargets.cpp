/*
 * Builds the controls for choosing a word-timed target and its options, and keeps the chosen
 * options. m_choices holds the options and the widgets mirror it: a user's pick goes from a widget
 * into m_choices, while setChoices() and select() go the other way with signals blocked. m_offer
 * says which option the second box stands for at the moment, and choiceMade() reads an index by
 * it. build() must run before select(), which uses both boxes unchecked; setChoices() may run
 * earlier, since it tests for the widgets.
 */
#include "convert/ui/othertargets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

#include "convert/formattable.h"
#include "convert/targettypes.h"
#include "uikit/services/dialogservice.h"
#include "uikit/widgets/controls.h"

namespace {

// Short enough for the gaps the windows have for the box; the tool tip says what they choose.
const QStringList kLayoutItems = {QStringLiteral("同一时间"), QStringLiteral("下一行前"),
                                  QStringLiteral("同一行…")};
// The order has to match WordTiming::KaraokeTag, and that of kLayoutItems
// WordTiming::TranslationLayout: select() casts the stored value to a row and choiceMade() casts
// the row back.
const QStringList kTagItems = {QStringLiteral("\\k"), QStringLiteral("\\kf"), QStringLiteral("\\ko")};

// These captions double as keys: showReading() recognises the LRC action by comparing its text
// with kLrcPairsItem and takes any other action for the SRT one.
const QString kLrcPairsItem = QStringLiteral("LRC：同一时间的两行，第二行是译文");
const QString kSrtRowItem = QStringLiteral("SRT：两行以上的字幕，最后一行是译文");

}  // namespace

// The handlers capture this, so the object must stay at its address while parent lives; parent is
// their context, and its destruction ends the connections.
void OtherTargets::build(QWidget* parent, DialogService& dialogs, QPoint labelAt, QRect boxRect,
                         QRect choiceRect, std::function<void(int)> chosen) {
    m_parent = parent;
    m_dialogs = &dialogs;
    label = new QLabel(QStringLiteral("其他格式："), parent);
    label->setObjectName(QStringLiteral("LblOtherType"));
    label->setStyleSheet(QStringLiteral("color: white"));
    label->adjustSize();
    label->move(labelAt);
    box = Kit::addControl<QComboBox>(parent, "CboOtherType", boxRect);
    box->addItem(QString(), -1);  // a target of the labels, or none yet
    // The blank row takes index 0, so target t sits at row t - kCount + 1. The target number is
    // stored as item data, and lookups go by that instead of the row.
    for (int t = TargetTypes::kCount; t < Formats::targetCount(); ++t)
        box->addItem(Formats::target(t)->caption, t);
    box->setToolTip(QStringLiteral("其他目标格式（逐字歌词）"));
    // The list is wider than the box: its captions are longer than the room beside the labels.
    box->view()->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("增强LRC（逐字）")) +
                                 40);
    // activated comes from the user's picks and not from setCurrentIndex(), so select() can move
    // the box without running chosen again. The blank row's -1 is ignored here.
    QObject::connect(box, &QComboBox::activated, parent, [this, chosen](int index) {
        const int t = box->itemData(index).toInt();
        if (t >= 0) chosen(t);
    });
    choice = Kit::addControl<QComboBox>(parent, "CboWordChoice", choiceRect);
    choice->hide();
    QObject::connect(choice, &QComboBox::activated, parent, [this](int index) { choiceMade(index); });
}

void OtherTargets::buildReading(QWidget* parent, QRect rect) {
    reading = Kit::addControl<QToolButton>(parent, "CmdReadTranslation", rect);
    reading->setPopupMode(QToolButton::InstantPopup);
    reading->setToolTip(
        QStringLiteral("源文件中的译文怎样读取（SSA/ASS 中“Translation”样式的字幕总是读作译文）"));
    auto* menu = new QMenu(reading);
    // Each caption is paired with a pointer to the bool it switches, so one handler serves both
    // actions.
    const std::pair<const QString*, bool WordTiming::Choices::*> items[] = {
        {&kLrcPairsItem, &WordTiming::Choices::lrcPairsAsTranslation},
        {&kSrtRowItem, &WordTiming::Choices::srtLastRowAsTranslation}};
    for (const auto& [text, member] : items) {
        QAction* action = menu->addAction(*text);
        action->setCheckable(true);
        QObject::connect(action, &QAction::toggled, reading, [this, member = member](bool on) {
            m_choices.*member = on;
            showReading();
        });
    }
    // setMenu() does not take ownership; the menu is freed because reading is its parent.
    reading->setMenu(menu);
    showReading();
}

// With no option on offer the second box is left alone; the next select() fills it from m_choices.
void OtherTargets::setChoices(const WordTiming::Choices& choices) {
    m_choices = choices;
    if (reading) showReading();
    if (choice && m_offer != Offer::None) {
        const QSignalBlocker blocking(choice);
        choice->setCurrentIndex(m_offer == Offer::KaraokeTag ? int(m_choices.assKaraokeTag)
                                                             : int(m_choices.lrcTranslationLayout));
    }
}

void OtherTargets::showReading() {
    const QList<QAction*> actions = reading->menu()->actions();
    const bool lrc = m_choices.lrcPairsAsTranslation;
    const bool srt = m_choices.srtLastRowAsTranslation;
    for (QAction* action : actions) {
        // Unblocked, setChecked() would fire toggled, whose handler writes m_choices and calls
        // this method again in the middle of the loop.
        const QSignalBlocker blocking(action);
        action->setChecked(action->text() == kLrcPairsItem ? lrc : srt);
    }
    reading->setText(QStringLiteral("读取译文：") + (lrc && srt ? QStringLiteral("LRC、SRT")
                                                     : lrc      ? QStringLiteral("LRC")
                                                     : srt      ? QStringLiteral("SRT")
                                                                : QStringLiteral("否")));
}

// Goes by the format's id, so a new LRC-like or karaoke target offers an option only once its id
// is added here. An unknown target offers none.
OtherTargets::Offer OtherTargets::offerOf(int targetType) {
    const Formats::FormatRow* row = Formats::target(targetType);
    if (!row) return Offer::None;
    if (row->id == u"lrc" || row->id == u"elrc" || row->id == u"vlrc") return Offer::TranslationLayout;
    if (row->id == u"ass-karaoke") return Offer::KaraokeTag;
    return Offer::None;
}

void OtherTargets::select(int targetType) {
    const QSignalBlocker blocking(box);
    // A label's target is not in the box, so findData() gives -1 and the blank row is shown.
    const int at = box->findData(targetType);
    box->setCurrentIndex(at < 0 ? 0 : at);
    m_offer = offerOf(targetType);
    const QSignalBlocker blockingChoice(choice);
    // The same box serves both kinds of option, so the old rows must go before the new ones are
    // added.
    choice->clear();
    if (m_offer == Offer::TranslationLayout) {
        choice->addItems(kLayoutItems);
        choice->setCurrentIndex(int(m_choices.lrcTranslationLayout));
        choice->setToolTip(
            QStringLiteral("译文在 LRC 中的位置：同一时间标签的另一行、下一行之前一个单位的一行，"
                           "或同一行（选择时输入分隔符）"));
    } else if (m_offer == Offer::KaraokeTag) {
        choice->addItems(kTagItems);
        choice->setCurrentIndex(int(m_choices.assKaraokeTag));
        choice->setToolTip(
            QStringLiteral("ASS 卡拉OK 的逐字标签：\\k 到时变色，\\kf 从左到右填充，\\ko 到时显出边框"));
    }
    choice->setVisible(m_offer != Offer::None);
}

void OtherTargets::choiceMade(int index) {
    if (m_offer == Offer::KaraokeTag) {
        m_choices.assKaraokeTag = WordTiming::KaraokeTag(index);
        return;
    }
    if (m_offer != Offer::TranslationLayout) return;
    const auto layout = WordTiming::TranslationLayout(index);
    // Picking the joined layout again, when it is already in force, asks once more and so lets the
    // user change the separator.
    if (layout == WordTiming::TranslationLayout::Joined) {
        const QString separator =
            m_dialogs->inputBox(m_parent, QStringLiteral("请输入原文与译文之间的分隔符："),
                                QStringLiteral("译文分隔符"), m_choices.lrcTranslationSeparator);
        if (separator.isEmpty()) {  // cancelled: the layout stays as it was
            const QSignalBlocker blocking(choice);
            // The box already shows the row just clicked, so it is put back to the layout still in
            // force. Nothing in m_choices has changed yet.
            choice->setCurrentIndex(int(m_choices.lrcTranslationLayout));
            return;
        }
        m_choices.lrcTranslationSeparator = separator;
    }
    m_choices.lrcTranslationLayout = layout;
}

// The range test comes first, so the labels' targets get no tip even though the format table may
// know them.
QString OtherTargets::tip(int targetType) {
    if (targetType < TargetTypes::kCount || !Formats::target(targetType)) return QString();
    return QStringLiteral("　　") + Formats::target(targetType)->filterName +
           QStringLiteral(
               "：每个字（词）的时间、译文与罗马音都会保留；源文件中只有整句时间的行，时间按字平分。");
}
