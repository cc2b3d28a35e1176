/*
 * Checks the table that gives each stamping action its shortcut keys: the defaults, the texts
 * built from it for the user, the rules for taking new keys, and its way through an ini file.
 * Slots that change keys start from the defaults and go through setKeys, then look at the result
 * by key list, by key, as text or as a whole table. The tables are local to their slots, so no
 * slot depends on another having run.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "common/settingsstore.h"
#include "support/testsupport.h"
#include "timing/hotkeys.h"

using Timing::HotKeys;
using Timing::StampAction;

// Qt Test calls the private slots in the order they are declared. A slot ending in _data is not a
// test: it fills the rows, and its namesake then runs once per row.
class TestHotKeys : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void defaultsAreTheOldKeys() {
        const HotKeys h = HotKeys::defaults();
        QCOMPARE(h.keys(StampAction::Start), QStringList{"F9"});
        QCOMPARE(h.keys(StampAction::End), QStringList{"F10"});
        QCOMPARE(h.keys(StampAction::Next), (QStringList{"Space", "Return"}));
        QCOMPARE(h.keys(StampAction::Undo), QStringList{"Backspace"});
        // Actions appear in the order asked for, split by a middle dot, while the keys of one
        // action are split by a slash, as the two keys of Next show below.
        QCOMPARE(h.legend({StampAction::Start, StampAction::End, StampAction::Undo}),
                 QStringLiteral("F9：本句开始 · F10：本句结束 · 退格：撤销"));
        QCOMPARE(h.legend({StampAction::Next}), QStringLiteral("空格/回车：下一句"));
    }

    // A window's own captions, keys of several actions under one, modifiers kept before the
    // key's Chinese name, and entries without keys left out.
    void legendInAWindowsWords() {
        HotKeys h = HotKeys::defaults();
        // In "Ctrl++" the last plus is the key itself, not a separator, so the text must keep it.
        // In "Ctrl+Backspace" just the part after the modifier gets its Chinese name.
        QVERIFY(h.setKeys(StampAction::Undo, {QStringLiteral("Ctrl+Backspace"), QStringLiteral("Ctrl++")}));
        // An empty list is a valid setting. The Redo entry below then vanishes from the legend
        // together with its separator.
        QVERIFY(h.setKeys(StampAction::Redo, {}));
        QCOMPARE(h.legend(QList<HotKeys::LegendEntry>{
                     {{StampAction::Next, StampAction::Start}, QStringLiteral("下一句")},
                     {{StampAction::Redo}, QStringLiteral("重做")},
                     {{StampAction::Undo}, QStringLiteral("撤销上一句")}}),
                 QStringLiteral("空格/回车/F9：下一句 · Ctrl+退格/Ctrl++：撤销上一句"));
    }

    // The calibration's hint names the keys in a sentence.
    void inWords_data() {
        QTest::addColumn<QStringList>("start");
        QTest::addColumn<QStringList>("next");
        QTest::addColumn<QString>("words");
        // With three keys 、 parts the first two and 或 stands before the last; with two keys there
        // is 或 alone.
        QTest::newRow("defaults") << QStringList{"F9"} << QStringList{"Space", "Return"} << "F9、空格或回车";
        QTest::newRow("two") << QStringList{"J"} << QStringList{"Ctrl+Space"} << "J或Ctrl+空格";
        // An action without keys must leave no stray separator behind.
        QTest::newRow("one") << QStringList{} << QStringList{"F8"} << "F8";
        QTest::newRow("none") << QStringList{} << QStringList{} << "";
    }
    void inWords() {
        QFETCH(QStringList, start);
        QFETCH(QStringList, next);
        HotKeys h = HotKeys::defaults();
        // The two calls run one after the other, so the new Start keys are tested against the
        // default Next keys. The rows are chosen so that neither step clashes.
        QVERIFY(h.setKeys(StampAction::Start, start));
        QVERIFY(h.setKeys(StampAction::Next, next));
        // QTEST compares with the named column of the current row, so "words" needs no QFETCH.
        QTEST(h.inWords({StampAction::Start, StampAction::Next}), "words");
    }

    void setKeys_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("error");
        QTest::newRow("free key") << int(StampAction::Start) << QStringList{"F7"} << true << QString();
        QTest::newRow("two keys") << int(StampAction::Start) << QStringList{"F7", "F8"} << true << QString();
        // F9 already belongs to Start, so the search for a clash has to pass over the action being
        // changed.
        QTest::newRow("own key kept")
            << int(StampAction::Start) << QStringList{"F9", "F8"} << true << QString();
        // " F8" with its leading space is the same key as "F8". The slot also looks it up
        // unchanged, so actionOf has to see through the space as well.
        QTest::newRow("duplicates count once")
            << int(StampAction::Start) << QStringList{"F8", " F8"} << true << QString();
        QTest::newRow("none") << int(StampAction::Redo) << QStringList{} << true << QString();
        QTest::newRow("three keys") << int(StampAction::Start) << QStringList{"F6", "F7", "F8"} << false
                                    << QStringLiteral("每个操作最多只能设置两个按键");
        QTest::newRow("another's key") << int(StampAction::Start) << QStringList{"F10"} << false
                                       << QStringLiteral("F10 已用于“本句结束”");
        // The message shows the key by its Chinese name, not by the stored name "Space".
        QTest::newRow("named key") << int(StampAction::Redo) << QStringList{"Space"} << false
                                   << QStringLiteral("空格 已用于“下一句”");
    }
    void setKeys() {
        QFETCH(int, action);
        QFETCH(QStringList, keys);
        QFETCH(bool, accepted);
        QFETCH(QString, error);
        HotKeys h = HotKeys::defaults();
        // The copy is taken before the change so that a refusal can be checked against the whole
        // table.
        const HotKeys before = h;
        QString why;
        QCOMPARE(h.setKeys(StampAction(action), keys, &why), accepted);
        // Accepted rows expect an empty text, so success must not leave a reason in why.
        QCOMPARE(why, error);
        // A refusal changes nothing: not even the acceptable keys of a refused list may be taken
        // over.
        if (!accepted) QVERIFY(h == before);
        for (const QString& k : keys)
            if (accepted) QCOMPARE(h.actionOf(k), std::optional<StampAction>(StampAction(action)));
    }

    void savedAndLoaded() {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("user.ini"));
        HotKeys h = HotKeys::defaults();
        // An action left without keys has to come back without keys. The last check looks at this
        // on its own.
        QVERIFY(h.setKeys(StampAction::Redo, {}));
        QVERIFY(h.setKeys(StampAction::Start, {"F7", "Ctrl+Shift+S"}));
        h.save(store);
        QVERIFY(HotKeys::load(store) == h);
        QVERIFY(HotKeys::load(store).keys(StampAction::Redo).isEmpty());
    }

    // Keys moved between actions by hand: read as a whole, not entry by entry.
    void swappedKeysInTheFile() {
        QTemporaryDir dir;
        const QString ini = dir.filePath("user.ini");
        // Taken alone, Start=F10 would clash with the default F10 of End. With End=F9 read as
        // well, the two have merely changed places and nothing clashes.
        TestSupport::writeBytes(ini, "[HotKeys]\r\nStart=F10\r\nEnd=F9\r\n");
        const HotKeys h = HotKeys::load(SettingsStore(ini));
        QCOMPARE(h.keys(StampAction::Start), QStringList{"F10"});
        QCOMPARE(h.keys(StampAction::End), QStringList{"F9"});
    }

    void clashingFileFallsBack() {
        QTemporaryDir dir;
        const QString ini = dir.filePath("user.ini");
        // The file has two faults: Start=F10 meets the default key of End, which the file does not
        // mention, and Redo has three keys where two are the limit. The result is the complete
        // default table, not a mixture.
        TestSupport::writeBytes(ini, "[HotKeys]\r\nStart=F10\r\nRedo=F6,F7,F8\r\n");
        QVERIFY(HotKeys::load(SettingsStore(ini)) == HotKeys::defaults());
    }
};

// The tests run without an application object. The moc file is included below because the Q_OBJECT
// class is defined in this source file, not in a header.
QTEST_APPLESS_MAIN(TestHotKeys)
#include "tst_hotkeys.moc"
