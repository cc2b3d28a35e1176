/*
 * Checks that SMI font and colour settings are loaded with defaults, tidied, summarised and saved,
 * and that colour numbers turn into "#RRGGBB" text and back. Loading and saving take reader and
 * writer callbacks, so the tests run on an in-memory fake, except for the last, which goes through
 * a real ini file in a temporary directory. A slot whose name ends in _data fills the table for
 * the slot named without it, which then runs once per row and picks up its columns with QFETCH.
 */
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include "common/settingsstore.h"
#include "convert/smisettings.h"

namespace {

// A settings file as the store shows it: one section, missing keys read as empty.
struct FakeFile {
    // Keyed by key alone: the reader checks the section, while the writer stores under the key
    // whatever the section, so a wrong section shows up only in writes.
    QHash<QString, QString> values;
    QStringList writes;
    // The returned function holds this pointer, so the FakeFile must outlive it.
    SettingsReader reader() {
        return [this](const QString& section, const QString& key) {
            return section == u"SMIOptions" ? values.value(key) : QString();
        };
    }
    // Logs each write, even a blank one, so that a test can check the full sequence. A blank value
    // is not stored, so the earlier value of that key stays.
    SettingsWriter writer() {
        return [this](const QString& section, const QString& key, const QString& value) {
            writes.append(section + u'/' + key + u'=' + value);
            if (!value.trimmed().isEmpty()) values.insert(key, value);
        };
    }
};

}  // namespace

