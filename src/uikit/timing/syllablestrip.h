#pragma once

#include <QList>
#include <QString>

#include "uikit/timing/waveformstrip.h"

// The waveform strip of per-syllable timing: over the sound, the line's syllables as boxes with
// their text. A boundary between two boxes is dragged as one (the syllable before ends where the
// one after starts); a click inside a box asks for that syllable to be played. Without boxes it
// is the plain strip, the current line's edges draggable when editable, and with line moving on
// the whole line dragged with Shift held.
class SyllableStrip : public WaveformStrip {
    Q_OBJECT
  public:
    // A syllable on the strip, seconds. An end below 0: it is being sung (reaches the playhead).
    struct Box {
        double start = -1;
        double end = -1;
        QString text;
        bool operator==(const Box&) const = default;
    };

    explicit SyllableStrip(QWidget* parent = nullptr);

    // The boxes in order; syllables not timed yet are left out by the caller. index is where
    // each box stands among the line's syllables (what boundaryDragged and boxClicked name).
    void setBoxes(const QList<Box>& boxes, const QList<int>& index);
    const QList<Box>& boxes() const { return m_boxes; }

    // Shift and a drag inside the current line (not on its edges) move the whole line.
    void setLineMovable(bool movable) { m_lineMovable = movable; }

    // Boundary k of the line: the start of box k, or the end of the last box for k == count.
    // Where two boxes meet, one boundary; a gap between them has the later box's start as its
    // boundary (the earlier end is drawn, not grabbed).
    double boundaryTime(int k) const;
    // The boundary within reach of x (pixels), or -1.
    int boundaryAt(double x) const;
    // The box under x, or -1.
    int boxAt(double x) const;

  Q_SIGNALS:
    // Syllable k (the line's own numbering, the one after the boundary; the count for the
    // line's end) was let go at seconds.
    void boundaryDragged(int syllable, double seconds);
    // The user clicked syllable k (the line's numbering).
    void boxClicked(int syllable);
    // The whole current line was dragged by seconds (negative: earlier).
    void lineDragged(double seconds);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int syllableOf(int box) const;
    double dragLimit(int k, bool lower) const;
    bool startsLineMove(const QMouseEvent& event) const;

    QList<Box> m_boxes;
    QList<int> m_index;
    int m_dragging = -1;  // the boundary held
    double m_dragTime = 0;
    bool m_lineMovable = false;
    bool m_movingLine = false;
    double m_moveFrom = 0;  // where the line drag was grabbed, seconds
    Segment m_moveOrigin;   // the line as it stood when grabbed
};
