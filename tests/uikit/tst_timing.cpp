#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include "support/ui/fakekeys.h"
#include "support/ui/fakemediaplayer.h"
#include "support/ui/scripteddialogs.h"
#include "uikit/timing/timing.h"

using State = MediaPlayer::State;

class TstTiming : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void closing_data();
    void closing();
    void closingStopsEverything();
    void speedRow();
    void hotKeysAreTakenTogether();
};

void TstTiming::closing_data() {
    QTest::addColumn<bool>("asks");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("pausing");
    QTest::addColumn<State>("before");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<State>("after");
    QTest::newRow("nothing at stake") << false << 0 << true << State::Playing << true << State::Playing;
    QTest::newRow("yes") << true << int(DialogService::Yes) << false << State::Playing << true
                         << State::Playing;
    QTest::newRow("no") << true << int(DialogService::No) << false << State::Playing << false
                        << State::Playing;
    QTest::newRow("yes, paused for it")
        << true << int(DialogService::Yes) << true << State::Playing << true << State::Paused;
    QTest::newRow("no, plays on") << true << int(DialogService::No) << true << State::Playing << false
                                  << State::Playing;
    QTest::newRow("no, stays paused")
        << true << int(DialogService::No) << true << State::Paused << false << State::Paused;
}

void TstTiming::closing() {
    QFETCH(bool, asks);
    QFETCH(int, answer);
    QFETCH(bool, pausing);
    QFETCH(State, before);
    QFETCH(bool, closes);
    QFETCH(State, after);
    ScriptedDialogs dialogs;
    FakeMediaPlayer player;
    player.setState(before);
    QWidget window;
    if (asks) dialogs.answerMessage(answer);
    const QString question = asks ? QStringLiteral("放弃？") : QString();

    QCloseEvent event;
    QCOMPARE(Timing::confirmClose(&event, dialogs, &window, question, pausing ? &player : nullptr), closes);
    QCOMPARE(event.isAccepted(), closes);
    QCOMPARE(dialogs.messages(), asks ? QStringList{question} : QStringList{});
    if (asks) QCOMPARE(dialogs.prompts().constLast().buttons, DialogService::Buttons::YesNo);
    QCOMPARE(player.state(), after);
    QVERIFY(dialogs.allAnswered());
}

void TstTiming::closingStopsEverything() {
    QObject owner;
    FakeMediaPlayer player;
    player.setState(State::Playing);
    player.setPosition(12);
    QTimer* clock = Timing::addTimer(&owner, "Timer1", [] {});
    QTimer* repeat = Timing::addTimer(&owner, "Timer2", [] {});
    clock->start();
    repeat->start();
    QCOMPARE(clock->interval(), 50);

    Timing::stopPlayback(player, {clock, repeat});
    QVERIFY(!clock->isActive());
    QVERIFY(!repeat->isActive());
    QCOMPARE(player.state(), State::Stopped);
    QCOMPARE(player.currentPosition(), 0.0);
}

void TstTiming::speedRow() {
    QWidget window;
    FakeMediaPlayer player;
    QList<QPushButton*> made;
    QList<int> indexes;
    Timing::addSpeedButtons(&player, [&](int index, const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, &window);
        b->setObjectName(QString::fromLatin1(name));
        made << b;
        indexes << index;
        return b;
    });
    QCOMPARE(indexes, (QList<int>{0, 1, 2, 3, 4, 5}));
    const QStringList names{"CmdSpeed05", "CmdSpeed06", "CmdSpeed08", "CmdSpeed1", "CmdSpeed2", "CmdSpeed4"};
    const QStringList captions{"0.5x", "0.6x", "0.8x", "1x", "2x", "4x"};
    const QList<double> rates{0.5, 0.6, 0.8, 1, 2, 4};
    QCOMPARE(made.size(), names.size());
    // Backwards, so that no rate is the one left by the button before.
    for (int i = int(made.size()) - 1; i >= 0; --i) {
        QCOMPARE(made[i]->objectName(), names[i]);
        QCOMPARE(made[i]->text(), captions[i]);
        made[i]->click();
        QCOMPARE(player.rate(), rates[i]);
    }
}

void TstTiming::hotKeysAreTakenTogether() {
    FakeKeys keys;
    keys.tap(KeyState::Key::F9);
    keys.tap(KeyState::Key::F10);
    const Timing::HotKeys first = Timing::pollHotKeys(keys);
    QVERIFY(first.f9 && first.f10 && first.any());
    // Both taps were used up by that one tick, also the one the window may have ignored.
    const Timing::HotKeys second = Timing::pollHotKeys(keys);
    QVERIFY(!second.f9 && !second.f10 && !second.any());
    keys.hold(KeyState::Key::F10);
    const Timing::HotKeys held = Timing::pollHotKeys(keys);
    QVERIFY(!held.f9 && held.f10 && held.any());
}

QTEST_MAIN(TstTiming)
#include "tst_timing.moc"
