#include "common/chineseconversion.h"

#include <opencc.h>

#include <array>
#include <mutex>

namespace Chinese {
namespace {

struct Profile {
    ChineseConversion conversion;
    const char16_t* name;
    const char16_t* label;
    const char* file;
};

constexpr Profile kProfiles[] = {
    {ChineseConversion::None, u"none", u"不转换", nullptr},
    {ChineseConversion::S2T, u"s2t", u"简→繁", "s2t.json"},
    {ChineseConversion::T2S, u"t2s", u"繁→简", "t2s.json"},
    {ChineseConversion::S2TW, u"s2tw", u"简→繁（台湾）", "s2tw.json"},
    {ChineseConversion::TW2S, u"tw2s", u"繁（台湾）→简", "tw2s.json"},
    {ChineseConversion::S2HK, u"s2hk", u"简→繁（香港）", "s2hk.json"},
};

const Profile& profileOf(ChineseConversion conversion) {
    for (const Profile& p : kProfiles)
        if (p.conversion == conversion) return p;
    return kProfiles[0];
}

// Loading a profile reads its dictionaries (tens of milliseconds), so each is opened once per
// process and kept; a batch of a thousand files pays for it once.
class Converters {
  public:
    ~Converters() {
        for (opencc_t h : m_handles)
            if (h && h != kFailed) opencc_close(h);
    }

    // Converts UTF-8 text; false with error when the profile cannot be opened.
    bool convert(ChineseConversion conversion, const QByteArray& in, QByteArray* out, QString* error) {
        std::lock_guard lock(m_mutex);
        const auto index = std::size_t(conversion);
        if (!m_handles[index]) {
            m_handles[index] = opencc_open(profileOf(conversion).file);
            if (m_handles[index] == kFailed) m_errors[index] = QString::fromUtf8(opencc_error());
        }
        if (m_handles[index] == kFailed) {
            if (error)
                *error = QStringLiteral("无法载入简繁转换配置 %1：%2")
                             .arg(QString::fromLatin1(profileOf(conversion).file), m_errors[index]);
            return false;
        }
        char* converted = opencc_convert_utf8(m_handles[index], in.constData(), std::size_t(in.size()));
        if (!converted) {
            if (error) *error = QString::fromUtf8(opencc_error());
            return false;
        }
        *out = QByteArray(converted);
        opencc_convert_utf8_free(converted);
        return true;
    }

  private:
    static inline const opencc_t kFailed = reinterpret_cast<opencc_t>(-1);
    std::mutex m_mutex;
    std::array<opencc_t, std::size(kProfiles)> m_handles{};
    std::array<QString, std::size(kProfiles)> m_errors;
};

Converters& converters() {
    static Converters instance;
    return instance;
}

qsizetype characterCount(const QString& s) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (!s[i].isLowSurrogate() || i == 0 || !s[i - 1].isHighSurrogate()) ++n;
    return n;
}

// The texts joined by line breaks, which no text holds (documents keep a break as the two
// characters "\n") and no dictionary phrase spans, so one call converts them all.
bool convertJoined(ChineseConversion conversion, const QStringList& parts, QStringList* out, QString* error) {
    QByteArray converted;
    if (!converters().convert(conversion, parts.join(u'\n').toUtf8(), &converted, error)) return false;
    *out = QString::fromUtf8(converted).split(u'\n');
    if (out->size() != parts.size()) {
        if (error) *error = QStringLiteral("简繁转换改变了行数");
        return false;
    }
    return true;
}

// Character by character: each character alone cannot join a phrase, so only the character
// dictionaries apply; a character that still becomes several is kept.
QString convertEachCharacter(ChineseConversion conversion, const QString& text) {
    QStringList characters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        characters << text.mid(i, len);
        i += len - 1;
    }
    QStringList converted;
    if (!convertJoined(conversion, characters, &converted, nullptr)) return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < characters.size(); ++i)
        result += characterCount(converted[i]) == 1 ? converted[i] : characters[i];
    return result;
}

}  // namespace

bool parseConversionName(const QString& name, ChineseConversion* out) {
    const QString n = name.trimmed().toLower();
    for (const Profile& p : kProfiles) {
        if (n == QStringView(p.name)) {
            *out = p.conversion;
            return true;
        }
    }
    return false;
}

QString conversionName(ChineseConversion conversion) {
    return QString::fromUtf16(profileOf(conversion).name);
}

QString conversionLabel(ChineseConversion conversion) {
    return QString::fromUtf16(profileOf(conversion).label);
}

bool convertTexts(ChineseConversion conversion, const QList<QString*>& texts, QString* error) {
    if (conversion == ChineseConversion::None || texts.isEmpty()) return true;
    QStringList parts;
    parts.reserve(texts.size());
    for (const QString* t : texts)
        parts << *t;
    QStringList converted;
    if (!convertJoined(conversion, parts, &converted, error)) return false;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (converted[i] == parts[i]) continue;
        *texts[i] = characterCount(converted[i]) == characterCount(parts[i])
                        ? converted[i]
                        : convertEachCharacter(conversion, parts[i]);
    }
    return true;
}

QString convert(ChineseConversion conversion, const QString& text) {
    if (conversion == ChineseConversion::None) return text;
    QByteArray converted;
    if (!converters().convert(conversion, text.toUtf8(), &converted, nullptr)) return text;
    return QString::fromUtf8(converted);
}

}  // namespace Chinese