class TestSmiSettings : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // No key is stored, so each read gives an empty string and the defaults must step in. The last
    // comparison ties these defaults to those of a default-constructed SmiSettings.
    void defaultsWithoutSection() {
        FakeFile file;
        const SmiSettings s = loadSmiSettings(file.reader());
        QCOMPARE(s.fontName, QStringLiteral("宋体"));
        QCOMPARE(s.fontSize, QStringLiteral("16"));
        QCOMPARE(s.fontBold, QStringLiteral("0"));
        QCOMPARE(s.fontItalic, QStringLiteral("0"));
        QCOMPARE(s.color1, QStringLiteral("#FFFFFF"));
        QCOMPARE(s.color2, QStringLiteral("#6888E0"));
        QCOMPARE(s.color3, QStringLiteral("#000000"));
        QCOMPARE(s.fontSummary(), QStringLiteral("宋体, 16, 常规"));
        QCOMPARE(s, SmiSettings());
    }

    // Each row stores one key as it might stand in the file and gives the text held after loading.
    // Numbers are rewritten in their shortest form, so 12.00 becomes 12.
    void loadsStoredValues_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("held");
        QTest::newRow("size with a fraction") << "FontSize"
                                              << "10.5"
                                              << "10.5";
        QTest::newRow("size written with zeros") << "FontSize"
                                                 << "12.00"
                                                 << "12";
        // A size of 0 is treated like a missing one and gives the default 16.
        QTest::newRow("size 0") << "FontSize"
                                << "0"
                                << "16";
        QTest::newRow("size not a number") << "FontSize"
                                           << "big"
                                           << "16";
        // The number at the front counts and the text after it is dropped.
        QTest::newRow("size with trailing text") << "FontSize"
                                                 << "14pt"
                                                 << "14";
        QTest::newRow("bold on") << "FontBold"
                                 << "1"
                                 << "1";
        // Without a number to read, the flag stays off.
        QTest::newRow("bold as text") << "FontBold"
                                      << "yes"
                                      << "0";
        QTest::newRow("italic on") << "FontItalic"
                                   << "1.0"
                                   << "1";
        QTest::newRow("font name") << "FontName"
                                   << "黑体"
                                   << "黑体";
        // The lower-case digits come back unchanged: loading does not put colours into upper case.
        QTest::newRow("colour kept as stored") << "Color2"
                                               << "#00ff00"
                                               << "#00ff00";
    }
    void loadsStoredValues() {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, held);
        FakeFile file;
        file.values.insert(key, stored);
        const SmiSettings s = loadSmiSettings(file.reader());
        // Maps key names to fields so that one test body serves all rows. A misspelt key would
        // look up an empty string and fail the comparison.
        const QHash<QString, QString> got{{"FontName", s.fontName}, {"FontSize", s.fontSize},
                                          {"FontBold", s.fontBold}, {"FontItalic", s.fontItalic},
                                          {"Color1", s.color1},     {"Color2", s.color2},
                                          {"Color3", s.color3}};
        QCOMPARE(got.value(key), held);
    }

    // 常规 stands only when both flags are off; with both on, bold comes before italic.
    void fontSummary_data() {
        QTest::addColumn<QString>("bold");
        QTest::addColumn<QString>("italic");
        QTest::addColumn<QString>("summary");
        QTest::newRow("regular") << "0"
                                 << "0"
                                 << "宋体, 16, 常规";
        QTest::newRow("bold") << "1"
                              << "0"
                              << "宋体, 16, 粗体";
        QTest::newRow("italic") << "0"
                                << "1"
                                << "宋体, 16, 斜体";
        QTest::newRow("both") << "1"
                              << "1"
                              << "宋体, 16, 粗体, 斜体";
    }
    void fontSummary() {
        QFETCH(QString, bold);
        QFETCH(QString, italic);
        QFETCH(QString, summary);
        SmiSettings s;
        s.fontBold = bold;
        s.fontItalic = italic;
        QCOMPARE(s.fontSummary(), summary);
    }

    // Red sits in the lowest byte of the number and blue in the highest: 14714984 is 0xE08868,
    // which reads as red 68, green 88, blue E0.
    void formatRGBString_data() {
        QTest::addColumn<qint64>("colour");
        QTest::addColumn<QString>("text");
        QTest::newRow("red") << qint64(255) << "#FF0000";
        QTest::newRow("low colour") << qint64(14714984) << "#6888E0";
        QTest::newRow("black") << qint64(0) << "#000000";
        QTest::newRow("blue") << qint64(0xFF0000) << "#0000FF";
        // Bits above the 24th are cut off, leaving 0x10, which is red.
        QTest::newRow("beyond 24 bits") << qint64(0x1000000 + 0x10) << "#100000";
    }
    void formatRGBString() {
        QFETCH(qint64, colour);
        QFETCH(QString, text);
        QCOMPARE(FormatRGBString(colour), text);
    }

    // The way back from text to number, with the same byte order, in either letter case. Digits
    // that are missing count as 0.
    void formatNumberString_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::newRow("low colour") << "#6888E0"
                                    << "14714984";
        QTest::newRow("red") << "#FF0000"
                             << "255";
        QTest::newRow("lower case") << "#ffffff"
                                    << "16777215";
        QTest::newRow("only a hash") << "#"
                                     << "0";
        // Reading a pair stops at the first character that is no hex digit, so "1G" gives red 1.
        QTest::newRow("one digit of a pair") << "#1G0000"
                                             << "1";
        QTest::newRow("empty") << ""
                               << "0";
    }
    void formatNumberString() {
        QFETCH(QString, text);
        QFETCH(QString, number);
        QCOMPARE(FormatNumberString(text), number);
    }

    // Pins the order of the keys and that fields still at their default are written too. Loading
    // afterwards must give equal settings.
    void savesInOrder() {
        FakeFile file;
        SmiSettings s;
        s.fontName = QStringLiteral("黑体");
        saveSmiSettings(s, file.writer());
        QCOMPARE(file.writes,
                 (QStringList{"SMIOptions/FontName=黑体", "SMIOptions/FontSize=16", "SMIOptions/FontBold=0",
                              "SMIOptions/FontItalic=0", "SMIOptions/Color1=#FFFFFF",
                              "SMIOptions/Color2=#6888E0", "SMIOptions/Color3=#000000"}));
        QCOMPARE(loadSmiSettings(file.reader()), s);
    }

    // The settings store holds them in its own file, section SMIOptions.
    void storeRoundTrip() {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(QStringLiteral("user.ini")));
        // Three fields differ from the defaults, so falling back to defaults on loading could not
        // pass.
        SmiSettings s;
        s.fontName = QStringLiteral("黑体");
        s.fontSize = QStringLiteral("10.5");
        s.color2 = QStringLiteral("#123456");
        saveSmiSettings(s, store);
        QCOMPARE(store.readIni(QStringLiteral("SMIOptions"), QStringLiteral("Color2")),
                 QStringLiteral("#123456"));
        // A second store on the same path does the reading while the first still exists, so the
        // save must have taken effect by then.
        QCOMPARE(loadSmiSettings(SettingsStore(dir.filePath(QStringLiteral("user.ini")))), s);
    }
};

// Runs without an application object, which these tests do not need.
QTEST_APPLESS_MAIN(TestSmiSettings)
#include "tst_smisettings.moc"
