/*
 * Checks how one setting, the key latency in milliseconds, is read from stored text and whether it
 * survives a save and a load through the same store.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "common/settingsstore.h"
#include "common/userpreferences.h"

class TstUserPreferences : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void keyLatencyRead_data();
    void keyLatencyRead();
    void keyLatencyKeptBySave();
};

void TstUserPreferences::keyLatencyRead_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("latency");
    // A null string stands for a key that is not written at all; the latency is then 0.
    QTest::newRow("missing") << QString() << 0;
    QTest::newRow("late") << "35" << 35;
    QTest::newRow("early") << "-20" << -20;
    // Fractions go to the nearest whole number, so 12.6 gives 13.
    QTest::newRow("fraction rounds") << "12.6" << 13;
    // Values are held to -300..300: 900 becomes 300, and -301 in the next row becomes -300.
    QTest::newRow("beyond the limit") << "900" << 300;
    QTest::newRow("beyond the negative limit") << "-301" << -300;
    QTest::newRow("not a number") << "abc" << 0;
}

void TstUserPreferences::keyLatencyRead() {
    QFETCH(QString, stored);
    QFETCH(int, latency);
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("user.ini")));
    if (!stored.isNull())
        QVERIFY(store.writeIni(QStringLiteral("Timing"), QStringLiteral("KeyLatency"), stored));
    QCOMPARE(loadUserPreferences(store).keyLatencyMs, latency);
}

void TstUserPreferences::keyLatencyKeptBySave() {
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("user.ini")));
    UserPreferences p;
    p.ownOutputFolder = dir.path() + QStringLiteral("/");  // a blank value is never written
    p.keyLatencyMs = -45;
    QVERIFY(saveUserPreferences(store, p));
    QCOMPARE(store.readIni(QStringLiteral("Timing"), QStringLiteral("KeyLatency")), QStringLiteral("-45"));
    QCOMPARE(loadUserPreferences(store).keyLatencyMs, -45);
    // Zero must overwrite the stored -45; a save that skipped it as a default would load -45
    // again.
    p.keyLatencyMs = 0;
    QVERIFY(saveUserPreferences(store, p));
    QCOMPARE(loadUserPreferences(store).keyLatencyMs, 0);
}

QTEST_GUILESS_MAIN(TstUserPreferences)
#include "tst_userpreferences.moc"
