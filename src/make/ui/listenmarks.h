#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>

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
    // The next span starts at the clock as it shows now (position, in the clock's precision);
    // the end box is empty (zero) again.
    template <typename Session>
    void restartAtClock(Session& session, double position, const QString& zero) const {
        startBox->setText(clock->text());
        session.restartAt(position);
        endBox->setText(zero);
    }
};
