#include "common/chineseconversion.h"

#include <opencc/Config.hpp>
#include <opencc/Conversion.hpp>
#include <opencc/ConversionChain.hpp>
#include <opencc/Converter.hpp>
#include <opencc/DictGroup.hpp>
#include <opencc/Lexicon.hpp>
#include <opencc/MaxMatchSegmentation.hpp>

#include <array>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Chinese {
namespace {

struct ProfileName {
    ChineseConversion conversion;
    const char16_t* name;
    const char16_t* label;
    const char* file;
};

constexpr ProfileName kProfiles[] = {
    {ChineseConversion::None, u"none", u"不转换", nullptr},
    {ChineseConversion::S2T, u"s2t", u"简→繁", "s2t.json"},
    {ChineseConversion::T2S, u"t2s", u"繁→简", "t2s.json"},
    {ChineseConversion::S2TW, u"s2tw", u"简→繁（台湾）", "s2tw.json"},
    {ChineseConversion::TW2S, u"tw2s", u"繁（台湾）→简", "tw2s.json"},
    {ChineseConversion::S2HK, u"s2hk", u"简→繁（香港）", "s2hk.json"},
};

const ProfileName& profileOf(ChineseConversion conversion) {
    for (const ProfileName& p : kProfiles)
        if (p.conversion == conversion) return p;
    return kProfiles[0];
}

// OpenCC's own converter segments and looks up through its on-disk tries and spends about as
// long on a 60-line lyric as the rest of a conversion five times over. The same dictionaries,
// loaded once into hash tables, convert with OpenCC's rules (longest match; in a group the first
// dictionary that matches; the segmentation dictionary cuts the text, every conversion of the
// chain converts each piece) several times faster.
// (node, character) -> child node, open addressing: a dictionary of fifty thousand phrases is
// loaded in a few milliseconds and looked up without following pointers.
class ChildTable {
  public:
    static constexpr quint32 kNone = 0xFFFFFFFF;

    quint32 find(quint64 key) const {
        if (m_keys.empty()) return kNone;
        for (std::size_t i = slotOf(key);; i = (i + 1) & m_mask) {
            if (m_keys[i] == key + 1) return m_values[i];
            if (m_keys[i] == 0) return kNone;
        }
    }
    // The child stored under key, or a new one numbered next.
    quint32 findOrAdd(quint64 key, quint32 next) {
        if ((m_count + 1) * 2 > m_keys.size()) grow();
        std::size_t i = slotOf(key);
        for (; m_keys[i] != 0; i = (i + 1) & m_mask)
            if (m_keys[i] == key + 1) return m_values[i];
        m_keys[i] = key + 1;
        m_values[i] = next;
        ++m_count;
        return next;
    }

  private:
    std::size_t slotOf(quint64 key) const {
        return std::size_t((key * 0x9E3779B97F4A7C15ull) >> 20) & m_mask;
    }
    void grow() {
        std::vector<quint64> keys = std::move(m_keys);
        std::vector<quint32> values = std::move(m_values);
        const std::size_t size = std::max<std::size_t>(1024, keys.size() * 2);
        m_keys.assign(size, 0);
        m_values.assign(size, 0);
        m_mask = size - 1;
        for (std::size_t j = 0; j < keys.size(); ++j) {
            if (keys[j] == 0) continue;
            std::size_t i = slotOf(keys[j] - 1);
            while (m_keys[i] != 0)
                i = (i + 1) & m_mask;
            m_keys[i] = keys[j];
            m_values[i] = values[j];
        }
    }

    std::vector<quint64> m_keys;  // key + 1; 0 marks an empty slot
    std::vector<quint32> m_values;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
};

class FlatDict {
  public:
    explicit FlatDict(const opencc::Dict& dict) : m_first(0x10000, kNone) {
        const opencc::LexiconPtr lexicon = dict.GetLexicon();
        for (const auto& entry : *lexicon) {
            const QString key = QString::fromStdString(entry->Key());
            if (key.isEmpty()) continue;
            quint32 node = child(kNone, key.at(0).unicode(), true);
            for (qsizetype i = 1; i < key.size(); ++i)
                node = child(node, key.at(i).unicode(), true);
            if (m_nodeValue[node] < 0) {
                m_nodeValue[node] = qint32(m_values.size());
                m_values << QString::fromStdString(entry->GetDefault());
            }
        }
    }

    // The longest key at text[pos..end); its length, 0 when none.
    qsizetype match(const QChar* text, qsizetype pos, qsizetype end, const QString** value) const {
        qsizetype best = 0;
        quint32 node = m_first[text[pos].unicode()];
        for (qsizetype i = pos + 1; node != kNone; ++i) {
            if (m_nodeValue[node] >= 0) {
                best = i - pos;
                *value = &m_values[m_nodeValue[node]];
            }
            if (i >= end) break;
            node = child(node, text[i].unicode());
        }
        return best;
    }

  private:
    static constexpr quint32 kNone = 0xFFFFFFFF;

    // The trie: the first character through a table, the following ones through one hash of
    // (node, character).
    quint32 child(quint32 node, char16_t c) const { return m_children.find((quint64(node) << 16) | c); }
    quint32 child(quint32 node, char16_t c, bool) {
        const auto next = quint32(m_nodeValue.size());
        quint32 found;
        if (node == kNone) {
            if (m_first[c] == kNone) m_first[c] = next;
            found = m_first[c];
        } else {
            found = m_children.findOrAdd((quint64(node) << 16) | c, next);
        }
        if (found == next) m_nodeValue.push_back(-1);
        return found;
    }

