#include "convert/convertsettings.h"

#include "common/settingsstore.h"

namespace {

// Kept beside the other conversion options; a user.ini from before these choices has no such keys.
constexpr SettingsKeys::Key kConvertChinese{"Convert", "Chinese"};
constexpr SettingsKeys::Key kLrcTranslation{"Convert", "LrcTranslation"};
constexpr SettingsKeys::Key kTranslationSeparator{"Convert", "TranslationSeparator"};
constexpr SettingsKeys::Key kKaraokeTag{"Convert", "KaraokeTag"};
constexpr SettingsKeys::Key kLrcPairs{"Convert", "LrcPairs"};
constexpr SettingsKeys::Key kSrtTranslation{"Convert", "SrtTranslation"};

QString flagText(bool on) {
    return QString::fromLatin1(on ? SettingsKeys::kFlagOn : SettingsKeys::kFlagOff);
}

}  // namespace

ConvertSettings loadConvertSettings(const SettingsStore& store) {
    ConvertSettings s;
    if (const double lastLine = readNumber(store, SettingsKeys::ConvertLastline); lastLine != 0)
        s.lastLine = QString::number(lastLine, 'g', 15);
    if (const double frame = readNumber(store, SettingsKeys::ConvertFrame); frame != 0)
        s.frame = QString::number(frame, 'g', 15);
    s.keepHeader = readFlag(store, SettingsKeys::ConvertKeepHeader) != 2;
    s.keepOffset = readFlag(store, SettingsKeys::ConvertKeepOffset) != 2;
    if (!Chinese::parseConversionName(readIni(store, kConvertChinese), &s.chinese))
        s.chinese = ChineseConversion::None;
    WordTiming::Choices& w = s.words;
    // A name the parsers do not know leaves the default.
    WordTiming::parseLayoutName(readIni(store, kLrcTranslation), &w.lrcTranslationLayout);
    // The store trims values and takes off one pair of quotes around them: a separator is kept in
    // quotes, so that " / " keeps its spaces.
    if (const QString separator = readIni(store, kTranslationSeparator); !separator.isEmpty())
        w.lrcTranslationSeparator = separator;
    WordTiming::parseKaraokeTagName(readIni(store, kKaraokeTag), &w.assKaraokeTag);
    // Off unless stored as on: today's reading of a plain file.
    w.lrcPairsAsTranslation = readFlag(store, kLrcPairs) == 1;
    w.srtLastRowAsTranslation = readFlag(store, kSrtTranslation) == 1;
    return s;
}

void saveConvertSettings(SettingsStore& store, const ConvertSettings& s) {
    writeIni(store, SettingsKeys::ConvertLastline, s.lastLine);
    writeIni(store, SettingsKeys::ConvertFrame, s.frame);
    writeIni(store, SettingsKeys::ConvertKeepHeader, flagText(s.keepHeader));
    writeIni(store, SettingsKeys::ConvertKeepOffset, flagText(s.keepOffset));
    writeIni(store, kConvertChinese, Chinese::conversionName(s.chinese));
    const WordTiming::Choices& w = s.words;
    writeIni(store, kLrcTranslation, WordTiming::layoutNames().at(int(w.lrcTranslationLayout)));
    writeIni(store, kTranslationSeparator, u'"' + w.lrcTranslationSeparator + u'"');
    writeIni(store, kKaraokeTag, WordTiming::karaokeTagNames().at(int(w.assKaraokeTag)));
    writeIni(store, kLrcPairs, flagText(w.lrcPairsAsTranslation));
    writeIni(store, kSrtTranslation, flagText(w.srtLastRowAsTranslation));
}
