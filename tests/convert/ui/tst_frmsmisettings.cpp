/*
 * Drives the SMI settings window with scripted dialog answers and checks where its font and colour
 * choices end up: on the window's labels and buttons, in the values the SMI writer is given, and
 * in the SMIOptions section of the ini. The tests together fix when the ini is written: 确定 hides
 * the window and writes nothing, 重置 writes the defaults at once, and closing writes the values in
 * force. One window at a time is reached through current(), and it works on the fixture's
 * services, so it has to go before the fixture does.
 */
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "convert/formats/registry.h"
#include "convert/subtitledocument.h"
#include "convert/ui/frmsmisettings.h"
#include "convertwindowfixture.h"

namespace {

// The button carries its colour in a dynamic property. A missing property yields an invalid
// QColor, so the comparison fails instead of crashing.
QColor face(QWidget& w, const char* button) {
    return child<QPushButton>(w, button)->property("faceColor").value<QColor>();
}

}  // namespace

class TestFrmSmiSettings : public QObject {
    Q_OBJECT
  private:
    // Rebuilt by init() for each test function and each data row, so settings and queued answers
    // do not carry over.
    std::unique_ptr<ConvertWindowFixture> f;

    FrmSmiSettings* open() { return FrmSmiSettings::showBeside(f->services, nullptr); }
    // Takes a flat list of key, value, key, value. A last key without a value is skipped by the i
    // + 1 bound: three strings write one pair.
    void store(const QStringList& keyValues) {
        for (qsizetype i = 0; i + 1 < keyValues.size(); i += 2)
            QVERIFY(f->settings.writeIni(QStringLiteral("SMIOptions"), keyValues[i], keyValues[i + 1]));
    }
    // A key that was not written compares equal to an empty string, which is how a test shows that
    // nothing was stored.
    QString stored(const char* key) const {
        return f->settings.readIni(QStringLiteral("SMIOptions"), QString::fromLatin1(key));
    }
    // Writes a one-line two-row SMI with the values in force and returns its text.
    QString writeSmi() {
        SubtitleDocument doc;
        doc.lines.resize(1);
        doc.line(1).text = QStringLiteral("la");
        doc.line(1).start.sec = 1;
        doc.line(1).end.sec = 2;
        // The same number picks the writer below, so the two have to change together.
        doc.options.targetType = 10;
        // The result is decoded with fromUtf8 at the end, so the output encoding must stay UTF-8.
        doc.options.outputEncoding = TextFile::OutputEncoding::Utf8;
        doc.options.smi = FrmSmiSettings::valuesInForce(f->services);  // as the conversion windows pass them
        const QString out = f->path(QStringLiteral("out.options.smi"));
        writerForTarget(10)(doc, out);
        return QString::fromUtf8(ConvertWindowFixture::read(out));
    }

  private Q_SLOTS:
    void init() { f = std::make_unique<ConvertWindowFixture>(); }
    void cleanup() {
        // The window was opened on f->services, so it is deleted before the fixture. After a test
        // that closed it, current() is null and the delete does nothing.
        delete FrmSmiSettings::current();
        // An answer left in the queue means that a dialog the test counted on did not open.
        QVERIFY2(f->dialogs.allAnswered(), "a queued answer was not used");
        f.reset();
    }

