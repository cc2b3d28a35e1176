/*
 * Writes a karaoke line as a series of SYNCs that light its row piece by piece, and folds such a
 * series back into one line when read. steps() emits a head with both rows in the waiting colour,
 * then one SYNC per syllable with text. For reading, runs() splits each row into coloured parts,
 * and collapse() finds the heads and gathers the steps behind them. The two directions depend on
 * each other: a change to the SYNCs written here must still be recognised by collapse().
 */
#include "convert/formats/smikaraoke.h"

#include <algorithm>

#include "convert/timedline.h"

namespace SmiKaraoke {
namespace {

const QString kBreak = QStringLiteral("\\n");

QString font(const QString& colour, const QString& text) {
    return QStringLiteral("<font color=") + colour + u'>' + text + QStringLiteral("</font>");
}

QString rowText(const QString& text) {
    return QString(text).replace(kBreak, QStringLiteral(" "));
}

// Compares rows by text alone, however the colours divide them.
QString joined(const QList<Run>& row) {
    QString text;
    for (const Run& r : row)
        text += r.text;
    return text;
}

// A row part lit: two runs, the lit one first.
bool partlyLit(const QList<Run>& row) {
    return row.size() == 2;
}

// Both rows waiting in one colour: how a line timed piece by piece begins.
bool waitingHead(const Sync& s) {
    return s.top.size() == 1 && s.bottom.size() == 1 && s.top[0].colour == s.bottom[0].colour;
}

bool sameTexts(const Sync& a, const Sync& b) {
    return joined(a.top) == joined(b.top) && joined(a.bottom) == joined(b.bottom);
}

}  // namespace

QStringList steps(const TimedLine& line, int j, qint64 writtenStart, qint64 latestMs, const QString& next,
                  const QString& lit, const QString& waiting) {
    const QString waitingNext = font(waiting, rowText(next));
    const bool top = j % 2 == 1;
    const auto sync = [&](qint64 ms, const QString& own) {
        return QStringLiteral("<sync start=") + QString::number(ms) + QStringLiteral("><p class=HRBK>") +
               (top ? own + QStringLiteral("<br>") + waitingNext
                    : waitingNext + QStringLiteral("<br>") + own);
    };
    const QString text = rowText(line.text);
    QStringList out{sync(writtenStart, font(waiting, text))};
    // Start times carry the hundredth mark the line's start drops: steps drop the same amount.
    const qint64 shift = line.start.totalMs() - writtenStart;
    qint64 at = writtenStart;
    qsizetype litSize = 0;
    for (const Syllable& s : line.syllables) {
        if (s.text.isEmpty()) continue;
        // Counted on the row's text, where a two-character "\n" has become one space, so that the
        // cuts below fall in the right place.
        litSize += rowText(s.text).size();
        // Steps never run backwards or past latestMs. The inner max keeps the upper bound from
        // falling below the lower one, which std::clamp requires.
        at = std::clamp(s.endMs() - shift, at, std::max(at, latestMs));
        const QString own = litSize < text.size()
                                ? font(lit, text.left(litSize)) + font(waiting, text.mid(litSize))
                                : font(lit, text);
        out << sync(at, own);
    }
    return out;
}

// The colour is kept exactly as it stands in the tag, quotes included. A font tag around nothing
// still gives a run with empty text, so the empty waiting row of a last line counts as one run.
QList<Run> runs(const QString& line, qsizetype from, qsizetype to) {
    QList<Run> found;
    const QString open = QStringLiteral("<font color=");
    for (qsizetype at = line.indexOf(open, from, Qt::CaseInsensitive); at >= 0 && at < to;
         at = line.indexOf(open, at + 1, Qt::CaseInsensitive)) {
        const qsizetype gt = line.indexOf(u'>', at);
        if (gt < 0 || gt >= to) break;
        const qsizetype lt = line.indexOf(u'<', gt + 1);
        const qsizetype end = lt < 0 || lt > to ? to : lt;
        found.append({line.mid(at + open.size(), gt - at - open.size()), line.mid(gt + 1, end - gt - 1)});
    }
    return found;
}

Steps collapse(std::vector<Sync>& syncs) {
    Steps steps;
    std::vector<Sync> kept;
    for (size_t k = 0; k < syncs.size(); ++k) {
        kept.push_back(syncs[k]);
        // Indexes the caller's original list; lit, at and litInTop get one entry for each index
        // kept, in the same order.
        steps.kept.push_back(k);
        steps.lit.emplace_back();
        steps.at.emplace_back();
        steps.litInTop.push_back(true);
        if (!waitingHead(syncs[k])) continue;
        // The steps that follow: the same texts, a row lit part by part, or at last wholly.
        const Sync& head = syncs[k];
        size_t s = k + 1;
        bool top = true;
        QList<qsizetype> lit;
        QList<double> at;
        for (; s < syncs.size() && sameTexts(syncs[s], head); ++s) {
            const Sync& step = syncs[s];
            const bool inTop =
                partlyLit(step.top) || (!partlyLit(step.bottom) && step.top[0].colour != head.top[0].colour);
            const QList<Run>& own = inTop ? step.top : step.bottom;
            if (own.isEmpty()) break;
            if (!partlyLit(own) && own[0].colour == head.top[0].colour) break;  // nothing lit: no step
            top = inTop;
            // Lengths count from the start of the row: a five-character row lit in two steps may
            // give 2, then 5.
            lit << (partlyLit(own) ? own[0].text.size() : joined(own).size());
            at << step.ms;
            // A wholly lit row completes the line, so this SYNC is taken in and the search ends.
            if (!partlyLit(own)) {
                ++s;
                break;
            }
        }
        // Only a series that lights the whole row is folded. Otherwise the head stays an ordinary
        // SYNC and the ones behind it are examined in their own right.
        if (lit.isEmpty() || lit.last() != joined(top ? head.top : head.bottom).size()) continue;
        steps.lit.back() = lit;
        steps.at.back() = at;
        steps.litInTop.back() = top;
        // The loop's ++k then moves on to the first SYNC that is not part of this line.
        k = s - 1;
    }
    syncs = std::move(kept);
    return steps;
}

}  // namespace SmiKaraoke
