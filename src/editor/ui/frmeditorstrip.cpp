// The timing editor's picture and strip: the lines drawn over the video as they stand, the
// selected line on the waveform with its edges (or in 逐字打轴 its syllables) to drag.
#include <cmath>

#include "editor/ui/frmeditor.h"
#include "uikit/services/mediaplayer.h"
#include "uikit/timing/syllablestrip.h"

using Editor::Line;

void FrmEditor::showOnStrip() {
    if (m_session.lineCount() == 0) {
        m_strip->clearLines();
        m_strip->setBoxes({}, {});
        return;
    }
    const QList<Line>& lines = m_session.lines();
    const int row = m_session.selected();
    const auto segment = [&](int i) {
        if (i < 0 || i >= lines.size()) return WaveformStrip::Segment();
        const Line& l = lines[i];
        return WaveformStrip::Segment{Editor::startMs(l) / 1000.0, Editor::endMs(l) / 1000.0,
                                      QString(l.text).replace(QStringLiteral("\\n"), QStringLiteral(" "))};
    };
    m_strip->setCurrent(segment(row));
    m_strip->setNeighbours(segment(row - 1), segment(row + 1));
    // In 逐字打轴 the syllables' boundaries are what is dragged, not the line's edges.
    m_strip->setEditable(!m_karaoke);
    QList<SyllableStrip::Box> boxes;
    QList<int> index;
    if (m_karaoke) {
        const QList<Editor::Syllable>& syl = lines[row].syllables;
        for (int k = 0; k < syl.size(); ++k) {
            if (syl[k].startMs < 0) continue;
            boxes.append({syl[k].startMs / 1000.0,
                          Editor::isOpen(syl[k]) ? -1.0 : Editor::endOf(syl[k]) / 1000.0, syl[k].text});
            index.append(k);
        }
    }
    m_strip->setBoxes(boxes, index);
}

void FrmEditor::boundaryDragged(int syllable, double seconds) {
    const QList<Editor::Syllable>& syl = m_session.lines().value(m_session.selected()).syllables;
    // The end of the last syllable tapped so far, with syllables still to tap after it: that
    // boundary belongs to none of them yet.
    if (syllable < syl.size() && syl[syllable].startMs < 0) return refresh();
    apply(m_session.moveBoundary(m_session.selected(), syllable, std::llround(seconds * 1000)), false);
}

void FrmEditor::playSyllable(int syllable) {
    const auto [from, to] = m_session.syllableSpan(syllable);
    if (from < 0 || m_mediaPath.isEmpty()) return;
    m_player->setCurrentPosition(from);
    m_player->play();
    m_playUntil = to;
}

void FrmEditor::showOverlay() {
    QList<OverlayCue> cues;
    cues.reserve(m_session.lineCount());
    for (const Line& l : m_session.lines()) {
        QString text = QString(l.text).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        if (!l.translation.isEmpty()) text += u'\n' + l.translation;
        cues.append({Editor::startMs(l) / 1000.0, Editor::endMs(l) / 1000.0, text});
    }
    m_player->showSubtitle(cues);
}
