#include "common/settingsstore.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>
#include <algorithm>
#include <climits>

#include "common/numbers.h"
#include "common/safeopen.h"
#include "common/textfile.h"

namespace {

// The profile functions hand values through a 256-byte buffer: 255 bytes and the NUL.
constexpr qsizetype kMaxValueBytes = 255;

QStringList readLines(const QString& path, bool* exists) {
    TextFile::ReadResult r = TextFile::read(path);
    *exists = r.ok;
    return std::move(r.lines);
}

// "[Name]" -> "Name"; null when the line is no section header.
QString sectionName(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'[')) return {};
    const qsizetype close = t.indexOf(u']');
    if (close < 0) return {};
    return t.mid(1, close - 1).trimmed();
}

bool sameName(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Key part of a "key=value" line; null for comments and lines without "=".
QString keyName(const QString& line) {
    const QString t = line.trimmed();
    if (t.startsWith(u';') || t.startsWith(u'#')) return {};
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) return {};
    return line.left(eq).trimmed();
}

QString valueOf(const QString& line) {
    QString v = line.mid(line.indexOf(u'=') + 1).trimmed();
    // Like the profile reader, a value wholly in double quotes loses its quotes.
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"')) v = v.mid(1, v.size() - 2);
    return v;
}

// Cuts a value to 255 bytes of the GBK-compatible code page without splitting a character.
QString cutToProfileLimit(const QString& value) {
    QStringEncoder encoder("GB18030");
    if (QByteArray(encoder.encode(value)).size() <= kMaxValueBytes) return value;
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < value.size()) {
        const qsizetype len = value.at(i).isHighSurrogate() && i + 1 < value.size() ? 2 : 1;
        const qsizetype charBytes = QByteArray(encoder.encode(QStringView(value).mid(i, len))).size();
        if (bytes + charBytes > kMaxValueBytes) break;
        bytes += charBytes;
        i += len;
    }
    return value.left(i);
}

bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

}  // namespace

SettingsStore::SettingsStore(QString iniPath) : m_path(std::move(iniPath)) {}

QString SettingsStore::readIni(const QString& section, const QString& key) const {
    if (blank(key) || blank(section)) return {};
    bool exists = false;
    const QStringList lines = readLines(m_path, &exists);
    bool inSection = false;
    for (const QString& line : lines) {
        const QString name = sectionName(line);
        if (!name.isNull()) {
            inSection = sameName(name, section);
            continue;
        }
        if (inSection && sameName(keyName(line), key) && !keyName(line).isNull())
            return cutToProfileLimit(valueOf(line));
    }
    return {};
}

bool SettingsStore::writeIni(const QString& section, const QString& key, const QString& value) {
    if (blank(section) || blank(key) || blank(value)) return false;
    bool exists = false;
    QStringList lines = readLines(m_path, &exists);
    // A file that is there but was refused (too large, not a regular file) is not replaced by
    // one holding this key alone.
    if (!exists && QFileInfo::exists(m_path)) return false;
    // A line break inside a value would start a new key in the file; keep the value on one line.
    QString oneLine = value;
    oneLine.replace(QRegularExpression(QStringLiteral("[\r\n]+")), QStringLiteral(" "));
    const QString entry = key.trimmed() + u'=' + oneLine;

    qsizetype sectionStart = -1;   // index of the header line of the wanted section
    qsizetype lastInSection = -1;  // last non-blank line of that section
    bool written = false;
    for (qsizetype i = 0; i < lines.size() && !written; ++i) {
        const QString name = sectionName(lines.at(i));
        if (!name.isNull()) {
            if (sectionStart >= 0) break;  // the wanted section ended without the key
            if (sameName(name, section)) sectionStart = lastInSection = i;
            continue;
        }
        if (sectionStart < 0) continue;
        if (!lines.at(i).trimmed().isEmpty()) lastInSection = i;
        const QString k = keyName(lines.at(i));
        if (!k.isNull() && sameName(k, key)) {
            lines[i] = entry;
            written = true;
        }
    }
    if (!written) {
        if (sectionStart >= 0) {
            lines.insert(lastInSection + 1, entry);
        } else {
            lines << u'[' + section.trimmed() + u']' << entry;
        }
    }

    // QSaveFile resolves a link and replaces what it points at: a user.ini that is a link in a
    // shared portable folder is left alone instead.
    if (!SafeOpen::replaceable(m_path)) return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    return file.commit();
}

double SettingsStore::readNumber(const QString& section, const QString& key) const {
    return Numbers::leadingNumber(readIni(section, key));
}

int SettingsStore::readFlag(const QString& section, const QString& key) const {
    const int64_t v = Numbers::leadingInteger(readIni(section, key));
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

QString readIni(const SettingsStore& store, SettingsKeys::Key key) {
    return store.readIni(QString::fromUtf8(key.section), QString::fromUtf8(key.key));
}

bool writeIni(SettingsStore& store, SettingsKeys::Key key, const QString& value) {
    return store.writeIni(QString::fromUtf8(key.section), QString::fromUtf8(key.key), value);
}

double readNumber(const SettingsStore& store, SettingsKeys::Key key) {
    return store.readNumber(QString::fromUtf8(key.section), QString::fromUtf8(key.key));
}

int readFlag(const SettingsStore& store, SettingsKeys::Key key) {
    return store.readFlag(QString::fromUtf8(key.section), QString::fromUtf8(key.key));
}