    void controls() {
        FrmSmiSettings* w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("SMI格式设置 - Tonvelle"));
        QCOMPARE(w->size(), QSize(391, 231));
        QCOMPARE(child<QLabel>(*w, "LblTitle")->text(), QStringLiteral("ＳＭＩ 转换选项"));
        QCOMPARE(child<QPushButton>(*w, "CmdSetFont")->text(), QStringLiteral("选择字体"));
        QCOMPARE(child<QLabel>(*w, "LblC2")->text(), QStringLiteral("低亮颜色"));
        QCOMPARE(child<QPushButton>(*w, "CmdColor1")->toolTip(), QStringLiteral("当歌词亮起时的颜色"));
        QCOMPARE(child<QPushButton>(*w, "CmdColor2")->toolTip(),
                 QStringLiteral("当歌词没有唱到时的颜色（仅对双行SMI有效）"));
        QCOMPARE(child<QPushButton>(*w, "CmdColor3")->geometry(), QRect(320, 128, 57, 25));
        QCOMPARE(child<QPushButton>(*w, "CmdOK")->text(), QStringLiteral("确定"));
        QCOMPARE(child<QPushButton>(*w, "CmdReset")->text(), QStringLiteral("重置"));
        // The same window comes back on the next click.
        QCOMPARE(open(), w);
    }

    void showsStoredValues_data() {
        QTest::addColumn<QStringList>("ini");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QColor>("c1");
        QTest::addColumn<QColor>("c2");
        QTest::addColumn<QColor>("c3");
        QTest::newRow("nothing stored") << QStringList{} << "宋体, 16, 常规" << QColor(Qt::white)
                                        << QColor(0x68, 0x88, 0xE0) << QColor(Qt::black);
        // A size of 0 is not taken and 16 stands in for it. Both style words appear, and 常规 shows
        // when neither style is set.
        QTest::newRow("bold and italic, size 0")
            << QStringList{"FontSize", "0", "FontBold", "1", "FontItalic", "1"} << "宋体, 16, 粗体, 斜体"
            << QColor(Qt::white) << QColor(0x68, 0x88, 0xE0) << QColor(Qt::black);
        // Color2 is left out on purpose: it keeps its default while its neighbours come from the
        // ini.
        QTest::newRow("stored font and colours")
            << QStringList{"FontName", "黑体",   "FontSize", "10.5",   "FontBold",
                           "1",        "Color1", "#FF0000",  "Color3", "#102030"}
            << "黑体, 10.5, 粗体" << QColor(Qt::red) << QColor(0x68, 0x88, 0xE0) << QColor(0x10, 0x20, 0x30);
        QTest::newRow("size not a number")
            << QStringList{"FontSize", "big"} << "宋体, 16, 常规" << QColor(Qt::white)
            << QColor(0x68, 0x88, 0xE0) << QColor(Qt::black);
    }
    void showsStoredValues() {
        QFETCH(QStringList, ini);
        // Has to come before open(), because the window shows what it reads from the ini.
        store(ini);
        FrmSmiSettings* w = open();
        QTEST(child<QLabel>(*w, "LblFont")->text(), "summary");
        QTEST(face(*w, "CmdColor1"), "c1");
        QTEST(face(*w, "CmdColor2"), "c2");
        QTEST(face(*w, "CmdColor3"), "c3");
    }

    void fontAndColourChangeWhatSmiIsWrittenWith() {
        FrmSmiSettings* w = open();
        // The last two fields are bold and italic, so false, true must read 斜体 in the label.
        f->dialogs.answerFont(DialogService::Font{QStringLiteral("黑体"), 10.5, false, true});
        child<QPushButton>(*w, "CmdSetFont")->click();
        QCOMPARE(f->dialogs.prompts().last().text, QStringLiteral("宋体"));  // opened on the current font
        QCOMPARE(child<QLabel>(*w, "LblFont")->text(), QStringLiteral("黑体, 10.5, 斜体"));

        // The dialog's colour number holds red in its lowest byte: 255 is 0x0000FF and becomes
        // #FF0000.
        f->dialogs.answerColor(255u);  // pure red
        child<QPushButton>(*w, "CmdColor1")->click();
        QCOMPARE(f->dialogs.prompts().last().text, QStringLiteral("ffffff"));  // opened on white
        QCOMPARE(face(*w, "CmdColor1"), QColor(Qt::red));
        QCOMPARE(FrmSmiSettings::valuesInForce(f->services).color1, QStringLiteral("#FF0000"));

        f->dialogs.answerColor(std::nullopt);  // cancel keeps the colour
        child<QPushButton>(*w, "CmdColor2")->click();
        QCOMPARE(FrmSmiSettings::valuesInForce(f->services).color2, QStringLiteral("#6888E0"));

        child<QPushButton>(*w, "CmdOK")->click();
        QVERIFY(!w->isVisible());
        QCOMPARE(stored("Color1"), QString());  // "确定" writes nothing

        // Written after the window was hidden and with no colour in the ini, so the values in
        // force must outlast 确定.
        const QString smi = writeSmi();
        QVERIFY2(smi.contains(QStringLiteral("黑体")), qPrintable(smi));
        QVERIFY2(smi.contains(QStringLiteral("#FF0000")), qPrintable(smi));
        QVERIFY2(!smi.contains(QStringLiteral("#FFFFFF")), qPrintable(smi));
    }

    void resetWritesDefaultsAtOnce() {
        // FontBold and Color1 are not stored here, so the checks below show that a reset writes
        // them too, not just the keys that differed.
        store({"FontName", "黑体", "FontSize", "20", "FontItalic", "1", "Color2", "#000080"});
        FrmSmiSettings* w = open();
        f->dialogs.answerColor(0x00FF00u);
        child<QPushButton>(*w, "CmdColor3")->click();
        child<QPushButton>(*w, "CmdReset")->click();
        QCOMPARE(stored("FontName"), QStringLiteral("宋体"));
        QCOMPARE(stored("FontSize"), QStringLiteral("16"));
        QCOMPARE(stored("FontBold"), QStringLiteral("0"));
        QCOMPARE(stored("FontItalic"), QStringLiteral("0"));
        QCOMPARE(stored("Color1"), QStringLiteral("#FFFFFF"));
        QCOMPARE(stored("Color2"), QStringLiteral("#6888E0"));
        QCOMPARE(stored("Color3"), QStringLiteral("#000000"));
        QCOMPARE(child<QLabel>(*w, "LblFont")->text(), QStringLiteral("宋体, 16, 常规"));
        QCOMPARE(face(*w, "CmdColor2"), QColor(0x68, 0x88, 0xE0));
        QCOMPARE(face(*w, "CmdColor3"), QColor(Qt::black));
        QVERIFY(FrmSmiSettings::valuesInForce(f->services) == SmiSettings());
    }

    void closeWritesAndNextUseRereads() {
        FrmSmiSettings* w = open();
        f->dialogs.answerFont(DialogService::Font{QStringLiteral("楷体"), 12, true, false});
        child<QPushButton>(*w, "CmdSetFont")->click();
        // Low byte first: 0x68 is red, 0x88 green and 0xE0 blue, hence #6888E0 in the ini.
        f->dialogs.answerColor(0xE08868u);
        child<QPushButton>(*w, "CmdColor3")->click();
        w->close();
        // The closed window goes away through the event loop, so the check has to wait for it.
        QTRY_VERIFY(!FrmSmiSettings::current());
        QCOMPARE(stored("FontName"), QStringLiteral("楷体"));
        QCOMPARE(stored("FontSize"), QStringLiteral("12"));
        QCOMPARE(stored("FontBold"), QStringLiteral("1"));
        QCOMPARE(stored("FontItalic"), QStringLiteral("0"));
        // Color1 was not touched, yet closing writes it with its default.
        QCOMPARE(stored("Color1"), QStringLiteral("#FFFFFF"));
        QCOMPARE(stored("Color3"), QStringLiteral("#6888E0"));

        // Changed behind the window's back: the next use reads user.ini again.
        store({"Color1", "#00FF00"});
        FrmSmiSettings* again = open();
        QCOMPARE(face(*again, "CmdColor1"), QColor(Qt::green));
        QCOMPARE(child<QLabel>(*again, "LblFont")->text(), QStringLiteral("楷体, 12, 粗体"));
    }
};

QTEST_MAIN(TestFrmSmiSettings)
#include "tst_frmsmisettings.moc"
