/*
 * Creates the option controls of a conversion window, moves their values to and from settings and
 * conversion options, and adds notices to result messages. OptionControls::build must run before
 * show, settings or fill, which use the pointers it sets. Drop-downs are read and set by the enum
 * value stored with each entry, so the order of entries can change freely. loadSettings and
 * saveSettings combine these controls with the word choices held by OtherTargets in one
 * ConvertSettings.
 */
#include "convert/ui/convertcontrols.h"

#include "convert/subtitledocument.h"

namespace ConvertControls {
namespace {

QLineEdit* numberBox(QWidget* parent, const char* name, const QString& text, const QString& tip, QRect rect) {
    QLineEdit* t = Kit::addNumberBox(parent, name, rect);
    t->setText(text);
    t->setAlignment(Qt::AlignCenter);
    t->setToolTip(tip);
    return t;
}

// A drop-down list whose entries carry their enum value as item data.
template <typename E>
QComboBox* addChoice(QWidget* parent, const char* name, QRect rect, const QList<E>& values,
                     QString (*label)(E)) {
    auto* box = Kit::addControl<QComboBox>(parent, name, rect);
    for (E value : values)
        box->addItem(label(value), int(value));
    return box;
}

// E must be the enum the box was filled with, since the item data is a bare int. With no current
// entry the data is invalid and toInt gives 0.
template <typename E>
E chosen(const QComboBox* box) {
    return E(box->currentData().toInt());
}

// findData gives -1 for a value the list lacks; qMax turns that into the first entry instead of
// clearing the selection.
template <typename E>
void choose(QComboBox* box, E value) {
    box->setCurrentIndex(qMax(0, box->findData(int(value))));
}

}  // namespace

void OptionControls::build(QWidget* parent, QRect lastLineRect, QRect frameRect, QRect headerRect,
                           QRect offsetRect, QRect chineseRect) {
    lastLine = numberBox(parent, "TxtLastline", QStringLiteral("5"),
                         QStringLiteral("请输入0~3600之间的数，允许小数"), lastLineRect);
    frame = numberBox(parent, "TxtFrame", QStringLiteral("25"),
                      QStringLiteral("请输入1~30之间的数，允许小数（如 23.976、29.97）"), frameRect);
    header = Kit::addToggle(parent, "ChkHeader", kHeaderOn, kHeaderOff, headerRect);
    offset = Kit::addToggle(parent, "ChkOffset", kOffsetOn, kOffsetOff, offsetRect);
    using C = ChineseConversion;
    // None stays first because choose falls back to the first entry.
    chinese =
        addChoice(parent, "CboChinese", chineseRect,
                  QList<C>{C::None, C::S2T, C::T2S, C::S2TW, C::TW2S, C::S2HK}, &Chinese::conversionLabel);
    chinese->setToolTip(kChineseCaption);
}

void OptionControls::show(const ConvertSettings& s) {
    lastLine->setText(s.lastLine);
    frame->setText(s.frame);
    header->setChecked(s.keepHeader);
    offset->setChecked(s.keepOffset);
    choose(chinese, s.chinese);
}

ConvertSettings OptionControls::settings() const {
    ConvertSettings s;
    // Numbers are taken as typed, with no parsing or range check. The words field is not set here;
    // saveSettings adds it.
    s.lastLine = lastLine->text();
    s.frame = frame->text();
    s.keepHeader = header->isChecked();
    s.keepOffset = offset->isChecked();
    s.chinese = chosen<ChineseConversion>(chinese);
    return s;
}

void OptionControls::fill(OptionInput& options) const {
    options.lastLineText = lastLine->text();
    options.frameText = frame->text();
    options.keepHeader = header->isChecked();
    options.keepOffset = offset->isChecked();
    options.chinese = chosen<ChineseConversion>(chinese);
}

void loadSettings(const SettingsStore& store, OptionControls& options, OtherTargets& other) {
    const ConvertSettings settings = loadConvertSettings(store);
    options.show(settings);
    other.setChoices(settings.words);
}

void saveSettings(SettingsStore& store, const OptionControls& options, const OtherTargets& other) {
    ConvertSettings settings = options.settings();
    settings.words = other.choices();
    saveConvertSettings(store, settings);
}

QComboBox* addSourceEncodingChoice(QWidget* parent, QRect rect) {
    // chosenSourceEncoding expects a box made here, whose entries carry SourceEncoding values.
    QComboBox* box = addChoice(parent, "CboSourceEncoding", rect, TextFile::sourceEncodings(),
                               &TextFile::sourceEncodingLabel);
    box->setToolTip(QStringLiteral("源文件编码"));
    return box;
}

TextFile::SourceEncoding chosenSourceEncoding(const QComboBox* choice) {
    return chosen<TextFile::SourceEncoding>(choice);
}

QString withUnencodableNotice(const QString& text, qsizetype unencodable) {
    return unencodable > 0 ? text + u'\n' + TextFile::unencodableNotice(unencodable) : text;
}

QString withNotices(const QString& text, const QStringList& notices) {
    return notices.isEmpty() ? text : text + u'\n' + notices.join(u'\n');
}

QString withNegativeTimesNotice(const QString& text, int movedToZero, int droppedBeforeZero) {
    const QString notice = negativeTimesNotice(movedToZero, droppedBeforeZero);
    // negativeTimesNotice decides whether there is anything to report; when it returns nothing, no
    // stray line break is added.
    return notice.isEmpty() ? text : text + u'\n' + notice;
}

}  // namespace ConvertControls
