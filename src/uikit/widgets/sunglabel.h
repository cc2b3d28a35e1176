#pragma once

#include <QColor>
#include <QLabel>

#include "editor/editlines.h"

// A label that colours the sung part of its text: given syllable times, each syllable fills with
// the sung colour during its own time, from left to right, the front sweeping across it. Without
// syllables it is a plain label.
class SungLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

    // The syllables of the text shown (their texts joined are the text), or none.
    void setSyllables(const QList<Editor::Syllable>& syllables);
    bool hasSyllables() const { return !m_syllables.isEmpty(); }
    // The media time now, in ms; repaints only when the front moves by a pixel or more.
    void setTime(qint64 ms);
    void setSungColour(const QColor& colour) { m_sung = colour; }
    // Where the front stands, in pixels from the start of the text (tests, benchmarks).
    double front() const { return m_front; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double frontAt(qint64 ms) const;

    QList<Editor::Syllable> m_syllables;
    qint64 m_ms = 0;
    double m_front = 0;
    QColor m_sung{0xd0, 0x20, 0x40};
};
