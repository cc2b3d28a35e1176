#pragma once

#include <QColor>
#include <QWidget>

#include "editor/editlines.h"

// One lyric line drawn large, the part already sung in another colour. With syllable times the
// colour sweeps across each syllable during its own time; a line without them is drawn plainly.
class SungLineView : public QWidget {
    Q_OBJECT
  public:
    explicit SungLineView(QWidget* parent = nullptr);

    // The line to show (syllables may be empty) and the syllable the next tap starts (-1: none
    // marked).
    void setLine(const QString& text, const QList<Editor::Syllable>& syllables, int cursor = -1);
    // The media time now, in milliseconds: repaints only when the coloured part moves.
    void setTime(qint64 ms);
    void setColours(QColor unsung, QColor sung);

    QSize sizeHint() const override { return {600, 90}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QList<double> pieceWidths() const;

    QString m_text;
    QList<Editor::Syllable> m_syllables;
    int m_cursor = -1;
    qint64 m_ms = 0;
    double m_extent = -1;
    QColor m_unsung{255, 255, 255};
    QColor m_sung{80, 200, 255};
};