    std::vector<quint32> m_first;
    ChildTable m_children;
    std::vector<qint32> m_nodeValue;
    QStringList m_values;
};

// A dictionary group matches with its first member that matches.
using DictList = std::vector<std::shared_ptr<const FlatDict>>;

// Profiles name one dictionary file several times (segmentation and conversion): OpenCC loads
// it once, and so is its table built once.
using FlatCache = std::unordered_map<const opencc::Dict*, std::shared_ptr<const FlatDict>>;

void flatten(const opencc::DictPtr& dict, DictList* out, FlatCache* cache) {
    if (const auto* group = dynamic_cast<const opencc::DictGroup*>(dict.get())) {
        for (const opencc::DictPtr& member : group->GetDicts())
            flatten(member, out, cache);
        return;
    }
    std::shared_ptr<const FlatDict>& flat = (*cache)[dict.get()];
    if (!flat) flat = std::make_shared<const FlatDict>(*dict);
    out->push_back(flat);
}

qsizetype matchIn(const DictList& dicts, const QChar* text, qsizetype pos, qsizetype end,
                  const QString** value) {
    for (const auto& d : dicts)
        if (const qsizetype len = d->match(text, pos, end, value)) return len;
    return 0;
}

qsizetype unitLength(const QChar* text, qsizetype pos, qsizetype end) {
    return text[pos].isHighSurrogate() && pos + 1 < end && text[pos + 1].isLowSurrogate() ? 2 : 1;
}

class Profile {
  public:
    explicit Profile(const char* file) {
        opencc::Config config;
        const opencc::ConverterPtr converter = config.NewFromFile(file);
        const auto* segmentation =
            dynamic_cast<const opencc::MaxMatchSegmentation*>(converter->GetSegmentation().get());
        if (!segmentation) throw std::runtime_error("unsupported segmentation");
        FlatCache cache;
        flatten(segmentation->GetDict(), &m_segmentation, &cache);
        for (const opencc::ConversionPtr& conversion : converter->GetConversionChain()->GetConversions()) {
            m_chain.emplace_back();
            flatten(conversion->GetDict(), &m_chain.back(), &cache);
        }
    }

    QString convert(const QString& text) const {
        QString out;
        out.reserve(text.size() + 16);
        const QChar* p = text.constData();
        const qsizetype n = text.size();
        // Segments: a matched phrase alone, an unmatched run together; each goes through the
        // whole chain on its own.
        qsizetype runStart = 0;
        for (qsizetype pos = 0; pos < n;) {
            const QString* value = nullptr;
            const qsizetype len = matchIn(m_segmentation, p, pos, n, &value);
            if (len == 0) {
                pos += unitLength(p, pos, n);
                continue;
            }
            if (pos > runStart) convertSegment(p + runStart, pos - runStart, &out);
            convertSegment(p + pos, len, &out);
            pos += len;
            runStart = pos;
        }
        if (runStart < n) convertSegment(p + runStart, n - runStart, &out);
        return out;
    }

  private:
    static void convertStage(const DictList& dicts, const QChar* s, qsizetype end, QString* out) {
        for (qsizetype pos = 0; pos < end;) {
            const QString* value = nullptr;
            qsizetype len = matchIn(dicts, s, pos, end, &value);
            if (len > 0) {
                out->append(*value);
            } else {
                len = unitLength(s, pos, end);
                out->append(s + pos, len);
            }
            pos += len;
        }
    }

    void convertSegment(const QChar* s, qsizetype length, QString* out) const {
        if (m_chain.size() == 1) {
            convertStage(m_chain.front(), s, length, out);
            return;
        }
        QString current(s, length);
        for (const DictList& dicts : m_chain) {
            QString next;
            next.reserve(current.size());
            convertStage(dicts, current.constData(), current.size(), &next);
            current = std::move(next);
        }
        out->append(current);
    }

    DictList m_segmentation;
    std::vector<DictList> m_chain;
};

// Loading a profile reads its dictionaries (tens of milliseconds), so each is loaded once per
// process and kept; a batch of a thousand files pays for it once.
class Profiles {
  public:
    // The loaded profile, or null with error when it cannot be loaded.
    const Profile* get(ChineseConversion conversion, QString* error) {
        std::lock_guard lock(m_mutex);
        const auto index = std::size_t(conversion);
        if (!m_profiles[index] && m_errors[index].isEmpty()) {
            try {
                m_profiles[index] = std::make_unique<Profile>(profileOf(conversion).file);
            } catch (const std::exception& e) {
                m_errors[index] = QStringLiteral("无法载入简繁转换配置 %1：%2")
                                      .arg(QString::fromLatin1(profileOf(conversion).file),
                                           QString::fromLocal8Bit(e.what()));
            }
        }
        if (!m_profiles[index] && error) *error = m_errors[index];
        return m_profiles[index].get();
    }

  private:
    std::mutex m_mutex;
    std::array<std::unique_ptr<Profile>, std::size(kProfiles)> m_profiles;
    std::array<QString, std::size(kProfiles)> m_errors;
};

Profiles& profiles() {
    static Profiles instance;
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
    const Profile* profile = profiles().get(conversion, error);
    if (!profile) return false;
    *out = profile->convert(parts.join(u'\n')).split(u'\n');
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
    for (const ProfileName& p : kProfiles) {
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
    const Profile* profile = profiles().get(conversion, nullptr);
    return profile ? profile->convert(text) : text;
}

}  // namespace Chinese
