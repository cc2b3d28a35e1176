#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include "uikit/timing/timing.h"

// The marking controls of the two listen-and-make windows: the clock, the start and end boxes
// with their buttons, 本句完成 and the timer that repeats the marked span. A mark takes the
// clock's text as the user sees it.
struct ListenMarks {
    QLabel* clock = nullptr;
    QLineEdit* startBox = nullptr;
    QLineEdit* endBox = nullptr;
    QPushButton* startButton = nullptr;
    QPushButton* endButton = nullptr;
    QPushButton* done = nullptr;
    QTimer* repeat = nullptr;
    QPushButton* undo = nullptr;
    QLabel* status = nullptr;

    // Both ends marked: the span repeats while its words are typed, and only 本句完成 is open.
    void spanMarked() const {
        startButton->setEnabled(false);
        endButton->setEnabled(false);
        done->setEnabled(true);
        repeat->start();
    }
    // Back to marking after a finished or cancelled line.
    void waitForStart() const {
        repeat->stop();
        startButton->setEnabled(true);
        endButton->setEnabled(true);
        done->setEnabled(false);
    }
    // The status line under the buttons (the lines are typed as the media goes: there is no
    // count of them to show), and whether 撤销 has a marked end or a finished line to take back.
    void showStatus(bool anyFinished, const QString& position, const QString& length, int latencyMs) const {
        undo->setEnabled(done->isEnabled() || anyFinished);
        status->setText(Timing::statusLine(QStringLiteral("F9：本句开始 · F10：本句结束 · 退格：撤销"), 0, 0,
                                           position, length, latencyMs));
    }
    // 撤销 of an end mark: the span stops repeating and waits for another end; the end box is
    // empty (zero) again.
    void endTakenBack(const QString& zero) const {
        waitForStart();
        endBox->setText(zero);
    }
    // The next span starts at the clock as it shows now (position, in the clock's precision);
    // the end box is empty (zero) again.
    template <typename Session>
    void restartAtClock(Session& session, double position, const QString& zero) const {
        startBox->setText(clock->text());
        session.restartAt(position);
        endBox->setText(zero);
    }
};
